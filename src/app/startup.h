#pragma once
// Start-up, in its fixed order: declare dark appearance support, build the
// file types, make the application object with its version data and menu
// bar, raise the application's Open (the preference file is read), open the
// main window, run the event loop.  Quitting raises the application's Close
// (the preference file is written).

class App;

namespace Startup {

// The process entry.
int run(int &argc, char **argv);

// The steps, exposed so tests can run start-up without the event loop.
void EarlyStartup(int &argc, char **argv);
void InitFileTypes();
App *NewAppInstance(int &argc, char **argv);
void LateStartup();
void MakeDefaultView();

// What the standard quit item does: close the main window, which may keep
// itself open; only then does the application quit.
void StandardQuit();

// Quitting as start-up wires it: File > Quit runs StandardQuit, and the
// application's quitting raises its Close (the preference file is written).
void ConnectQuit(App *app);

// The version data given to the application object.
void giveVersion(App *app);
// The desktop entry's id and the icon that every window shows.
void giveDesktopIdentity();

} // namespace Startup
