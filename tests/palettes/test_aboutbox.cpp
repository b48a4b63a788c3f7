// The About box: its title, the version line, OK as the default button,
// and a fresh box each time it is shown.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "palettes/wabout.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Each test gets its box from wAbout::instance(), which hands it over already shown: the Escape
// test finds it visible without a call to show it.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::freshMainWindow();
    }

    void showsTheVersionOnOneBoldLine()
    {
        wAbout *box = wAbout::instance();
        QCOMPARE(box->windowTitle(), QStringLiteral("About DU-Vid Edov"));
        QCOMPARE(box->size(), QSize(404, 184));
        const QString text = box->Label1()->text();
        QCOMPARE(text, QStringLiteral("Corvatel Map Tool Version 1.1.0"));
        QVERIFY(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
        QVERIFY(box->Label1()->font().bold());
        QCOMPARE(box->Label1()->font().pointSize(), 14);
        QCOMPARE(box->Label1()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Shown on one line, not wrapped or cut.
        QVERIFY(box->Label1()->fontMetrics().horizontalAdvance(text) <= box->Label1()->contentsRect().width());
        // Splitting keeps empty parts, so the blank third line counts towards the four. QCOMPARE
        // leaves the test on a mismatch, which keeps at(2) within the list.
        QCOMPARE(box->Label2()->text().split(QLatin1Char('\n')).size(), 4);
        QVERIFY(box->Label2()->text().contains(QStringLiteral("Halvorix Software")));
        QVERIFY(box->Label2()->text().split(QLatin1Char('\n')).at(2).isEmpty());
        QVERIFY(box->PushButton1()->isDefault());
        QCOMPARE(box->PushButton1()->text(), QStringLiteral("OK"));
        box->close();
    }

    void returnClosesTheBox()
    {
        bool closedByReturn = false;
        // Set before runModal, since the hook runs while the box is up. Visibility is read inside
        // it, right after the key, and the flag starts false, so a hook that did not run fails the
        // test too.
        testsupport::dialogs().onModal = [&](QWidget *window) {
            QTest::keyClick(window, Qt::Key_Return);
            closedByReturn = !window->isVisible();
        };
        Dialogs::current().runModal(wAbout::instance());
        QVERIFY(closedByReturn);
    }

    void okClosesAndEscapeDoesNot()
    {
        wAbout *box = wAbout::instance();
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->isVisible());
        box->PushButton1()->click();
        QVERIFY(!box->isVisible());
    }

    void eachShowingIsAFreshBox()
    {
        // A QPointer turns null when its object is deleted, so the comparison below holds even if
        // the second box is allocated at the address of the first.
        QPointer<wAbout> first = wAbout::instance();
        QCOMPARE(wAbout::instance(), first.data());
        first->close();
        wAbout *second = wAbout::instance();
        QVERIFY(second != first.data());
        QCOMPARE(second->Label1()->text(), QStringLiteral("Corvatel Map Tool Version 1.1.0"));
        second->close();
    }
};

CVMAP_TEST(TestAboutBox)
#include "test_aboutbox.moc"
