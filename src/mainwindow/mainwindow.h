#pragma once
// The editor's single document window: seven tool buttons in two columns at
// the left and the course canvas filling the rest.  It owns the document
// state that the rest of the editor shares (the changed flag, the file the
// map is bound to, the one-object clipboard) and is the only road to the
// canvas.  It handles every menu command.

#include "canvas/canvasobject.h"
#include "platform/startfolders.h"

#include <QMainWindow>

class ObjectContainerCanvas;
class QToolButton;
struct CourseKind;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The main window; made, opened and shown when there is none.
    static MainWindow *instance();
    // The main window if one exists, else nullptr; never makes one.
    static MainWindow *existing();
    ~MainWindow() override;

    ObjectContainerCanvas *DrawingCanvas() const { return mDrawingCanvas; }
    QToolButton *toolOrangeCone() const { return mTools[0]; }
    QToolButton *toolGreenCone() const { return mTools[1]; }
    QToolButton *toolOrangePointer() const { return mTools[2]; }
    QToolButton *toolGreenPointer() const { return mTools[3]; }
    QToolButton *toolArrowLeft() const { return mTools[4]; }
    QToolButton *toolArrowRight() const { return mTools[5]; }
    QToolButton *toolArrow() const { return mTools[6]; }

    bool dirty() const { return mDirty; }
    void setDirty(bool value) { mDirty = value; }

    // The clipboard: the copied object itself, not a copy.
    CanvasObjectRef copySelection;
    // The file the map is bound to; empty while the map is untitled.
    QString MapFile;

    // The window's geometry as the preferences keep it: the frame's left and
    // top, the content's width and height (the menu bar not counted).
    void setStoredGeometry(int64_t left, int64_t top, int64_t width, int64_t height);
    int64_t storedLeft() const;
    int64_t storedTop() const;
    int64_t storedWidth() const;
    int64_t storedHeight() const;

    // Tool actions: each adds one object of its button's kind.
    void toolOrangeCone_Action();
    void toolGreenCone_Action();
    void toolOrangePointer_Action();
    void toolGreenPointer_Action();
    void toolArrowLeft_Action();
    void toolArrowRight_Action();
    void toolArrow_Action();

    // Menu commands; each returns true when handled.
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditDelete_Action();
    bool EditPaste_Action();
    bool FileExporttoPNG_Action();
    bool FileLoadImage_Action();
    bool FileNewMap_Action();
    bool FileOpen_Action();
    bool FileSave_Action();
    bool HelpAbout_Action();
    bool HelpTopics_Action();
    bool WindowCaption_Action();
    bool WindowGrid_Action();
    bool WindowObjectSize_Action();
    bool WindowRotate_Action();

    // Writes the map to its file; true when the map reached the disk.
    bool SaveMapFile();
    // Exports the composed map as a JPEG picture.
    void SaveAsPNG();

    // The window's Open, close-veto (true keeps the window open) and Close.
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MainWindow();
    void CreateControls();
    // The kind the tool button adds, and adding one object of a kind.
    const CourseKind &kindOf(const QToolButton *tool) const;
    void addCourseObject(const CourseKind &kind);
    void AddMenuHandlers();
    void ConnectCanvas();
    void followWindowSize();
    // The smallest size at which the menu bar and the seven tool buttons
    // show whole.
    QSize smallestWholeSize() const;
    void showToolWindowsOfLastRun();
    void closeOpenToolWindows();
    void resetOpenToolWindows();
    void refreshToolWindowsAfterOpen();
    static void showToolWindow(QWidget *window);
    // The save prompt of closing, New Map and Open: true when the command
    // may go on (no unsaved work, No, or Yes and the map was written).
    bool offerToSave(const QString &question);

    ObjectContainerCanvas *mDrawingCanvas = nullptr;
    QToolButton *mTools[7] = {};
    bool mDirty = false;
    // Where this run's file dialogs open.
    StartFolders mStartFolders;
};
