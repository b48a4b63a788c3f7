#pragma once
// The Caption tool window: edits the caption of the object selected on the
// canvas.  A click on an object shows its caption here through `caption`,
// which does not write it back; typing writes the whole field into the
// selected object at once.

#include "palettes/toolwindow.h"

class QLabel;
class LimitedLineEdit;

class CaptionEdit : public ToolWindow
{
    Q_OBJECT

public:
    // The longest caption the field shows whole, and takes typing for; of a
    // longer one it shows this many characters, read-only.  A text field
    // lays out its whole text at every change: a few thousand characters
    // take a moment, a caption of millions (a map file may hold any length)
    // would keep the editor waiting for seconds or minutes.  No field this
    // wide can show more than a few dozen characters anyway.
    static constexpr qsizetype longestShownCaption = 16384;

    // The open Caption window; opens a fresh one when it is closed, with
    // the modality given.
    static CaptionEdit *instance(Qt::WindowModality modality = Qt::NonModal);
    // The open Caption window, or nullptr; never opens one.
    static CaptionEdit *existing();

    QLabel *Label1() const { return mLabel1; }
    LimitedLineEdit *tfCaption() const { return mTfCaption; }

    // Shows a caption without writing it into the selected object.
    QString caption() const { return mCaption; }
    void setCaption(const QString &value);

    void NewDocument() override;
    void ClearCaption();

    // False only while setCaption puts a value into the field.
    bool isReady = true;

private:
    friend class ToolWindow;
    CaptionEdit();

    void tfCaption_Open();
    void tfCaption_TextChange(const QString &text);
    void showInField(const QString &text);
    void ControlsOpen() override;

    QString mCaption;
    // The field shows only the beginning of a caption too long to lay out.
    bool mShowsPart = false;
    LimitedLineEdit *mTfCaption = nullptr;
    QLabel *mLabel1 = nullptr;
};
