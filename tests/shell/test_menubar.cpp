// The menu bar: one instance, every menu and item in order with its name,
// caption, shortcut and kind.

#include "testregistry.h"
#include "testsupport.h"

#include "mainwindow/mainwindow.h"
#include "shell/app.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// One line per entry: menu title, then each item: name|caption|shortcut|kind.
QStringList describeBar(const QMenuBar *bar)
{
    // Each action on the bar must own a menu, as its items are read straight from it. A submenu
    // below an item would not be followed.
    QStringList lines;
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        lines << QStringLiteral("%1|%2|%3|menu").arg(title->objectName(), title->text(),
                                                     title->property("shortcutText").toString());
        for (QAction *item : menu->actions()) {
            // The order of the checks decides the kind: a separator first, then the two menu
            // roles, and what is left is plain.
            QString kind = QStringLiteral("plain");
            if (item->isSeparator())
                kind = QStringLiteral("separator");
            else if (item->menuRole() == QAction::QuitRole)
                kind = QStringLiteral("quit");
            else if (item->menuRole() == QAction::AboutRole)
                kind = QStringLiteral("about");
            // A property that was never set is told apart from an empty text: FileLoadImage has an
            // empty one and shows nothing between the bars, while the separator has none and shows
            // <not set>.
            const QVariant shortcut = item->property("shortcutText");
            lines << QStringLiteral("  %1|%2|%3|%4")
                         .arg(item->objectName(), item->text(),
                              shortcut.isValid() ? shortcut.toString() : QStringLiteral("<not set>"), kind);
        }
    }
    return lines;
}

} // namespace

// Compares the single menu bar of the process with fixed tables. The tests share that bar and only
// read it, so they do not depend on each other's order.
class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    // The instance test ends with a main window still in place, so the shared state is reset once
    // after the last test, before another class runs.
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void everyMenuAndItemInOrder()
    {
        // Lists compare position by position, so a moved entry fails as well as a changed one.
        // Item lines start with two spaces, which keeps them apart from menu titles.
        const QStringList expected = {
            "FileMenu|&File||menu",
            "  FileNewMap|&New Map...|Cmd+N|plain",
            "  FileOpen|&Open...|Cmd+O|plain",
            "  FileSave|&Save...|Cmd+S|plain",
            "  FileLoadImage|Background &Image...||plain",
            "  FileExporttoPNG|Export to &JPG...|Cmd+E|plain",
            "  FileQuit|&Quit|Cmd+Q|quit",
            "EditMenu|&Edit||menu",
            "  EditDelete|&Delete|Del|plain",
            "  UntitledMenu1|-|<not set>|separator",
            "  EditCut|Cu&t|Cmd+X|plain",
            "  EditCopy|&Copy|Cmd+C|plain",
            "  EditPaste|&Paste|Cmd+V|plain",
            "WindowMenu|&Window||menu",
            "  WindowGrid|&Grid|Cmd+Shift+G|plain",
            "  WindowCaption|&Caption|Cmd+Shift+C|plain",
            "  WindowRotate|&Rotate|Cmd+Shift+R|plain",
            "  WindowObjectSize|&Object Size|Cmd+Shift+O|plain",
            "HelpMenu|&Help||menu",
            "  HelpTopics|Help &Topics...|F1|plain",
            "  HelpAbout|&About DU-Vid Edov...||about",
        };
        QCOMPARE(describeBar(MainMenuBar::instance()), expected);
    }

    void everyItemIsVisibleAndAutoEnabled()
    {
        // The search goes through all levels below the bar, so it meets the menu titles as well as
        // their items.
        for (QAction *action : MainMenuBar::instance()->findChildren<QAction *>()) {
            // An action without an object name is not one of the named entries listed above, and
            // there would be no name to report.
            if (action->objectName().isEmpty())
                continue;
            QVERIFY2(action->isVisible(), qPrintable(action->objectName()));
            QVERIFY2(action->property("autoEnable").toBool(), qPrintable(action->objectName()));
        }
    }

    void shortcutTextsNameTheirKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        // Qt maps Qt::CTRL to the Command key on macOS by default, so the same table holds there.
        QTest::newRow("Cmd is Ctrl") << "FileNewMap" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("Cmd+Q") << "FileQuit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Del is the Delete key") << "EditDelete" << QKeySequence(Qt::Key_Delete);
        QTest::newRow("F1") << "HelpTopics" << QKeySequence(Qt::Key_F1);
        QTest::newRow("Cmd+Shift+O") << "WindowObjectSize" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
        // An empty shortcut text must give an empty key sequence, not some stray key.
        QTest::newRow("no shortcut") << "FileLoadImage" << QKeySequence();
        QTest::newRow("about has none") << "HelpAbout" << QKeySequence();
    }

    void shortcutTextsNameTheirKeys()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        QCOMPARE(MainMenuBar::instance()->item(item)->shortcut(), keys);
    }

    void oneInstanceForTheApplicationAndTheMainWindow()
    {
        MainMenuBar *first = MainMenuBar::instance();
        QCOMPARE(MainMenuBar::instance(), first);
        QCOMPARE(App::instance()->menuBar(), first);
        MainWindow *window = testsupport::freshMainWindow();
        // QCOMPARE needs the same type on both sides, hence the cast to the base class that
        // QMainWindow::menuBar() returns.
        QCOMPARE(window->menuBar(), static_cast<QMenuBar *>(first));
        // The bar survives the window and serves the next one.
        testsupport::resetBetweenClasses();
        QCOMPARE(MainMenuBar::instance(), first);
        // Four titles and 6 + 5 + 4 + 2 items make 21 lines, so no entry was lost or doubled when
        // the first window went.
        QCOMPARE(describeBar(first).size(), 21);
        window = testsupport::freshMainWindow();
        QCOMPARE(window->menuBar(), static_cast<QMenuBar *>(first));
    }

    // The separator keeps its caption "-", but draws as a plain line: the
    // dash is not painted at its left, nor does the row take a text line's
    // height.
    void theSeparatorDrawsNoCaption()
    {
        QMenu *edit = MainMenuBar::instance()->findChild<QMenu *>(QStringLiteral("EditMenu"));
        QAction *separator = MainMenuBar::instance()->item(QStringLiteral("UntitledMenu1"));
        QCOMPARE(separator->text(), QStringLiteral("-"));
        // grab() paints the menu into a picture without opening it on the screen.
        const QImage menu = edit->grab().toImage();
        const QRect row = edit->actionGeometry(separator);
        QVERIFY(!row.isEmpty());
        QVERIFY2(row.height() < edit->fontMetrics().height(), qPrintable(QString::number(row.height())));
        int dark = 0;
        // QRect's bottom and right are the last row and column inside it, hence <=. A pixel counts
        // as dark below grey 96: black text at 0 would count, a light line at 160 would not.
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                if (qGray(menu.pixel(x, y)) < 96)
                    ++dark;
        QCOMPARE(dark, 0);
    }

    void cutAndCopyAreTheLiveItems()
    {
        // The free functions must return the actions that sit in the bar, not copies of them;
        // name, parent and membership in the Edit menu together show that.
        QAction *copy = EditCopy();
        QCOMPARE(EditCopy(), copy);
        QCOMPARE(copy->objectName(), QStringLiteral("EditCopy"));
        QCOMPARE(copy->parent()->objectName(), QStringLiteral("EditMenu"));
        QCOMPARE(EditCut()->objectName(), QStringLiteral("EditCut"));
        QVERIFY(MainMenuBar::instance()->findChild<QMenu *>("EditMenu")->actions().contains(EditCut()));
    }
};

CVMAP_TEST(TestMenuBar)
#include "test_menubar.moc"
