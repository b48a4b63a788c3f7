// The real message boxes as the editor shows them, built by the Qt dialogs
// and answered by the keys a user presses: a question takes Yes at Return
// (the save prompts save the map) and Cancel at Escape or when it is
// closed; a notice takes any of them as OK.

#include "testregistry.h"

#include "platform/qtdialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using Press = std::function<void(QMessageBox *)>;

Press key(Qt::Key pressed)
{
    return [pressed](QMessageBox *box) { QTest::keyClick(box, pressed); };
}

Press closing()
{
    return [](QMessageBox *box) { box->close(); };
}

} // namespace

Q_DECLARE_METATYPE(Press)

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void theQuestionOffersYesNoAndCancelUnderACautionSign()
    {
        const auto box = QtDialogs::questionBox(QStringLiteral("Do you want to save this map before Exiting?"));
        QCOMPARE(box->text(), QStringLiteral("Do you want to save this map before Exiting?"));
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QVERIFY(box->windowTitle().isEmpty());
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    }

    void theNoticeOffersOkAlone()
    {
        const auto box = QtDialogs::noticeBox(QStringLiteral("There is no background image in this Map File."));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QVERIFY(box->windowTitle().isEmpty());
    }

    // Shown (not run), answered as a user answers, and read back.
    void whatEachKeyAnswers_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("question, Return: Yes") << true << key(Qt::Key_Return) << int(QMessageBox::Yes);
        QTest::newRow("question, Enter: Yes") << true << key(Qt::Key_Enter) << int(QMessageBox::Yes);
        QTest::newRow("question, Escape: Cancel") << true << key(Qt::Key_Escape) << int(QMessageBox::Cancel);
        QTest::newRow("question, closed: Cancel") << true << closing() << int(QMessageBox::Cancel);
        QTest::newRow("notice, Return: OK") << false << key(Qt::Key_Return) << int(QMessageBox::Ok);
        QTest::newRow("notice, Escape: OK") << false << key(Qt::Key_Escape) << int(QMessageBox::Ok);
        QTest::newRow("notice, closed: OK") << false << closing() << int(QMessageBox::Ok);
    }
    void whatEachKeyAnswers()
    {
        QFETCH(bool, question);
        QFETCH(Press, press);
        QFETCH(int, answer);
        const QString text = QStringLiteral("Do you want to save this map before creating a new one?");
        const auto box = question ? QtDialogs::questionBox(text) : QtDialogs::noticeBox(text);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        press(box.get());
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), answer);
        QCOMPARE(box->clickedButton(), box->button(QMessageBox::StandardButton(answer)));
    }
};

CVMAP_TEST(TestQtDialogs)
#include "test_qtdialogs.moc"
