// Closing the main window: the geometry is kept, and a changed map with a
// background asks whether to save first.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Answer = Dialogs::Answer;
Q_DECLARE_METATYPE(Dialogs::Answer)

class TestCloseQuestion : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
    }

    void closing_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("background");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("bound"); // the map has a file it can be written to
        QTest::newRow("unchanged") << false << true << Answer::Yes << false << true << false;
        QTest::newRow("changed without background") << true << false << Answer::Yes << false << true << false;
        QTest::newRow("No") << true << true << Answer::No << true << true << false;
        QTest::newRow("Cancel") << true << true << Answer::Cancel << true << false << false;
        // The map is untitled and its save dialog is cancelled, so nothing is
        // written: the window stays open rather than lose the map.
        QTest::newRow("Yes, nothing written") << true << true << Answer::Yes << true << false << false;
        QTest::newRow("Yes, written") << true << true << Answer::Yes << true << true << true;
    }
    void closing()
    {
        QFETCH(bool, changed);
        QFETCH(bool, background);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        QFETCH(bool, bound);
        QTemporaryDir folder;
        if (bound)
            mWindow->MapFile = folder.filePath(QStringLiteral("course.cv_map"));
        if (background) {
            QImage picture(50, 40, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            mWindow->DrawingCanvas()->setBackdrop(picture);
        }
        mWindow->setDirty(changed);
        mWindow->setStoredGeometry(30, 40, 700, 500);
        testsupport::dialogs().answers << answer;

        QCOMPARE(mWindow->close(), closes);

        QCOMPARE(mWindow->isVisible(), !closes);
        QCOMPARE(testsupport::dialogs().questions,
                 asked ? QStringList{"Do you want to save this map before Exiting?"} : QStringList{});
        // The geometry is stored before anything is asked.
        QCOMPARE(Globals::MainLeft, int64_t(30));
        QCOMPARE(Globals::MainTop, int64_t(40));
        QCOMPARE(Globals::MainWidth, int64_t(700));
        QCOMPARE(Globals::MainHeight, int64_t(500));
        if (bound) {
            QVERIFY(QFileInfo(mWindow->MapFile).size() > 0);
            QVERIFY(!mWindow->dirty());
        }
    }
};

CVMAP_TEST(TestCloseQuestion)
#include "test_closequestion.moc"
