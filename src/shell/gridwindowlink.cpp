#include "shell/gridwindowlink.h"

#include "palettes/wgrid.h"
#include "platform/numbers.h"

#include <QCheckBox>
#include <QSlider>

// Called only while the Grid window is open.  A control set to the value it
// already holds raises nothing, which ends the exchange with the window's
// handlers.

void GridWindowLink::setSizeValue(int64_t value)
{
    wGrid::instance()->slGridSize()->setValue(Numbers::clampToInt(value));
}

void GridWindowLink::setLateralValue(int64_t value)
{
    wGrid::instance()->slGridHorzontal()->setValue(Numbers::clampToInt(value));
}

void GridWindowLink::setLateralMaximum(int64_t value)
{
    // A maximum below the minimum would drag the minimum down with it (a
    // map file may hold any value); the slider keeps its range of 1 up.
    QSlider *slider = wGrid::instance()->slGridHorzontal();
    slider->setMaximum(std::max(Numbers::clampToInt(value), slider->minimum()));
}

void GridWindowLink::setShowGrid(bool checked)
{
    wGrid::instance()->dbGrid()->setChecked(checked);
}
