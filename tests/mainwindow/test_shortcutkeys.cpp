// The menu shortcuts typed as keys, as the user types them: on the main
// window and while a tool window is the active one, each key reaches its
// command.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "palettes/captionedit.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"
#include "platform/webbrowser.h"
#include "shell/globals.h"

#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// What a key must leave behind, and so which check the switch in the test makes. Where several
// commands touch the same state, the value also picks the detail that tells them apart, as with
// Delete and Cut.
enum class Effect {
    NewMap,
    OpenDialog,
    SaveNotice,
    ExportNotice,
    DeleteSelected,
    CutSelected,
    CopyThenPaste,
    GridWindow,
    CaptionWindow,
    RotateWindow,
    SizeWindow,
    HelpPage,
};

// Which window is active and has the focus when the key is typed.
enum class Where { MainWindow, ToolWindow };

} // namespace

Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Where)

class TestShortcutKeys : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    // Counts the calls of the opener set in init(), which stands in for a browser. Being reset for
    // each row, it must be exactly 1 after F1.
    int mHelpOpened = 0;

    // Goes through mWindow on each call, so it follows the new window that init() makes for a row.
    // Not to be used before init() has run.
    ObjectContainerCanvas *canvas() const { return mWindow->DrawingCanvas(); }

    // The window the keys go to, made the active one; its focus widget
    // takes them, as with a real keyboard.
    QWidget *activeTarget(Where where)
    {
        // For the main window the window to activate and the widget to type into are the same; for
        // the tool window they differ.
        QWidget *window = mWindow;
        QWidget *target = mWindow;
        if (where == Where::ToolWindow) {
            // The Object Size window: its sliders take no shortcut keys of
            // their own.
            wObjectSize *sizes = wObjectSize::instance();
            window = sizes;
            target = sizes->slConeSize();
        }
        // Activation is up to the window system and may come later than this call, so the wait has
        // to follow. If it runs out, the caller gets null and fails the row itself: QVERIFY
        // returns without a value and cannot be used in a function that returns a pointer.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        target->setFocus();
        return target;
    }

private slots:
    // Runs before each data row. The opener is replaced first, so that no help page can reach a
    // real browser once the window exists.
    void init()
    {
        mHelpOpened = 0;
        WebBrowser::setOpener([this](const QUrl &) {
            ++mHelpOpened;
            return true;
        });
        mWindow = testsupport::freshMainWindow();
    }
    void cleanup()
    {
        // The opener from init() holds a pointer to this test object. Replacing it by one that
        // captures nothing keeps a later call from reaching an object that is gone.
        WebBrowser::setOpener([](const QUrl &) { return true; });
        testsupport::resetBetweenClasses();
    }

    // Twelve keys, eleven of them typed in both windows and one on the main window only: 23 rows.
    void aShortcutKeyRunsItsCommand_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<Effect>("effect");
        const struct {
            const char *name;
            QKeyCombination keys;
            Effect effect;
            // False where the row would prove nothing: activeTarget() fetches the Object Size
            // window itself, so finding that window afterwards would not show that the key had
            // worked.
            bool fromToolWindow;
        } rows[] = {
            {"Ctrl+N, New Map", Qt::CTRL | Qt::Key_N, Effect::NewMap, true},
            {"Ctrl+O, Open", Qt::CTRL | Qt::Key_O, Effect::OpenDialog, true},
            {"Ctrl+S, Save", Qt::CTRL | Qt::Key_S, Effect::SaveNotice, true},
            {"Ctrl+E, Export to JPG", Qt::CTRL | Qt::Key_E, Effect::ExportNotice, true},
            {"Delete", QKeyCombination(Qt::Key_Delete), Effect::DeleteSelected, true},
            {"Ctrl+X, Cut", Qt::CTRL | Qt::Key_X, Effect::CutSelected, true},
            {"Ctrl+C then Ctrl+V, Copy and Paste", Qt::CTRL | Qt::Key_C, Effect::CopyThenPaste, true},
            {"Ctrl+Shift+G, the Grid window", Qt::CTRL | Qt::SHIFT | Qt::Key_G, Effect::GridWindow, true},
            {"Ctrl+Shift+C, the Caption window", Qt::CTRL | Qt::SHIFT | Qt::Key_C, Effect::CaptionWindow, true},
            {"Ctrl+Shift+R, the Rotate window", Qt::CTRL | Qt::SHIFT | Qt::Key_R, Effect::RotateWindow, true},
            // From the Object Size window itself it would only bring it forward.
            {"Ctrl+Shift+O, the Object Size window", Qt::CTRL | Qt::SHIFT | Qt::Key_O, Effect::SizeWindow, false},
            {"F1, Help Topics", QKeyCombination(Qt::Key_F1), Effect::HelpPage, true},
        };
        for (const auto &row : rows) {
            QTest::addRow("%s, on the main window", row.name) << Where::MainWindow << row.keys << row.effect;
            if (row.fromToolWindow)
                QTest::addRow("%s, on a tool window", row.name) << Where::ToolWindow << row.keys << row.effect;
        }
    }
    // Types one key into the active window and checks its command by the effect alone, without
    // looking at the actions.
    void aShortcutKeyRunsItsCommand()
    {
        QFETCH(Where, where);
        QFETCH(QKeyCombination, keys);
        QFETCH(Effect, effect);
        // Two cones, the second selected; an unchanged map.
        mWindow->toolOrangeCone()->click();
        mWindow->toolGreenCone()->click();
        // Taken before the key is typed, since Delete and Cut remove the object from the list
        // while the checks still compare with it.
        const CanvasObjectRef second = canvas()->mCanvasObjects.back();
        // Has to follow the two clicks, which change the map. A changed map would make New Map and
        // Open ask about saving first.
        mWindow->setDirty(false);

        QWidget *target = activeTarget(where);
        QVERIFY2(target, "the window did not become active");
        // keyClick() takes the key and its modifiers apart, so the combination is split here.
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());

        ScriptedDialogs &dialogs = testsupport::dialogs();
        switch (effect) {
        case Effect::NewMap: QVERIFY(canvas()->mCanvasObjects.empty()); break;
        case Effect::OpenDialog: QCOMPARE(dialogs.openRequests.size(), 1); break;
        case Effect::SaveNotice:
        case Effect::ExportNotice:
            // Both refuse a map without a background, and say so.
            QCOMPARE(dialogs.notices, QStringList{QStringLiteral("There is no background image in this Map File.")});
            break;
        // One of the two cones is left, and the deleted one must not have become the copy; that is
        // what separates Delete from Cut.
        case Effect::DeleteSelected:
            QCOMPARE(canvas()->mCanvasObjects.size(), size_t(1));
            QVERIFY(mWindow->copySelection != second);
            break;
        // As with Delete one cone is left, but here the removed one must be held for pasting.
        case Effect::CutSelected:
            QCOMPARE(canvas()->mCanvasObjects.size(), size_t(1));
            QCOMPARE(mWindow->copySelection, second);
            break;
        // The row's own key was Ctrl+C. Ctrl+V is typed here into the same widget, and the two
        // cones become three.
        case Effect::CopyThenPaste:
            QCOMPARE(mWindow->copySelection, second);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(canvas()->mCanvasObjects.size(), size_t(3));
            break;
        // This check and the next three ask existing() rather than instance(), so that it is the
        // key and not the check that brings the window about.
        case Effect::GridWindow: QVERIFY(wGrid::existing()); break;
        case Effect::CaptionWindow: QVERIFY(CaptionEdit::existing()); break;
        case Effect::RotateWindow: QVERIFY(wRotateTool::existing()); break;
        case Effect::SizeWindow: QVERIFY(wObjectSize::existing()); break;
        case Effect::HelpPage: QCOMPARE(mHelpOpened, 1); break;
        }
    }
};

CVMAP_TEST(TestShortcutKeys)
#include "test_shortcutkeys.moc"
