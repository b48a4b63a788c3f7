/*
 * Starts the running test program again as a child process and turns its exit into pass or fail.
 * The environment carries two markers: one tells testmain which class to run, the other makes
 * rerun() in the child return false instead of starting a further process. hasPixelRatio() and
 * atPixelRatio() are the check and the matching change for one such setting.
 */
#include "rerun.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QTest>

namespace {
// Set in the rerun's environment: testmain runs only the class the first
// names, and the second marks the process as a rerun.
constexpr char classVariable[] = "CVMAP_TEST_CLASS";
constexpr char rerunVariable[] = "CVMAP_TEST_RERUN";
} // namespace

namespace testsupport {

bool isRerun()
{
    return qEnvironmentVariableIsSet(rerunVariable);
}

bool rerun(const QObject *testClass, const QProcessEnvironment &changes, QString *output)
{
    if (isRerun()) {
        *output = QStringLiteral("the environment of this rerun did not give what the test needs");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : changes.keys())
        environment.insert(name, changes.value(name));
    // Both markers go in after the changes, so the changes cannot override them.
    environment.insert(QString::fromLatin1(classVariable), QString::fromLatin1(testClass->metaObject()->className()));
    environment.insert(QString::fromLatin1(rerunVariable), QStringLiteral("1"));

    // Qt Test takes function:row as an argument: row No of closing() becomes closing:No.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *row = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(row);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {function});
    // False after five minutes, but also when the program could not be started.
    const bool finished = process.waitForFinished(300000);
    *output = QString::fromLocal8Bit(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished();
        *output += QStringLiteral("\n(did not finish)");
        return false;
    }
    // The exit code has no meaning after a crash, so the status is tested too.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool hasPixelRatio(double ratio)
{
    return qFuzzyCompare(qApp->devicePixelRatio(), ratio);
}

QProcessEnvironment atPixelRatio(double ratio)
{
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
    return changes;
}

} // namespace testsupport
