// The save prompts of New Map and Open: asked only for a changed map; Yes
// goes on only once the map has been written, No goes on without saving,
// Cancel stops.  A refused, cancelled or failed save stops the command as
// Cancel does, so nothing the user meant to keep is thrown away.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/mapfiletext.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Answer = Dialogs::Answer;
// Lets the answer travel in a QVariant, as a column of the data table does. The macro specialises
// a template, so it has to stand at global scope; for the same reason the one for Save comes after
// the unnamed namespace has closed.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// How the save after a Yes ends. The value is not an input of the program: prompt() builds the
// circumstances that lead to it. Refused needs a map without a background, Cancelled a map without
// a file name, Failed a file name that cannot be written to. NotTried stands for rows in which no
// save may happen.
enum class Save { Written, Refused, Cancelled, Failed, NotTried };

// Ends the name of a data row. Each text brings its own comma, so NotTried adds nothing and leaves
// no loose comma: "FileOpen, changed, background, Yes, failed" against "FileOpen, changed,
// background, No".
const char *saveName(Save save)
{
    switch (save) {
    case Save::Written: return ", written";
    case Save::Refused: return ", refused";
    case Save::Cancelled: return ", cancelled";
    case Save::Failed: return ", failed";
    case Save::NotTried: return "";
    }
    // The switch has no default, so a compiler can warn about an enumerator added later; this
    // return covers a value outside the enum.
    return "";
}

const char *answerName(Answer answer)
{
    switch (answer) {
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Save)

class TestSavePrompts : public QObject
{
    Q_OBJECT

private slots:
    // For each command a map with a background gives six rows (one unchanged, three for Yes, one
    // each for No and Cancel) and a map without one gives four, as Yes then has a single outcome.
    // That makes 20 rows.
    void prompt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("background");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Save>("save");

        for (const char *command : {"FileNewMap", "FileOpen"}) {
            for (const bool background : {false, true}) {
                // An unchanged map must not ask at all. The Yes is scripted all the same; a
                // question that did appear would be found in the list of questions.
                QTest::addRow("%s, unchanged, %s", command, background ? "background" : "no background")
                    << command << false << background << Answer::Yes << Save::NotTried;
                for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
                    QList<Save> saves{Save::NotTried};
                    if (answer == Answer::Yes)
                        saves = background ? QList<Save>{Save::Written, Save::Cancelled, Save::Failed}
                                           : QList<Save>{Save::Refused};
                    for (const Save save : saves)
                        QTest::addRow("%s, changed, %s, %s%s", command,
                                      background ? "background" : "no background", answerName(answer),
                                      saveName(save))
                            << command << true << background << answer << save;
                }
            }
        }
    }
    // Sets up one map, queues the replies, runs the command and compares what was asked, what
    // reached the disk and what the window holds afterwards.
    void prompt()
    {
        QFETCH(QString, command);
        QFETCH(bool, changed);
        QFETCH(bool, background);
        QFETCH(Answer, answer);
        QFETCH(Save, save);
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;

        QTemporaryDir folder;
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        ScriptedDialogs &dialogs = testsupport::dialogs();

        // Another map to open: a 3 x 3 background and no objects.
        QImage other(3, 3, QImage::Format_RGB32);
        // Its size differs from the 50 x 40 background used below, so the size alone tells which
        // map is loaded at the end.
        other.fill(qRgb(1, 2, 3));
        const QString otherPath = folder.filePath(QStringLiteral("other.cv_map"));
        {
            // The inner block closes the file at its end, so the whole text is on disk before the
            // Open command reads it.
            QFile file(otherPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(MapFileText::mapFileText(QStringLiteral("{}"), other, {})));
        }

        window->toolOrangeCone()->click();
        if (background) {
            QImage picture(50, 40, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            canvas->setBackdrop(picture);
        }
        // Comes after the click and the new background, so that the row alone decides whether the
        // map counts as changed.
        window->setDirty(changed);
        const QString bound = folder.filePath(QStringLiteral("bound.cv_map"));
        if (save == Save::Written)
            window->MapFile = bound;
        // A directory takes the place of the file, so the path exists but cannot be opened for
        // writing.
        if (save == Save::Failed) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("bound.cv_map")));
            window->MapFile = bound;
        }
        // Both replies are queued before the command runs, because it asks while trigger() is
        // still at work. The file to open is queued for New Map too, which has no use for it.
        dialogs.answers << answer;
        dialogs.openResults << otherPath;

        MainMenuBar::instance()->item(command)->trigger();

        const QString question = command == QLatin1String("FileNewMap")
            ? QStringLiteral("Do you want to save this map before creating a new one?")
            : QStringLiteral("Do you want to save this map before opening another one?");
        QCOMPARE(dialogs.questions, changed ? QStringList{question} : QStringList{});
        // isFile() is false for a directory, so the Failed rows pass here although something of
        // that name exists.
        QCOMPARE(QFileInfo(bound).isFile(), save == Save::Written);
        if (save == Save::Refused)
            QCOMPARE(dialogs.notices, QStringList{"There is no background image in this Map File."});
        if (save == Save::Failed)
            QCOMPARE(dialogs.notices, QStringList{"Unable to save the Map File. Data is corrupt, or you're "
                                                  "trying to save a locked map file. Is a directory."});

        // With a changed map, a Yes counts only together with Written; Refused, Cancelled and
        // Failed leave all three conditions false, just as Cancel does.
        const bool goesOn = !changed || answer == Answer::No || save == Save::Written;
        if (goesOn) {
            QVERIFY(canvas->mCanvasObjects.empty());
            QVERIFY(!window->dirty());
            if (command == QLatin1String("FileNewMap")) {
                QVERIFY(!canvas->hasBackdrop());
                QVERIFY(window->MapFile.isEmpty());
            } else {
                QCOMPARE(canvas->Backdrop().size(), QSize(3, 3));
                QCOMPARE(window->MapFile, otherPath);
            }
        } else {
            // Everything as it was, and still counted as changed.
            QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
            QCOMPARE(canvas->hasBackdrop(), background);
            QVERIFY(window->dirty());
            QVERIFY(dialogs.openRequests.isEmpty());
            // Untitled also after a failed write, so the next save asks.
            QVERIFY(window->MapFile.isEmpty());
        }
    }
};

CVMAP_TEST(TestSavePrompts)
#include "test_saveprompts.moc"
