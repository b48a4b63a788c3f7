// Help > Help Topics: the help page opens in the web browser, and when no
// browser can be started the user is told where the help is.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "mainwindow/mainwindow.h"
#include "platform/webbrowser.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QTest>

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
            // The notice names the help's address, so it can be opened by hand.
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices[0].contains(mOpened[0].toString()), qPrintable(notices[0]));
        }
        QVERIFY(!MainWindow::instance()->dirty());
    }
};

CVMAP_TEST(TestHelpTopics)
#include "test_helptopics.moc"
