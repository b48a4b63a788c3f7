/*
 * Builds the menu bar once and finds its items again by name. The constructor runs the four menu
 * methods in display order, and each hands a table of ItemDesign rows to buildMenu, which creates
 * the menu, its title action and its items and gives each an object name. Those names are the link
 * to the items afterwards: item() searches the bar's children for them, and EditCut and EditCopy
 * go through it. Renaming a row therefore also means changing the callers that ask for it.
 */
#include "shell/mainmenubar.h"

#include "shell/app.h"
#include "widgets/plainseparatormenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <initializer_list>

namespace {

// A QPointer turns null when the bar is destroyed, so the next instance() call builds a new bar
// instead of returning a dangling pointer.
QPointer<MainMenuBar> implicitInstance;

enum class Kind { Plain, Separator, Quit, About };

struct ItemDesign {
    const char *name;
    const char *caption;
    const char *shortcut; // nullptr: not set at all
    Kind kind;
};

void applyShortcut(QAction *action, const char *shortcut)
{
    // A null text leaves the action without the property; an empty one, as for HelpAbout, stores
    // an empty "shortcutText" and an empty key sequence.
    if (!shortcut)
        return;
    const QString text = QString::fromUtf8(shortcut);
    action->setProperty("shortcutText", text);
    action->setShortcut(MainMenuBar::keySequenceFor(text));
}

} // namespace

MainMenuBar *MainMenuBar::instance()
{
    if (!implicitInstance) {
        // The store is filled only once the constructor has built every menu.
        auto *bar = new MainMenuBar();
        implicitInstance = bar;
    }
    return implicitInstance;
}

MainMenuBar::MainMenuBar()
{
    setObjectName(QStringLiteral("MainMenuBar"));
    FileMenu();
    EditMenu();
    WindowMenu();
    HelpMenu();
}

QKeySequence MainMenuBar::keySequenceFor(const QString &shortcutText)
{
    if (shortcutText.isEmpty())
        return QKeySequence();
    // Only whole parts are replaced: "Cmd+Shift+G" becomes "Ctrl+Shift+G", and "Del" becomes
    // "Delete".
    QStringList parts = shortcutText.split(QLatin1Char('+'));
    for (QString &part : parts) {
        if (part == QLatin1String("Cmd"))
            part = QStringLiteral("Ctrl");
        else if (part == QLatin1String("Del"))
            part = QStringLiteral("Delete");
    }
    // PortableText keeps the parsing independent of the user's language.
    return QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

QAction *MainMenuBar::item(const QString &name) const
{
    // A menu and its title action share one name, so menus are tried first and answer with their
    // title action; an unknown name gives nullptr.
    if (auto *menu = findChild<QMenu *>(name))
        return menu->menuAction();
    return findChild<QAction *>(name);
}

namespace {

void buildMenu(MainMenuBar *bar, const char *titleName, const char *caption,
               std::initializer_list<ItemDesign> items)
{
    auto *menu = new PlainSeparatorMenu(bar);
    menu->setObjectName(QString::fromUtf8(titleName));
    menu->setTitle(QString::fromUtf8(caption));
    menu->menuAction()->setObjectName(QString::fromUtf8(titleName));
    menu->menuAction()->setProperty("autoEnable", true);
    applyShortcut(menu->menuAction(), "");
    bar->addMenu(menu);

    for (const ItemDesign &design : items) {
        // The menu owns the item, which puts it below the bar, where the recursive search in
        // item() reaches it.
        auto *action = new QAction(menu);
        action->setObjectName(QString::fromUtf8(design.name));
        action->setProperty("autoEnable", true);
        action->setText(QString::fromUtf8(design.caption));
        action->setVisible(true);
        switch (design.kind) {
        case Kind::Separator:
            action->setSeparator(true);
            break;
        case Kind::Quit:
            action->setMenuRole(QAction::QuitRole);
            break;
        case Kind::About:
            action->setMenuRole(QAction::AboutRole);
            break;
        case Kind::Plain:
            // Without NoRole, Qt on macOS may guess a role from the caption and move the item to
            // the application menu.
            action->setMenuRole(QAction::NoRole);
            break;
        }
        applyShortcut(action, design.shortcut);
        // Found again by the title's name, as every item is appended.
        bar->findChild<QMenu *>(QString::fromUtf8(titleName))->addAction(action);
    }
}

} // namespace

void MainMenuBar::FileMenu()
{
    buildMenu(this, "FileMenu", "&File",
              {{"FileNewMap", "&New Map...", "Cmd+N", Kind::Plain},
               {"FileOpen", "&Open...", "Cmd+O", Kind::Plain},
               {"FileSave", "&Save...", "Cmd+S", Kind::Plain},
               {"FileLoadImage", "Background &Image...", "", Kind::Plain},
               {"FileExporttoPNG", "Export to &JPG...", "Cmd+E", Kind::Plain},
               {"FileQuit", "&Quit", "Cmd+Q", Kind::Quit}});
}

void MainMenuBar::EditMenu()
{
    buildMenu(this, "EditMenu", "&Edit",
              {{"EditDelete", "&Delete", "Del", Kind::Plain},
               {"UntitledMenu1", "-", nullptr, Kind::Separator},
               {"EditCut", "Cu&t", "Cmd+X", Kind::Plain},
               {"EditCopy", "&Copy", "Cmd+C", Kind::Plain},
               {"EditPaste", "&Paste", "Cmd+V", Kind::Plain}});
}

void MainMenuBar::WindowMenu()
{
    buildMenu(this, "WindowMenu", "&Window",
              {{"WindowGrid", "&Grid", "Cmd+Shift+G", Kind::Plain},
               {"WindowCaption", "&Caption", "Cmd+Shift+C", Kind::Plain},
               {"WindowRotate", "&Rotate", "Cmd+Shift+R", Kind::Plain},
               {"WindowObjectSize", "&Object Size", "Cmd+Shift+O", Kind::Plain}});
}

void MainMenuBar::HelpMenu()
{
    buildMenu(this, "HelpMenu", "&Help",
              {{"HelpTopics", "Help &Topics...", "F1", Kind::Plain},
               {"HelpAbout", "&About DU-Vid Edov...", "", Kind::About}});
}

QAction *EditCut()
{
    // Looked up by name on each call, so no pointer to the item is kept here.
    return App::instance()->menuBar()->item(QStringLiteral("EditCut"));
}

QAction *EditCopy()
{
    return App::instance()->menuBar()->item(QStringLiteral("EditCopy"));
}
