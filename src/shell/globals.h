#pragma once
// The editor's one module of shared state: the course settings that every map
// carries, the geometry of the main window and the four tool windows, which
// tool windows are open now and which to show at the next start.  It also
// reads and writes the preference file that keeps the window state between
// runs.  Every property starts at 0 or false.

#include <QString>
#include <cstdint>

namespace Globals {

// Course settings behind a getter and a setter.  While the Grid window is
// open the grid setters also announce the value (GridSettingsAnnouncer), so
// that the window's controls show it.
int64_t GateDivWidth();
void setGateDivWidth(int64_t value);
int64_t GateWidth();
void setGateWidth(int64_t value);
int64_t GridHorizMax();
void setGridHorizMax(int64_t value);
int64_t GridHorzontal();
void setGridHorzontal(int64_t value);
int64_t GridSize();
void setGridSize(int64_t value);
bool ShowGrid();
void setShowGrid(bool value);
int64_t SlalomWidth();
void setSlalomWidth(int64_t value);

// Object sizes in per cent of the built-in pictures.
inline int64_t ConeSize = 0;
inline int64_t PointerSize = 0;
inline int64_t DirectionalSize = 0;

// Window state.  Each tool window's record (ToolWindowRecord) names its
// geometry and its two flags below.
inline int64_t MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
inline int64_t wCaptionLeft = 0, wCaptionTop = 0, wCaptionWidth = 0, wCaptionHeight = 0;
inline int64_t wGridLeft = 0, wGridTop = 0, wGridWidth = 0, wGridHeight = 0;
inline int64_t wRotateLeft = 0, wRotateTop = 0, wRotateWidth = 0, wRotateHeight = 0;
inline int64_t wSizeLeft = 0, wSizeTop = 0, wSizeWidth = 0, wSizeHeight = 0;

// Which tool windows to show at the next start (kept in the preference file).
inline bool showCaptionOnOpen = false;
inline bool showGridOnOpen = false;
inline bool showRotateOnOpen = false;
inline bool showSizeOnOpen = false;

// Which tool windows are open now (not kept).
inline bool wCaptionEditOpen = false;
inline bool showGridWindow = false;
inline bool rotateWindowOpen = false;
inline bool objectSizeWindow = false;

// The preference file.
void ReadPrefs();
void SavePrefs();
void ConfirmPrefFolder();
// Where the preference file lives: the generic config folder, then
// "Halvorix Software/DU-Vid-Edov/ZU-Roz.json".
QString prefsFilePath();

// Back to the state at process start (tests only).
void resetForTesting();

} // namespace Globals
