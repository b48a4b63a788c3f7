// Where the file dialogs open, what the map dialogs list, and what the save
// dialogs propose.  Open and
// Save start in the folder of the map's file, else where a file dialog of
// this run was last used, else in the home folder; Background Image and
// Export to JPG where a dialog was last used, else in the Pictures folder
// (Background Image, when there is one) or the home folder.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/qtdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One action done before the dialog under test is opened. A row lists them in order and take()
// carries them out, so each one changes what the next dialog sees.
enum class Step { OpenTheCourse, CancelOpen, BackgroundFromPhotos, ExportToExports, NewMap };
// Tells which record startFolderOf() reads: Open and Background ask through openRequests, Save and
// Export through saveRequests.
enum class Dialog { Open, Save, Background, Export };

} // namespace

// QTest keeps column values in QVariant, so both enums must be metatypes before addColumn() and
// QFETCH can use them. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Dialog)

class TestDialogFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir mRoot;
    // HOME as it was before the first init() replaced it; cleanupTestCase() puts it back for
    // whatever runs later in this process.
    QByteArray mHome;
    // Replaced by a fresh window in each init(), so a row must not keep a pointer to the canvas of
    // an earlier one.
    MainWindow *mWindow = nullptr;
    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }

    // Only joins the name to the root, also for nested names such as maps/course.cv_map; whether
    // the file exists is not looked at.
    QString folder(const QString &name) const { return mRoot.filePath(name); }

    // Export reaches its save dialog only for a map with a background. The changed mark is cleared
    // last, so that no question about unsaved changes comes before the command under test.
    void withBackground()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        mWindow->DrawingCanvas()->setBackdrop(picture);
        mWindow->setDirty(false);
    }

    // Queues the file first and then triggers the command, because the dialog is asked and
    // answered while the command runs.
    void take(Step step)
    {
        switch (step) {
        case Step::OpenTheCourse:
            dialogs().openResults << folder(QStringLiteral("maps/course.cv_map"));
            testsupport::choose("FileOpen");
            // The bound file decides where later dialogs start, so a map that failed to open is
            // caught here and not as a puzzling folder afterwards.
            QCOMPARE(mWindow->MapFile, folder(QStringLiteral("maps/course.cv_map")));
            break;
        // With nothing queued in openResults, the dialog comes back as cancelled.
        case Step::CancelOpen: testsupport::choose("FileOpen"); break;
        case Step::BackgroundFromPhotos:
            dialogs().openResults << folder(QStringLiteral("photos/site.png"));
            testsupport::choose("FileLoadImage");
            break;
        case Step::ExportToExports:
            withBackground();
            dialogs().saveResults << folder(QStringLiteral("exports/course.jpg"));
            testsupport::choose("FileExporttoPNG");
            break;
        // The new map has no file of its own, so the next map dialog falls back on the folder last
        // used.
        case Step::NewMap: testsupport::choose("FileNewMap"); break;
        }
        // No step may leave unsaved changes, or the next command could stop at a save prompt
        // first.
        mWindow->setDirty(false);
    }

    // Opens the dialog and returns the folder it was asked to start in.
    QString startFolderOf(Dialog dialog)
    {
        // No answer is queued here, so the dialog is cancelled after its request is recorded. The
        // last request is the one wanted: after OpenTheCourse, an Open leaves two in openRequests
        // and the first belongs to the step.
        switch (dialog) {
        case Dialog::Open:
            testsupport::choose("FileOpen");
            return dialogs().openRequests.last().startFolder;
        case Dialog::Background:
            testsupport::choose("FileLoadImage");
            return dialogs().openRequests.last().startFolder;
        case Dialog::Save:
            withBackground();
            testsupport::choose("FileSave");
            return dialogs().saveRequests.last().startFolder;
        case Dialog::Export:
            withBackground();
            testsupport::choose("FileExporttoPNG");
            return dialogs().saveRequests.last().startFolder;
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        // Read here because initTestCase() runs before the first init(), while HOME still has its
        // outside value.
        mHome = qgetenv("HOME");
        for (const char *name : {"home", "maps", "photos", "exports"})
            QVERIFY(QDir(mRoot.path()).mkpath(QString::fromLatin1(name)));
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        QVERIFY(photo.save(folder(QStringLiteral("photos/site.png"))));
        // A map to open, written by the editor itself.
        mWindow = testsupport::freshMainWindow();
        withBackground();
        // Binding the map to a path first gives SaveMapFile() its target; the OpenTheCourse step
        // later opens this same file.
        mWindow->MapFile = folder(QStringLiteral("maps/course.cv_map"));
        QVERIFY(mWindow->SaveMapFile());
    }
    void init()
    {
        // Home and Pictures are looked up through HOME, so the rows would depend on the machine
        // without this.
        qputenv("HOME", folder(QStringLiteral("home")).toLocal8Bit());
        // An earlier row may have made this folder, and the row without a Pictures folder needs it
        // gone.
        QDir(folder(QStringLiteral("home/Pictures"))).removeRecursively();
        mWindow = testsupport::freshMainWindow();
    }
    void cleanupTestCase()
    {
        qputenv("HOME", mHome);
        testsupport::resetBetweenClasses();
    }

    // Both map dialogs list maps under the map type and under the name the
    // save dialog proposes, so a map is seen in the folder it is saved in.
    void theMapDialogsListMapsSavedUnderEitherName_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("listed");
        // Makes eight rows, four file names for each of the two dialogs, so that both are held to
        // the same list.
        for (Dialog dialog : {Dialog::Open, Dialog::Save}) {
            const char *name = dialog == Dialog::Open ? "Open" : "Save";
            QTest::addRow("%s: the map type", name) << dialog << "course.cv_map" << true;
            QTest::addRow("%s: the name the save dialog proposes", name) << dialog << "Untitled.json" << true;
            QTest::addRow("%s: a picture", name) << dialog << "site.jpg" << false;
            // A bare name must stay unlisted, which a filter admitting all files would fail.
            QTest::addRow("%s: no extension", name) << dialog << "course" << false;
        }
    }
    void theMapDialogsListMapsSavedUnderEitherName()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, file);
        QFETCH(bool, listed);
        // Called for the request it records; the folder it returns is not needed here.
        startFolderOf(dialog);
        const QString filter = dialog == Dialog::Open ? dialogs().openRequests.last().filter
                                                      : dialogs().saveRequests.last().filter;
        QCOMPARE(testsupport::filterAdmits(filter, file), listed);
    }

    // The save dialogs as Qt builds them from what Save and Export ask for:
    // opening in the start folder with the proposed name filled in, and
    // listing files of that name.
    void theSaveDialogsProposeTheirNameInTheStartFolder_data()
    {
        QTest::addColumn<QList<Step>>("before");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("expected"); // below the test's root
        QTest::addColumn<QString>("name");
        using S = Step;
        QTest::newRow("Save of an untitled map") << QList<S>{} << Dialog::Save << "home" << "Untitled.json";
        // Opening makes maps the last used folder and New then drops the map's name: the folder
        // stays maps, but the proposal is Untitled.json and not course.
        QTest::newRow("Save of a new map after Open")
            << QList<S>{S::OpenTheCourse, S::NewMap} << Dialog::Save << "maps" << "Untitled.json";
        QTest::newRow("Export") << QList<S>{} << Dialog::Export << "home" << "Untitled.jpg";
        QTest::newRow("Export after a background")
            << QList<S>{S::BackgroundFromPhotos} << Dialog::Export << "photos" << "Untitled.jpg";
    }
    void theSaveDialogsProposeTheirNameInTheStartFolder()
    {
        QFETCH(QList<Step>, before);
        QFETCH(Dialog, dialog);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        for (Step step : before)
            take(step);
        startFolderOf(dialog);
        const ScriptedDialogs::FileRequest request = dialogs().saveRequests.last();
        QCOMPARE(request.suggestedName, name);

        // The dialog is built but never shown, so its state can be read without anyone to close
        // it.
        const auto built = QtDialogs::saveDialog(request.filter, request.suggestedName, request.startFolder);
        QCOMPARE(built->acceptMode(), QFileDialog::AcceptSave);
        // The temporary folder may be reached through a symbolic link, so both sides are resolved
        // before comparing. canonicalPath() is empty for a missing folder, hence the folders made
        // in initTestCase().
        const QString start = QDir(folder(expected)).canonicalPath();
        QCOMPARE(built->directory().canonicalPath(), start);
        // This is the object name of the name field in Qt's own file dialog widget; a dialog
        // without that field gives null, which is checked before use.
        const auto *field = built->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        QCOMPARE(field->text(), name);
        QCOMPARE(built->selectedFiles().size(), 1);
        const QFileInfo proposed(built->selectedFiles().first());
        QCOMPARE(proposed.fileName(), name);
        QCOMPARE(QDir(proposed.absolutePath()).canonicalPath(), start);
        // Joined with two semicolons, the form in which Qt takes several filters in one string.
        QVERIFY2(testsupport::filterAdmits(built->nameFilters().join(QStringLiteral(";;")), name),
                 qPrintable(built->nameFilters().join(QStringLiteral(";;"))));
    }

    void whereEachDialogStarts_data()
    {
        QTest::addColumn<QList<Step>>("before");
        QTest::addColumn<bool>("picturesFolder");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("expected"); // below the test's root
        using S = Step;
        QTest::newRow("first Open: home") << QList<S>{} << true << Dialog::Open << "home";
        QTest::newRow("first Save: home") << QList<S>{} << true << Dialog::Save << "home";
        QTest::newRow("first Export: home") << QList<S>{} << true << Dialog::Export << "home";
        QTest::newRow("first Background Image: Pictures")
            << QList<S>{} << true << Dialog::Background << "home/Pictures";
        // Differs from the row above only in the missing Pictures folder.
        QTest::newRow("first Background Image, no Pictures folder: home")
            << QList<S>{} << false << Dialog::Background << "home";
        QTest::newRow("Open again: the map's folder") << QList<S>{S::OpenTheCourse} << true << Dialog::Open << "maps";
        QTest::newRow("Background Image after Open: where Open was used")
            << QList<S>{S::OpenTheCourse} << true << Dialog::Background << "maps";
        // The photo was chosen last, yet maps is expected: a bound map's folder goes before the
        // last used one.
        QTest::newRow("Open of a bound map after a background: the map's folder")
            << QList<S>{S::OpenTheCourse, S::BackgroundFromPhotos} << true << Dialog::Open << "maps";
        QTest::newRow("Open of an untitled map after a background: the photo's folder")
            << QList<S>{S::BackgroundFromPhotos} << true << Dialog::Open << "photos";
        QTest::newRow("Save of a new map: where the last dialog was used")
            << QList<S>{S::OpenTheCourse, S::NewMap} << true << Dialog::Save << "maps";
        QTest::newRow("Save after an export: the export's folder")
            << QList<S>{S::ExportToExports} << true << Dialog::Save << "exports";
        QTest::newRow("Export after a background: the photo's folder")
            << QList<S>{S::BackgroundFromPhotos} << true << Dialog::Export << "photos";
        // The Open dialog was shown after the photo was chosen, but only an accepted dialog counts
        // as used.
        QTest::newRow("a cancelled dialog changes nothing")
            << QList<S>{S::BackgroundFromPhotos, S::CancelOpen} << true << Dialog::Export << "photos";
    }
    void whereEachDialogStarts()
    {
        QFETCH(QList<Step>, before);
        QFETCH(bool, picturesFolder);
        QFETCH(Dialog, dialog);
        QFETCH(QString, expected);
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        // init() has removed the folder, so it exists only for rows that ask for it, and before
        // any dialog looks.
        if (picturesFolder)
            QVERIFY(QDir(mRoot.path()).mkpath(QStringLiteral("home/Pictures")));
        for (Step step : before)
            take(step);
        QCOMPARE(QDir(startFolderOf(dialog)).canonicalPath(), QDir(folder(expected)).canonicalPath());
    }
};

CVMAP_TEST(TestDialogFolders)
#include "test_dialogfolders.moc"
