#include "palettes/wgrid.h"

#include "canvas/int64math.h"
#include "canvas/objectcontainercanvas.h"
#include "shell/globals.h"
#include "shell/gridsettingsannouncer.h"
#include "widgets/limitedlineedit.h"
#include "widgets/numbers.h"
#include "widgets/updownarrows.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSlider>

namespace {

QPointer<ToolWindow> theWindow;

constexpr Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges leftTopRight = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
constexpr Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;

// A width as the field's text handler reads it.
int64_t widthOf(const QString &text)
{
    return Int64Math::truncate(Numbers::leadingNumber(text));
}

// One step of an arrow button: the test takes the text's full number, the
// step starts from its truncated value.
void stepField(LimitedLineEdit *field, bool passes, int64_t step)
{
    if (!passes)
        return;
    const int64_t n = widthOf(field->text());
    field->setText(QString::number(Int64Math::add(n, step)));
}

double numberIn(LimitedLineEdit *field)
{
    return Numbers::leadingNumber(field->text());
}

} // namespace

wGrid *wGrid::instance()
{
    return singleInstance<wGrid>(theWindow);
}

wGrid *wGrid::existing()
{
    return static_cast<wGrid *>(theWindow.data());
}

wGrid::wGrid() : ToolWindow(ToolWindowRecord::Grid, QStringLiteral("Grid"), 274, 292, 200)
{
    CreateControls();
    ConnectHandlers();
}

void wGrid::CreateControls()
{
    auto makeField = [this](const QString &text, int limit) {
        auto *field = new LimitedLineEdit(this);
        field->setTypingLimit(limit);
        field->setText(text);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return field;
    };
    auto makeArrows = [this] { return new UpDownArrows(this); };

    mSlGridSize = makeSlider(10, 200, 10, 10, 1);
    place(mSlGridSize, {20, 69, 234, 24}, leftTopRight);

    mDbGrid = new QCheckBox(QStringLiteral("Show Grid"), this);
    mDbGrid->setChecked(false);
    place(mDbGrid, {20, 10, 100, 20}, leftTop);

    mSlGridHorzontal = makeSlider(1, 50, 1, 1, 1);
    place(mSlGridHorzontal, {20, 120, 234, 27}, leftTopRight);

    mLbGridSize = makeLabel(QStringLiteral("Grid Size"), Qt::AlignLeft, QStringLiteral("Grid Size"));
    place(mLbGridSize, {20, 45, 83, 20}, leftTop);

    mLbGridWidth = makeLabel(QStringLiteral("Grid Lateral Position"), Qt::AlignLeft,
                             QStringLiteral("Grid Position"));
    place(mLbGridWidth, {20, 96, 133, 20}, leftTop);

    mLbGridWidth1 = makeLabel(QStringLiteral("Gate Width:"), Qt::AlignRight, QStringLiteral("Gate Width"));
    place(mLbGridWidth1, {39, 218, 100, 20}, leftTopRight);

    mTfGateDivWidth = makeField(QStringLiteral("50"), 4);
    place(mTfGateDivWidth, {156, 179, 80, 22}, topRight);

    mUGateWidth = makeArrows();
    place(mUGateWidth, {238, 216, 16, 23}, topRight);

    mLbGridWidth2 = makeLabel(QStringLiteral("Grid Division Width:"), Qt::AlignRight,
                              QStringLiteral("Division Width/Height"));
    place(mLbGridWidth2, {20, 180, 119, 20}, leftTopRight);

    mTfGateWidth = makeField(QStringLiteral("15"), 3);
    place(mTfGateWidth, {156, 217, 80, 22}, topRight);

    mUGridDiv = makeArrows();
    place(mUGridDiv, {238, 178, 16, 23}, topRight);

    mSeparator1 = new QFrame(this);
    mSeparator1->setFrameShape(QFrame::HLine);
    mSeparator1->setFrameShadow(QFrame::Sunken);
    place(mSeparator1, {4, 156, 267, 6}, leftTop);

    mLbGridWidth3 = makeLabel(QStringLiteral("Slalom Width:"), Qt::AlignRight, QStringLiteral("Slalom Width"));
    place(mLbGridWidth3, {39, 256, 100, 20}, leftTopRight);

    mUSlalomWidth = makeArrows();
    place(mUSlalomWidth, {238, 254, 16, 23}, topRight);

    mTfSlalomWidth = makeField(QStringLiteral("25"), 3);
    place(mTfSlalomWidth, {156, 255, 80, 22}, topRight);
}

// Attached after every design value is in place, so building the window
// raises no handler.
void wGrid::ConnectHandlers()
{
    connect(mSlGridSize, &QSlider::valueChanged, this, &wGrid::slGridSize_ValueChanged);
    connect(mDbGrid, &QCheckBox::toggled, this, &wGrid::dbGrid_Action);
    connect(mSlGridHorzontal, &QSlider::valueChanged, this, &wGrid::slGridHorzontal_ValueChanged);
    connect(mTfGateDivWidth, &QLineEdit::textChanged, this, &wGrid::tfGateDivWidth_TextChange);
    connect(mUGateWidth, &UpDownArrows::Down, this, &wGrid::uGateWidth_Down);
    connect(mUGateWidth, &UpDownArrows::Up, this, &wGrid::uGateWidth_Up);
    connect(mTfGateWidth, &QLineEdit::textChanged, this, &wGrid::tfGateWidth_TextChange);
    connect(mUGridDiv, &UpDownArrows::Down, this, &wGrid::uGridDiv_Down);
    connect(mUGridDiv, &UpDownArrows::Up, this, &wGrid::uGridDiv_Up);
    connect(mUSlalomWidth, &UpDownArrows::Down, this, &wGrid::uSlalomWidth_Down);
    connect(mUSlalomWidth, &UpDownArrows::Up, this, &wGrid::uSlalomWidth_Up);
    connect(mTfSlalomWidth, &QLineEdit::textChanged, this, &wGrid::tfSlalomWidth_TextChange);
}

void wGrid::slGridSize_ValueChanged(int value)
{
    if (ObjectContainerCanvas *map = canvas())
        map->gridSteps = value;
    Globals::setGridHorizMax(value);
    Globals::setGridSize(value);
    repaintCanvas();
    markChangedByUser();
}

void wGrid::dbGrid_Action(bool checked)
{
    Globals::setShowGrid(checked);
    repaintCanvas();
    markChangedByUser();
}

void wGrid::slGridHorzontal_ValueChanged(int value)
{
    if (ObjectContainerCanvas *map = canvas())
        map->MoveGridHorizontal(value);
    Globals::setGridHorzontal(value);
    markChangedByUser();
}

// The widths change what the map file keeps, so the user's typing marks the
// map changed too; the guide circles take them at the next repaint.
void wGrid::tfGateDivWidth_TextChange(const QString &text)
{
    Globals::setGateDivWidth(widthOf(text));
    markChangedByUser();
}

void wGrid::tfGateWidth_TextChange(const QString &text)
{
    Globals::setGateWidth(widthOf(text));
    markChangedByUser();
}

void wGrid::tfSlalomWidth_TextChange(const QString &text)
{
    Globals::setSlalomWidth(widthOf(text));
    markChangedByUser();
}

// The down arrows stop at 9; the gate and slalom up arrows at 901; the
// division row's up arrow needs a value above 9 and has no upper bound.
void wGrid::uGridDiv_Down() { stepField(mTfGateDivWidth, numberIn(mTfGateDivWidth) > 9, -1); }
void wGrid::uGridDiv_Up() { stepField(mTfGateDivWidth, numberIn(mTfGateDivWidth) > 9, +1); }
void wGrid::uGateWidth_Down() { stepField(mTfGateWidth, numberIn(mTfGateWidth) > 9, -1); }
void wGrid::uGateWidth_Up() { stepField(mTfGateWidth, numberIn(mTfGateWidth) < 901, +1); }
void wGrid::uSlalomWidth_Down() { stepField(mTfSlalomWidth, numberIn(mTfSlalomWidth) > 9, -1); }
void wGrid::uSlalomWidth_Up() { stepField(mTfSlalomWidth, numberIn(mTfSlalomWidth) < 901, +1); }

void wGrid::DocumentOpen()
{
    settingFromCode([this] {
        // The lateral slider first, while it still has its earlier maximum.
        mSlGridHorzontal->setValue(Numbers::clampToInt(Globals::GridHorzontal()));
        mSlGridSize->setValue(Numbers::clampToInt(Globals::GridSize()));
        mTfGateDivWidth->setText(QString::number(Globals::GateDivWidth()));
        mTfGateWidth->setText(QString::number(Globals::GateWidth()));
        mTfSlalomWidth->setText(QString::number(Globals::SlalomWidth()));
        mDbGrid->setChecked(Globals::ShowGrid());
    });
}

void wGrid::NewDocument()
{
    settingFromCode([this] {
        // Both sliders are set below their minimums and stand at them.
        mDbGrid->setChecked(false);
        mSlGridHorzontal->setValue(0);
        mSlGridSize->setValue(0);
        mTfGateDivWidth->setText(QStringLiteral("50"));
        mTfGateWidth->setText(QStringLiteral("15"));
        mTfSlalomWidth->setText(QStringLiteral("25"));
    });
}

// While the window is open the grid setters' values go into its controls.
// A control set to the value it already holds raises nothing, which ends
// the exchange with the handlers above.
void wGrid::ListenToGridSettings()
{
    GridSettingsAnnouncer *settings = GridSettingsAnnouncer::instance();
    connect(settings, &GridSettingsAnnouncer::GridSizeSet, this, [this](int64_t value) {
        settingFromCode([&] { mSlGridSize->setValue(Numbers::clampToInt(value)); });
    });
    connect(settings, &GridSettingsAnnouncer::GridHorzontalSet, this, [this](int64_t value) {
        settingFromCode([&] { mSlGridHorzontal->setValue(Numbers::clampToInt(value)); });
    });
    connect(settings, &GridSettingsAnnouncer::GridHorizMaxSet, this, [this](int64_t value) {
        // A maximum below the minimum would drag the minimum down with it (a
        // map file may hold any value); the slider keeps its range of 1 up.
        settingFromCode([&] {
            mSlGridHorzontal->setMaximum(std::max(Numbers::clampToInt(value), mSlGridHorzontal->minimum()));
        });
    });
    connect(settings, &GridSettingsAnnouncer::ShowGridSet, this,
            [this](bool checked) { settingFromCode([&] { mDbGrid->setChecked(checked); }); });
}

// Opening sets the open flag first: from then on the grid setters push
// into this window, also while DocumentOpen runs.
void wGrid::AttachSettings()
{
    ListenToGridSettings();
    DocumentOpen();
}

void wGrid::DetachSettings()
{
    // A closed window lingers until Qt deletes it; it hears nothing more.
    GridSettingsAnnouncer::instance()->disconnect(this);
}
