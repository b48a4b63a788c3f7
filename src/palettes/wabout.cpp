#include "palettes/wabout.h"

#include "palettes/palettehost.h"
#include "platform/windowhints.h"
#include "shell/app.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
QPointer<wAbout> theBox;
}

wAbout *wAbout::instance()
{
    if (!theBox) {
        theBox = new wAbout();
        theBox->show();
    }
    return theBox;
}

wAbout::wAbout() : CV_Dialog(PaletteHost::current().parentWindow)
{
    Layout();
    CreateControls();
    // The label's own opening, once the box is built.
    Label1_Open(mLabel1);
}

void wAbout::setVisible(bool visible)
{
    if (visible && !isVisible())
        WindowHints::announce(this);
    CV_Dialog::setVisible(visible);
}

void wAbout::Layout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A modal dialog from its first show: made modal once shown, it would
    // have to be hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("About DU-Vid Edov"));
    setFixedSize(404, 184);
}

void wAbout::CreateControls()
{
    CreateControls0();
}

void wAbout::CreateControls0()
{
    mLabel1 = new QLabel(this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    QFont big = mLabel1->font();
    big.setPointSize(14);
    big.setBold(true);
    mLabel1->setFont(big);
    mLabel1->setAlignment(Qt::AlignCenter);
    mLabel1->setWordWrap(true);
    mLabel1->setTextInteractionFlags(Qt::NoTextInteraction);
    // Wide enough for the name and version on one line at this size,
    // centred where the design's narrower label is.
    mLabel1->setGeometry(20, 27, 364, 42);
    mLabel1->setText(QStringLiteral("Corvatel Map Tool\nVersion x.x.x"));

    mLabel2 = new QLabel(this);
    mLabel2->setObjectName(QStringLiteral("Label2"));
    mLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mLabel2->setTextInteractionFlags(Qt::NoTextInteraction);
    mLabel2->setGeometry(20, 76, 364, 70);
    mLabel2->setText(QStringLiteral("Copyright \u00A9 2026\n"
                                    "Halvorix Software\n"
                                    "\n"
                                    "support@halvorix.com"));

    mPushButton1 = new QPushButton(QStringLiteral("OK"), this);
    mPushButton1->setObjectName(QStringLiteral("PushButton1"));
    mPushButton1->setGeometry(314, 152, 80, 24);
    mPushButton1->setDefault(true);
    connect(mPushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(mPushButton1); });
}

void wAbout::Label1_Open(QLabel *label)
{
    label->setText(QStringLiteral("Corvatel Map Tool Version ") + App::instance()->versionText());
}

void wAbout::PushButton1_Action(QPushButton *)
{
    close();
}

void wAbout::keyPressEvent(QKeyEvent *event)
{
    // OK is not a cancel button: Escape leaves the box open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CV_Dialog::keyPressEvent(event);
}

void wAbout::closeEvent(QCloseEvent *event)
{
    // A closed box is gone, though Qt deletes it a moment later.
    if (theBox == this)
        theBox = nullptr;
    CV_Dialog::closeEvent(event);
}
