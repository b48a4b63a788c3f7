#pragma once
// The editor's application object.  Its Open reads the preference file and
// its Close writes it; everything else is Qt's.

#include <QApplication>

class MainMenuBar;

class App : public QApplication
{
    Q_OBJECT

public:
    App(int &argc, char **argv);

    // The registered application object.
    static App *instance();

    // Version data, given once at start-up.
    struct Version {
        int major = 0;
        int minor = 0;
        int fix = 0;
        int nonRelease = 0;
        int stage = 0;
        QString shortVersion;
        QString packageInfo;
    };
    void setVersion(const Version &version);
    const Version &version() const { return mVersion; }
    // The short version, "1.1.0": the title line of the export and the About
    // box show it.
    QString versionText() const { return mVersion.shortVersion; }

    void setMenuBar(MainMenuBar *bar) { mMenuBar = bar; }
    MainMenuBar *menuBar() const { return mMenuBar; }

    // The application's Open and Close events.
    void Open();
    void Close();

private:
    Version mVersion;
    MainMenuBar *mMenuBar = nullptr; // lives until the process ends
};
