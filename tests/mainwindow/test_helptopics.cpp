// Help > Help Topics: the help page opens in the web browser, and when no
// browser can be started the user is told where the help is, the address
// whole on a line of its own.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "mainwindow/mainwindow.h"
#include "platform/qtdialogs.h"
#include "platform/webbrowser.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>

namespace {

// How many lines a paragraph takes when it is wrapped at width, as a label
// that wraps its words lays it out.
int linesAtWidth(const QString &paragraph, const QFont &font, int width)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

class TestHelpTopics : public QObject
{
    Q_OBJECT

    QList<QUrl> mOpened;

private slots:
    void init()
    {
        mOpened.clear();
        testsupport::freshMainWindow();
    }
    void cleanup()
    {
        WebBrowser::setOpener([](const QUrl &) { return true; });
        testsupport::resetBetweenClasses();
    }

    void aBrowserThatStartsShowsTheHelp_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("a browser starts") << true;
        QTest::newRow("no browser can be started") << false;
    }
    void aBrowserThatStartsShowsTheHelp()
    {
        QFETCH(bool, started);
        WebBrowser::setOpener([this, started](const QUrl &url) {
            mOpened << url;
            return started;
        });
        MainMenuBar::instance()->item(QStringLiteral("HelpTopics"))->trigger();
        QCOMPARE(mOpened.size(), 1);
        const QStringList notices = testsupport::dialogs().notices;
        if (started) {
            QVERIFY(notices.isEmpty());
        } else {
            // The notice names the help's address, so it can be opened by
            // hand: whole, on a line of its own, also as the real notice box
            // lays the line out at its width.
            QCOMPARE(notices.size(), 1);
            const QString address = mOpened[0].toString();
            QVERIFY2(notices[0].split(QLatin1Char('\n')).contains(address), qPrintable(notices[0]));
            const auto box = QtDialogs::noticeBox(notices[0]);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            QCOMPARE(label->text(), notices[0]);
            QCOMPARE(linesAtWidth(address, label->font(), label->contentsRect().width()), 1);
        }
        QVERIFY(!MainWindow::instance()->dirty());
    }
};

CVMAP_TEST(TestHelpTopics)
#include "test_helptopics.moc"
