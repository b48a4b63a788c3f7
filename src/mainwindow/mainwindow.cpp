#include "mainwindow/mainwindow.h"

#include "canvas/coursekind.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mapexport.h"
#include "mainwindow/maptransfer.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapfilereader.h"
#include "mapfile/mapfilewriter.h"
#include "palettes/captionedit.h"
#include "palettes/palettehost.h"
#include "palettes/toolwindows.h"
#include "palettes/wabout.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/pictureiconengine.h"
#include "platform/picturereader.h"
#include "platform/plainfile.h"
#include "platform/waitcursor.h"
#include "platform/webbrowser.h"
#include "platform/windowplacement.h"
#include "shell/app.h"
#include "shell/filetypegroup1.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

QPointer<MainWindow> theWindow;

// The content area as designed; the canvas runs one pixel past its right
// and bottom edges.
constexpr int designWidth = 942;
constexpr int designHeight = 554;
constexpr int canvasLeft = 113;

// The JPEG encoder takes no picture wider or higher than this.
constexpr int largestJpegSide = 65500;

// The online help of Help > Help Topics.
constexpr const char *helpAddress = "https://help.halvorix.com/cvmap/index.htm";

// The tool windows in the orders the main window takes them in.
using Record = ToolWindowRecord;
// Shown on opening when they were open at the last close.
const Record *const lastRunOrder[] = {&Record::Caption, &Record::Grid, &Record::Rotate, &Record::ObjectSize};
// Closed, when open, as the window closes.
const Record *const closingOrder[] = {&Record::Rotate, &Record::Grid, &Record::Caption, &Record::ObjectSize};
// Reset, when open, by New Map.
const Record *const newMapOrder[] = {&Record::Grid, &Record::ObjectSize, &Record::Rotate, &Record::Caption};
// Refreshed after File > Open by their show-on-open flags: the two that
// show settings of the map.
const Record *const refreshedAfterOpen[] = {&Record::Grid, &Record::ObjectSize};

// The filter of the Open and Save dialogs: the map file type, and also the
// ".json" files that the save dialog proposes, so that a map saved under the
// proposed name is seen where it is saved and can be found again.
QString mapFilter()
{
    FileType openable = *FileTypeGroup1::MapFileFormat();
    openable.extensions += QStringLiteral(";.json");
    return openable.filter();
}

// Why a picture is refused for its size, naming the bound.
QString pictureSizeLimit()
{
    return QStringLiteral("a background may take at most %1 MB of memory once decoded (about %2 megapixels)")
        .arg(PictureReader::largestPicture >> 20)
        .arg(PictureReader::largestPicture / 4 / 1000000);
}

// A file that could not be written, with the system's error of the step
// that failed.
struct NotWritten {
    int error;
};

// Why a file could not be written, as a sentence: in plain words for what a
// user meets most, the system's own words for anything else.
QString systemCause(int error, const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (error) {
    case ENOSPC:
        return QStringLiteral("There is no space left on the device.");
    case EACCES:
    case EPERM:
        return QStringLiteral("There is no permission to write in the folder %1.").arg(folder);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("The folder %1 no longer exists.").arg(folder);
    }
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// Why nothing could be written: the map or the export had no picture.
QString noPictureCause()
{
    return QStringLiteral("There is no picture to save.");
}

// Why the editor itself refused to write a map.
QString refusalCause(MapFileError::Reason reason)
{
    switch (reason) {
    case MapFileError::Reason::PictureTooLarge:
        return QStringLiteral("The background picture is too large for a map file: %1.").arg(pictureSizeLimit());
    case MapFileError::Reason::TooLarge:
        return QStringLiteral("The map is too large for a map file, which may hold at most %1 GiB.")
            .arg(MapFileReader::largestMapFile >> 30);
    default:
        return noPictureCause();
    }
}

// The notice of a file not written: what failed, then why, when known.
QString notWritten(const QString &what, const QString &cause)
{
    return cause.isEmpty() ? what : what + QLatin1Char(' ') + cause;
}

// What the user is told of a map that opened with parts of it unread, or
// nothing when it opened whole.
QString openedInPart(const MapTransfer::Shortfall &shortfall)
{
    QStringList lost;
    if (shortfall.objectsMissing)
        lost << (shortfall.objectsRead == 0
                     ? QStringLiteral("none of its objects could be read")
                     : QStringLiteral("only %1 of its objects could be read").arg(shortfall.objectsRead));
    if (shortfall.pictureIncomplete)
        lost << QStringLiteral("its background picture is incomplete: the missing part shows black");
    if (lost.isEmpty())
        return QString();
    QStringList saved;
    if (shortfall.objectsMissing)
        saved << QStringLiteral("without the objects that could not be read");
    if (shortfall.pictureIncomplete)
        saved << QStringLiteral("with the missing part black");
    return QStringLiteral("The Map File was opened, but %1. Saving will write the map %2.")
        .arg(lost.join(QStringLiteral(", and ")), saved.join(QStringLiteral(", and ")));
}

} // namespace

MainWindow *MainWindow::instance()
{
    if (!theWindow) {
        // Opening shows the window, once its stored place is set.
        theWindow = new MainWindow();
        theWindow->Event_Open();
    }
    return theWindow;
}

MainWindow *MainWindow::existing()
{
    return theWindow;
}

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("MainWindow"));
    setMenuBar(MainMenuBar::instance());
    setWindowTitle(QStringLiteral("Corvatel Map Tool"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    CreateControls();
    AddMenuHandlers();
    ConnectCanvas();
    // The tool windows and the About box float over this window and work on
    // its canvas.
    PaletteHost::install({this, mDrawingCanvas, [this] { setDirty(true); }});
    resize(designWidth, designHeight + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow()
{
    PaletteHost::withdraw(this);
    // The menu bar outlives the window: it belongs to the application.
    if (auto *bar = MainMenuBar::instance(); bar && bar->parent() == this)
        bar->setParent(nullptr);
}

void MainWindow::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);

    // The seven buttons in their order, which is also the focus order.
    const std::span<const CourseKind *const> kinds = CourseKind::inToolOrder();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const CourseKind &kind = *kinds[i];
        auto *button = new QToolButton(content);
        button->setObjectName(QString::fromUtf8(kind.toolName));
        button->setIcon(PictureIconEngine::icon(kind.toolIcon()));
        button->setIconSize(QSize(45, 28));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(QRect(kind.toolPlace, QSize(49, 32)));
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, [this, &kind] { addCourseObject(kind); });
        mTools[i] = button;
    }
    for (int i = 1; i < 7; ++i)
        QWidget::setTabOrder(mTools[i - 1], mTools[i]);

    mDrawingCanvas = new ObjectContainerCanvas(content);
    mDrawingCanvas->setGeometry(canvasLeft, 0, designWidth - canvasLeft + 1, designHeight + 1);
    mDrawingCanvas->gridSteps = 0;
    mDrawingCanvas->gridHorizStartPos = 0;
    mDrawingCanvas->Open();
}

void MainWindow::AddMenuHandlers()
{
    struct Handler {
        const char *item;
        bool (MainWindow::*handler)();
    };
    const Handler handlers[] = {
        {"EditCopy", &MainWindow::EditCopy_Action},
        {"EditCut", &MainWindow::EditCut_Action},
        {"EditDelete", &MainWindow::EditDelete_Action},
        {"EditPaste", &MainWindow::EditPaste_Action},
        {"FileExporttoPNG", &MainWindow::FileExporttoPNG_Action},
        {"FileLoadImage", &MainWindow::FileLoadImage_Action},
        {"FileNewMap", &MainWindow::FileNewMap_Action},
        {"FileOpen", &MainWindow::FileOpen_Action},
        {"FileSave", &MainWindow::FileSave_Action},
        {"HelpAbout", &MainWindow::HelpAbout_Action},
        {"HelpTopics", &MainWindow::HelpTopics_Action},
        {"WindowCaption", &MainWindow::WindowCaption_Action},
        {"WindowGrid", &MainWindow::WindowGrid_Action},
        {"WindowObjectSize", &MainWindow::WindowObjectSize_Action},
        {"WindowRotate", &MainWindow::WindowRotate_Action},
    };
    for (const Handler &entry : handlers) {
        QAction *action = MainMenuBar::instance()->item(QString::fromUtf8(entry.item));
        const auto handler = entry.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
}

// What the canvas announces: the map's changed flag, the clicked object's
// values for the open Caption and Rotate windows, and its context menu's
// "Edit Caption" and "Paste".
void MainWindow::ConnectCanvas()
{
    connect(mDrawingCanvas, &ObjectContainerCanvas::MapChanged, this, [this] { setDirty(true); });
    connect(mDrawingCanvas, &ObjectContainerCanvas::MapLoaded, this, [this] { setDirty(false); });
    connect(mDrawingCanvas, &ObjectContainerCanvas::ObjectClicked, this,
            [](const QString &caption, int64_t rotationTenths) {
                // The windows' guarded setters show the value without
                // writing it back into the object.
                if (Globals::wCaptionEditOpen)
                    CaptionEdit::instance()->setCaption(caption);
                if (Globals::rotateWindowOpen)
                    wRotateTool::instance()->setRotation(rotationTenths);
            });
    connect(mDrawingCanvas, &ObjectContainerCanvas::EditCaptionChosen, this,
            [] { Dialogs::current().runModal(CaptionEdit::instance(Qt::ApplicationModal)); });
    connect(mDrawingCanvas, &ObjectContainerCanvas::PasteChosen, this,
            [this] { mDrawingCanvas->PasteObject(copySelection, true); });
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    followWindowSize();
}

void MainWindow::followWindowSize()
{
    if (!mDrawingCanvas || !centralWidget())
        return;
    const QSize content = centralWidget()->size();
    mDrawingCanvas->setGeometry(canvasLeft, 0, content.width() - canvasLeft + 1, content.height() + 1);
}

void MainWindow::setStoredGeometry(int64_t left, int64_t top, int64_t width, int64_t height)
{
    auto toInt = [](int64_t value) {
        return int(std::clamp<int64_t>(value, -32000, 32000));
    };
    move(toInt(left), toInt(top));
    resize(toInt(width), toInt(height) + menuBar()->sizeHint().height());
}

QSize MainWindow::smallestWholeSize() const
{
    QRect tools;
    for (const QToolButton *tool : mTools)
        tools |= tool->geometry();
    // The buttons' margin at the top left, on their other sides too.
    const QSize bar = menuBar()->sizeHint();
    return {std::max(bar.width(), tools.right() + 1 + tools.left()), bar.height() + tools.bottom() + 1 + tools.top()};
}

int64_t MainWindow::storedLeft() const { return x(); }
int64_t MainWindow::storedTop() const { return y(); }
int64_t MainWindow::storedWidth() const { return width(); }
int64_t MainWindow::storedHeight() const { return height() - menuBar()->sizeHint().height(); }

// Each tool action adds one object of its button's kind, as a press on the
// button does.
void MainWindow::toolOrangeCone_Action() { addCourseObject(kindOf(toolOrangeCone())); }
void MainWindow::toolGreenCone_Action() { addCourseObject(kindOf(toolGreenCone())); }
void MainWindow::toolOrangePointer_Action() { addCourseObject(kindOf(toolOrangePointer())); }
void MainWindow::toolGreenPointer_Action() { addCourseObject(kindOf(toolGreenPointer())); }
void MainWindow::toolArrowLeft_Action() { addCourseObject(kindOf(toolArrowLeft())); }
void MainWindow::toolArrowRight_Action() { addCourseObject(kindOf(toolArrowRight())); }
void MainWindow::toolArrow_Action() { addCourseObject(kindOf(toolArrow())); }

const CourseKind &MainWindow::kindOf(const QToolButton *tool) const
{
    const auto at = std::find(std::begin(mTools), std::end(mTools), tool);
    return *CourseKind::inToolOrder()[size_t(at - std::begin(mTools))];
}

// The kind's built-in picture, an empty caption and the kind's type text.
void MainWindow::addCourseObject(const CourseKind &kind)
{
    mDrawingCanvas->AddObject(kind.picture(), QString(), kind.typeName());
}

void MainWindow::Event_Open()
{
    copySelection = std::make_shared<CanvasObject>();
    if (Globals::MainWidth > 100 || Globals::MainLeft > 1) {
        setStoredGeometry(Globals::MainLeft, Globals::MainTop, Globals::MainWidth, Globals::MainHeight);
        // A place off every screen would leave the window out of reach; a
        // size past the screen, frame included, or too small for the menu
        // bar and the tool buttons, is held between the two.
        WindowPlacement::fitOnScreen(this, smallestWholeSize());
    }
    // Shown only now: a window manager frames a window where it is when it
    // first shows, taking the stored left and top for its frame's, as they
    // were stored.  Moved once shown, the window would be placed by its
    // content's corner instead, and creep by the title bar at every start.
    show();
    showToolWindowsOfLastRun();
    // Last, after the tool windows: the map starts unchanged.
    setDirty(false);
}

bool MainWindow::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting);
    Globals::MainLeft = storedLeft();
    Globals::MainTop = storedTop();
    Globals::MainWidth = storedWidth();
    Globals::MainHeight = storedHeight();
    closeOpenToolWindows();
    if (!mDrawingCanvas->hasBackdrop())
        return false;
    // A map that did not reach the disk keeps the window open, so the user
    // can save it elsewhere instead of losing it.
    return !offerToSave(QStringLiteral("Do you want to save this map before Exiting?"));
}

// The tool windows that were open when the editor last closed, in the
// order Caption, Grid, Rotate, Object Size.
void MainWindow::showToolWindowsOfLastRun()
{
    // Asking for a closed window's single instance opens it; each window's
    // own Open restores its geometry and sets its open flag.
    for (const ToolWindowRecord *window : lastRunOrder)
        if (window->showOnOpen)
            ToolWindows::singleInstance(*window);
}

// Closes the open tool windows in the order Rotate, Grid, Caption, Object
// Size and sets each show-on-open flag to whether its window was open.
void MainWindow::closeOpenToolWindows()
{
    // Each window stores its geometry and clears its open flag as it
    // closes.
    for (const ToolWindowRecord *window : closingOrder) {
        const bool open = window->open;
        if (open)
            ToolWindows::singleInstance(*window)->close();
        window->showOnOpen = open;
    }
}

void MainWindow::Event_Close() {}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

// Menu commands.
// The clipboard holds the selected object itself, so later changes to it
// show in later pastes.
bool MainWindow::EditCopy_Action()
{
    if (CanvasObjectRef selected = mDrawingCanvas->SelectedObject())
        copySelection = selected;
    return true;
}

bool MainWindow::EditCut_Action()
{
    if (CanvasObjectRef selected = mDrawingCanvas->SelectedObject())
        copySelection = selected;
    mDrawingCanvas->RemoveObject(mDrawingCanvas->SelectedObject());
    return true;
}

bool MainWindow::EditDelete_Action()
{
    mDrawingCanvas->RemoveObject(mDrawingCanvas->SelectedObject());
    return true;
}

bool MainWindow::EditPaste_Action()
{
    mDrawingCanvas->PasteObject(copySelection, false);
    return true;
}

bool MainWindow::FileExporttoPNG_Action()
{
    SaveAsPNG();
    return true;
}

bool MainWindow::FileLoadImage_Action()
{
    const WaitCursor wait; // paused while a dialog waits for the user
    const QString chosen = Dialogs::current().openFile(
        FileType::joinedFilter({FileTypeGroup1::Jpeg(), FileTypeGroup1::Png()}), mStartFolders.forPicture());
    mStartFolders.remember(chosen);
    if (chosen.isEmpty())
        return true;
    // A file that cannot be read changes nothing, silently; neither does a
    // pipe or device, which would keep the editor waiting.
    QFile file;
    if (PlainFile::open(chosen, file) != PlainFile::Status::Read)
        return true;
    // Photos as their camera turned them.
    const PictureReader::Result read = PictureReader::read(&file, true);
    if (read.status == PictureReader::Status::TooLarge) {
        Dialogs::current().notice(
            QStringLiteral("Unable to use the picture as the background. It is too large: %1.").arg(pictureSizeLimit()));
        return true;
    }
    if (read.picture.isNull()) {
        Dialogs::current().notice(
            QStringLiteral("Unable to use the picture as the background. It cannot be decoded as a JPEG or PNG picture."));
        return true;
    }
    mDrawingCanvas->setBackdrop(read.picture);
    setDirty(true);
    return true;
}

bool MainWindow::FileNewMap_Action()
{
    if (!offerToSave(QStringLiteral("Do you want to save this map before creating a new one?")))
        return true;
    mDrawingCanvas->DeselectAll();
    mDrawingCanvas->RemoveAllObjects();
    mDrawingCanvas->setBackdrop(QImage());
    Globals::ConeSize = 100;
    Globals::DirectionalSize = 100;
    Globals::PointerSize = 100;
    resetOpenToolWindows();
    // Last, after the tool windows: the new map starts unchanged.
    setDirty(false);
    MapFile.clear();
    return true;
}

bool MainWindow::FileOpen_Action()
{
    const WaitCursor wait; // paused while a dialog waits for the user
    if (!offerToSave(QStringLiteral("Do you want to save this map before opening another one?")))
        return true;
    const QString chosen = Dialogs::current().openFile(mapFilter(), mStartFolders.forMap(MapFile));
    mStartFolders.remember(chosen);
    if (chosen.isEmpty()) {
        // A cancelled dialog leaves the map as it was: its file and whether
        // it has unsaved work.  The tool windows are refreshed all the same.
        const bool changed = dirty();
        refreshToolWindowsAfterOpen();
        setDirty(changed);
        return true;
    }

    MapFile = chosen;
    const QString cannotRead =
        QStringLiteral("Unable to read the Map File. It cannot be opened, or it is too large to be a map file.");
    const QString cannotLoad = QStringLiteral("Unable to open the Map File. Data is corrupt, or it is not a map file.");
    // Only a plain file: a pipe or device would keep the editor waiting.
    QFile file;
    if (PlainFile::open(chosen, file) != PlainFile::Status::Read || file.size() > MapFileReader::largestMapFile) {
        // Left untitled, so a later save cannot overwrite the file.
        MapFile.clear();
        Dialogs::current().notice(cannotRead);
        return true;
    }
    MapTransfer::Shortfall shortfall;
    try {
        shortfall = MapTransfer::apply(MapFileReader::read(file), *mDrawingCanvas);
    } catch (const MapFileError &error) {
        MapFile.clear();
        switch (error.reason()) {
        case MapFileError::Reason::NotRead:
            Dialogs::current().notice(cannotRead);
            break;
        case MapFileError::Reason::PictureTooLarge:
            Dialogs::current().notice(
                QStringLiteral("Unable to open the Map File. Its background picture is too large: %1.")
                    .arg(pictureSizeLimit()));
            break;
        case MapFileError::Reason::BadBackground:
            Dialogs::current().notice(
                QStringLiteral("Unable to open the Map File. Its background picture cannot be decoded."));
            break;
        default:
            Dialogs::current().notice(cannotLoad);
            break;
        }
        return true;
    } catch (const std::exception &) {
        // A map too large to hold in memory.
        MapFile.clear();
        Dialogs::current().notice(cannotLoad);
        return true;
    }
    setDirty(false);
    refreshToolWindowsAfterOpen();
    // Last, after the tool windows: the opened map starts unchanged.
    setDirty(false);
    // Told over the map as it opened, before a save can make the loss
    // permanent.
    if (const QString notice = openedInPart(shortfall); !notice.isEmpty())
        Dialogs::current().notice(notice);
    return true;
}

bool MainWindow::FileSave_Action()
{
    SaveMapFile();
    return true;
}

bool MainWindow::HelpAbout_Action()
{
    Dialogs::current().runModal(wAbout::instance());
    return true;
}

bool MainWindow::HelpTopics_Action()
{
    const QString address = QString::fromLatin1(helpAddress);
    // Without a browser the help is still there: say where, the address on
    // a line of its own, so that the notice does not break it.
    if (!WebBrowser::open(QUrl(address)))
        Dialogs::current().notice(
            QStringLiteral("No web browser could be started to show the help. The help is at\n%1").arg(address));
    return true;
}

bool MainWindow::WindowCaption_Action()
{
    showToolWindow(CaptionEdit::instance());
    return true;
}

bool MainWindow::WindowGrid_Action()
{
    showToolWindow(wGrid::instance());
    return true;
}

bool MainWindow::WindowObjectSize_Action()
{
    showToolWindow(wObjectSize::instance());
    return true;
}

bool MainWindow::WindowRotate_Action()
{
    showToolWindow(wRotateTool::instance());
    return true;
}

// Each open tool window back to its defaults for a new map, in the order
// Grid, Object Size, Rotate, Caption; a closed one is neither opened nor
// reset.
void MainWindow::resetOpenToolWindows()
{
    for (const ToolWindowRecord *window : newMapOrder)
        if (window->open)
            ToolWindows::singleInstance(*window)->NewDocument();
}

// The Grid window when showGridOnOpen is set, then the Object Size window
// when showSizeOnOpen is set, take the opened map's settings, opening a
// closed one.
void MainWindow::refreshToolWindowsAfterOpen()
{
    // The show-on-open flags, not the open flags: an open window whose flag
    // is clear is not refreshed.
    for (const ToolWindowRecord *window : refreshedAfterOpen)
        if (window->showOnOpen)
            ToolWindows::singleInstance(*window)->DocumentOpen();
}

// The Window items: asking for a window's single instance opens it when it
// is closed; an open one is brought forward.  They never close a window.
void MainWindow::showToolWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

bool MainWindow::offerToSave(const QString &question)
{
    if (!dirty())
        return true;
    switch (Dialogs::current().question(question)) {
    case Dialogs::Answer::Yes:
        // Only a map that reached the disk may be given up.
        return SaveMapFile();
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

bool MainWindow::SaveMapFile()
{
    const WaitCursor wait; // paused while a dialog waits for the user
    if (!mDrawingCanvas->hasBackdrop()) {
        Dialogs::current().notice(QStringLiteral("There is no background image in this Map File."));
        return false;
    }
    if (MapFile.isEmpty()) {
        MapFile = Dialogs::current().saveFile(mapFilter(), QStringLiteral("Untitled.json"),
                                              mStartFolders.forMap(MapFile));
        mStartFolders.remember(MapFile);
    }
    if (MapFile.isEmpty())
        return false;

    QString cause;
    try {
        // Written beside the old file and swapped in once it is on the disk,
        // so a failed write leaves the old file whole; it goes out as it is
        // made, never held whole.
        AtomicFile file(MapFile);
        if (!file.open(QIODevice::WriteOnly))
            throw NotWritten{file.error()};
        MapFileWriter::write(MapTransfer::gather(*mDrawingCanvas), [&file](const char *bytes, size_t size) {
            if (file.write(bytes, qint64(size)) != qint64(size))
                throw NotWritten{file.error()};
        });
        if (!file.commit())
            throw NotWritten{file.error()};
        setDirty(false);
        return true;
    } catch (const NotWritten &failure) {
        cause = systemCause(failure.error, MapFile);
    } catch (const MapFileError &error) {
        cause = refusalCause(error.reason());
    } catch (const std::bad_alloc &) {
        cause = systemCause(ENOMEM, MapFile);
    } catch (...) {
    }
    Dialogs::current().notice(notWritten(
        QStringLiteral("Unable to save the Map File. Data is corrupt, or you're trying to save a locked map file."),
        cause));
    // The map did not reach the disk, so it still counts as changed; and
    // untitled, so the next save asks where to put it.
    MapFile.clear();
    return false;
}

void MainWindow::SaveAsPNG()
{
    const WaitCursor wait; // paused while a dialog waits for the user
    if (!mDrawingCanvas->hasBackdrop()) {
        Dialogs::current().notice(QStringLiteral("There is no background image in this Map File."));
        return;
    }
    // Composed only for a file to write, so a cancelled export costs nothing.
    const QString chosen = Dialogs::current().saveFile(FileTypeGroup1::Jpeg()->filter(),
                                                       QStringLiteral("Untitled.jpg"), mStartFolders.forExport());
    mStartFolders.remember(chosen);
    if (chosen.isEmpty())
        return;
    std::vector<MapExport::Object> objects;
    objects.reserve(mDrawingCanvas->mCanvasObjects.size());
    for (const auto &object : mDrawingCanvas->mCanvasObjects) {
        if (!object->pix)
            continue;
        objects.push_back({*object->pix, object->Left, object->Top, object->Width(), object->Height(),
                           object->Caption});
    }
    const QImage composed = MapExport::compose(mDrawingCanvas->Backdrop(), objects, App::instance()->versionText());

    AtomicFile file(chosen);
    if (file.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&file, "JPEG");
        if (writer.write(composed) && file.commit())
            return;
    }
    // The system's error, else the encoder's refusal, which it tells only
    // its log.
    QString cause;
    if (file.error() != 0)
        cause = systemCause(file.error(), chosen);
    else if (composed.isNull())
        cause = noPictureCause();
    else if (std::max(composed.width(), composed.height()) > largestJpegSide)
        cause = QStringLiteral("The picture is too large for a JPEG file, which may be at most %1 pixels wide and high.")
                    .arg(largestJpegSide);
    Dialogs::current().notice(
        notWritten(QStringLiteral("Unable to export the map. The picture could not be written."), cause));
}
