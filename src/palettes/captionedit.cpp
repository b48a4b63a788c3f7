#include "palettes/captionedit.h"

#include "widgets/limitedlineedit.h"

#include <QLabel>

namespace {
QPointer<ToolWindow> theWindow;
} // namespace

CaptionEdit *CaptionEdit::instance(Qt::WindowModality modality)
{
    return singleInstance<CaptionEdit>(theWindow, modality);
}

CaptionEdit *CaptionEdit::existing()
{
    return static_cast<CaptionEdit *>(theWindow.data());
}

CaptionEdit::CaptionEdit() : ToolWindow(ToolWindowRecord::Caption, QStringLiteral("Caption"), 274, 64, 200)
{
    mTfCaption = new LimitedLineEdit(this);
    mTfCaption->setTypingLimit(16);
    mTfCaption->setText(QString());
    place(mTfCaption, {95, 19, 165, 24}, Qt::TopEdge | Qt::RightEdge);

    mLabel1 = makeLabel(QStringLiteral("Caption:"));
    place(mLabel1, {17, 19, 63, 22}, Qt::TopEdge | Qt::LeftEdge);

    connect(mTfCaption, &QLineEdit::textChanged, this, &CaptionEdit::tfCaption_TextChange);
}

void CaptionEdit::ControlsOpen()
{
    tfCaption_Open();
}

void CaptionEdit::tfCaption_Open()
{
    // isReady stays set: the same text is written back, which changes
    // nothing.
    if (CanvasObjectRef selected = selectedObject())
        showInField(selected->Caption);
}

void CaptionEdit::tfCaption_TextChange(const QString &text)
{
    // Only the field's whole text may stand for the caption.
    if (mShowsPart)
        return;
    writeIntoSelected(isReady, &CanvasObject::Caption, text);
}

void CaptionEdit::setCaption(const QString &value)
{
    showGuarded(isReady, [&] {
        mCaption = value;
        showInField(value);
    });
}

// A caption too long to lay out is shown by its beginning, and the field is
// read-only while it does, so that neither showing it nor typing can put the
// part shown in place of the whole caption.
void CaptionEdit::showInField(const QString &text)
{
    mShowsPart = text.size() > longestShownCaption;
    mTfCaption->setReadOnly(mShowsPart);
    mTfCaption->setText(mShowsPart ? text.left(longestShownCaption) : text);
}

void CaptionEdit::NewDocument()
{
    ClearCaption();
}

void CaptionEdit::ClearCaption()
{
    showInField(QString());
}
