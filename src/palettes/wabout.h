#pragma once
// The About box: the program's name and version, the rights notice with a
// contact address, and an OK button.  Help > About shows it modally; each
// showing is a fresh box, so the version is read again each time.

#include "palettes/cv_dialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

class wAbout : public CV_Dialog
{
    Q_OBJECT

public:
    // The open About box, or a new one.
    static wAbout *instance();

    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }
    QPushButton *PushButton1() const { return mPushButton1; }

    // Announces itself to the window manager as a dialog each time it
    // shows.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    wAbout();
    void Layout();
    void CreateControls();
    void CreateControls0();
    void Label1_Open(QLabel *label);
    void PushButton1_Action(QPushButton *button);

    QLabel *mLabel1 = nullptr;
    QLabel *mLabel2 = nullptr;
    QPushButton *mPushButton1 = nullptr;
};
