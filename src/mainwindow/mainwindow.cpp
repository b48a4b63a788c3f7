#include "mainwindow/mainwindow.h"

#include "canvas/objectcontainercanvas.h"
#include "platform/dialogs.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"
#include "shell/pictures.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QToolButton>

namespace {

QPointer<MainWindow> theWindow;

// The content area as designed; the canvas runs one pixel past its right
// and bottom edges.
constexpr int designWidth = 942;
constexpr int designHeight = 554;
constexpr int canvasLeft = 113;

} // namespace

MainWindow *MainWindow::instance()
{
    if (!theWindow) {
        theWindow = new MainWindow();
        theWindow->show();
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
    resize(designWidth, designHeight + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow()
{
    // The menu bar outlives the window: it belongs to the application.
    if (auto *bar = MainMenuBar::instance(); bar && bar->parent() == this)
        bar->setParent(nullptr);
}

void MainWindow::CreateControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);

    struct ToolDesign {
        const char *name;
        const QImage &(*icon)();
        int left;
        int top;
        void (MainWindow::*action)();
    };
    const ToolDesign tools[7] = {
        {"toolOrangeCone", &Pictures::Cone_Top, 7, 7, &MainWindow::toolOrangeCone_Action},
        {"toolGreenCone", &Pictures::Cone_Top_Green, 55, 7, &MainWindow::toolGreenCone_Action},
        {"toolOrangePointer", &Pictures::Cone_Pointer_Orange, 7, 38, &MainWindow::toolOrangePointer_Action},
        {"toolGreenPointer", &Pictures::Cone_Pointer_Green, 55, 38, &MainWindow::toolGreenPointer_Action},
        {"toolArrowLeft", &Pictures::direction_left_icon, 55, 69, &MainWindow::toolArrowLeft_Action},
        {"toolArrowRight", &Pictures::direction_right_icon, 7, 69, &MainWindow::toolArrowRight_Action},
        {"toolArrow", &Pictures::direction_icon, 7, 100, &MainWindow::toolArrow_Action},
    };
    for (int i = 0; i < 7; ++i) {
        auto *button = new QToolButton(content);
        button->setObjectName(QString::fromUtf8(tools[i].name));
        button->setIcon(QIcon(QPixmap::fromImage(tools[i].icon())));
        button->setIconSize(QSize(45, 28));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(tools[i].left, tools[i].top, 49, 32);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, tools[i].action);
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

int64_t MainWindow::storedLeft() const { return x(); }
int64_t MainWindow::storedTop() const { return y(); }
int64_t MainWindow::storedWidth() const { return width(); }
int64_t MainWindow::storedHeight() const { return height() - menuBar()->sizeHint().height(); }

void MainWindow::toolOrangeCone_Action()
{
    mDrawingCanvas->AddObject(Pictures::Cone_Top(), QString(), QStringLiteral("cone"));
}
void MainWindow::toolGreenCone_Action()
{
    mDrawingCanvas->AddObject(Pictures::Cone_Top_Green(), QString(), QStringLiteral("marker"));
}
void MainWindow::toolOrangePointer_Action()
{
    mDrawingCanvas->AddObject(Pictures::Cone_Pointer_Orange(), QString(), QStringLiteral("pointer"));
}
void MainWindow::toolGreenPointer_Action()
{
    mDrawingCanvas->AddObject(Pictures::Cone_Pointer_Green(), QString(), QStringLiteral("marker_pointer"));
}
void MainWindow::toolArrowLeft_Action()
{
    mDrawingCanvas->AddObject(Pictures::direction_left_arrow(), QString(), QStringLiteral("directional_left"));
}
void MainWindow::toolArrowRight_Action()
{
    mDrawingCanvas->AddObject(Pictures::direction_right_arrow(), QString(), QStringLiteral("directional_right"));
}
void MainWindow::toolArrow_Action()
{
    mDrawingCanvas->AddObject(Pictures::direction_arrow(), QString(), QStringLiteral("directional"));
}

void MainWindow::Event_Open()
{
    copySelection = std::make_shared<CanvasObject>();
    if (Globals::MainWidth > 100 || Globals::MainLeft > 1)
        setStoredGeometry(Globals::MainLeft, Globals::MainTop, Globals::MainWidth, Globals::MainHeight);
    showToolWindowsOfLastRun();
    // Last: showing the Grid window can mark the map changed.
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
    if (!dirty() || !mDrawingCanvas->hasBackdrop())
        return false;
    switch (Dialogs::current().question(QStringLiteral("Do you want to save this map before Exiting?"))) {
    case Dialogs::Answer::Yes:
        // A map that did not reach the disk keeps the window open, so the
        // user can save it elsewhere instead of losing it.
        return !SaveMapFile();
    case Dialogs::Answer::No:
        return false;
    case Dialogs::Answer::Cancel:
        break;
    }
    return true;
}

// The tool windows that were open when the editor last closed, in the
// order Caption, Grid, Rotate, Object Size.
void MainWindow::showToolWindowsOfLastRun()
{
    // TOOL WINDOWS: shown here once they exist.
}

// Closes the open tool windows in the order Rotate, Grid, Caption, Object
// Size and sets each show-on-open flag to whether its window was open.
void MainWindow::closeOpenToolWindows()
{
    // TOOL WINDOWS: closed here once they exist.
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

bool MainWindow::FileExporttoPNG_Action() { return true; }
bool MainWindow::FileLoadImage_Action() { return true; }
bool MainWindow::FileNewMap_Action() { return true; }
bool MainWindow::FileOpen_Action() { return true; }
bool MainWindow::FileSave_Action() { return true; }
bool MainWindow::HelpAbout_Action() { return true; }
bool MainWindow::HelpTopics_Action() { return true; }
bool MainWindow::WindowCaption_Action() { return true; }
bool MainWindow::WindowGrid_Action() { return true; }
bool MainWindow::WindowObjectSize_Action() { return true; }
bool MainWindow::WindowRotate_Action() { return true; }

bool MainWindow::SaveMapFile() { return false; }
void MainWindow::SaveAsPNG() {}
