#pragma once
// How the grid setters of Globals tell the Grid window about a new value
// while that window is open.  The settings know no window: the Grid window
// listens while it is open and puts each value into its control.

#include <QObject>
#include <cstdint>

class GridSettingsAnnouncer : public QObject
{
    Q_OBJECT

public:
    // The one announcer the grid setters speak through.
    static GridSettingsAnnouncer *instance();

signals:
    // Emitted when GridSize is set while the Grid window is open.
    void GridSizeSet(int64_t value);
    // Emitted when GridHorzontal is set while the Grid window is open.
    void GridHorzontalSet(int64_t value);
    // Emitted when GridHorizMax is set while the Grid window is open.
    void GridHorizMaxSet(int64_t value);
    // Emitted when ShowGrid is set while the Grid window is open.
    void ShowGridSet(bool value);

private:
    GridSettingsAnnouncer() = default;
};
