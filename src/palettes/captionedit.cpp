#include "palettes/captionedit.h"

#include "platform/limitedlineedit.h"
#include "shell/globals.h"

#include <QLabel>

namespace {
QPointer<ToolWindow> theWindow;
}

CaptionEdit *CaptionEdit::instance()
{
    return reach<CaptionEdit>(theWindow);
}

CaptionEdit *CaptionEdit::existing()
{
    return static_cast<CaptionEdit *>(theWindow.data());
}

CaptionEdit::CaptionEdit() : ToolWindow(QStringLiteral("Caption"), 274, 64, 200)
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
        mTfCaption->setText(selected->Caption);
}

void CaptionEdit::tfCaption_TextChange(const QString &text)
{
    writeIntoSelected(isReady, &CanvasObject::Caption, text);
}

void CaptionEdit::setCaption(const QString &value)
{
    showGuarded(isReady, [&] {
        mCaption = value;
        mTfCaption->setText(value);
    });
}

void CaptionEdit::NewDocument()
{
    ClearCaption();
}

void CaptionEdit::ClearCaption()
{
    mTfCaption->setText(QString());
}

void CaptionEdit::Open()
{
    if (Globals::wCaptionWidth > 100)
        applyStoredGeometry(Globals::wCaptionWidth, Globals::wCaptionHeight, Globals::wCaptionTop,
                            Globals::wCaptionLeft);
    Globals::wCaptionEditOpen = true;
}

void CaptionEdit::Close()
{
    storeGeometry(Globals::wCaptionWidth, Globals::wCaptionHeight, Globals::wCaptionTop, Globals::wCaptionLeft);
    Globals::wCaptionEditOpen = false;
}
