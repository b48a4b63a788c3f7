#pragma once
// Runs the current test again in a new process of the same test program,
// with some of the environment changed: for what a process takes only when
// it starts, such as the screens' pixel density (QT_SCALE_FACTOR) or the
// user's locale.  Only the test class, the function and its data row that
// are running now run there.

#include <QProcessEnvironment>
#include <QString>

class QObject;

namespace testsupport {

// Whether this process is such a run.
bool isRerun();

// Runs the current function and data row of testClass again with changes
// laid over this process's environment.  True when it passed; output gets
// what it printed.  A rerun runs nothing again: when its changes did not
// take, running it once more would not help.
bool rerun(const QObject *testClass, const QProcessEnvironment &changes, QString *output);

// Whether this process's screens have that device pixel ratio, and the
// changes that give them it.
bool hasPixelRatio(double ratio);
QProcessEnvironment atPixelRatio(double ratio);

} // namespace testsupport

// Runs the current test again with changes; fails with its output when it
// fails.
#define VERIFY_RERUN(changes)                                                                                \
    do {                                                                                                     \
        QString rerunOutput;                                                                                 \
        QVERIFY2(testsupport::rerun(this, changes, &rerunOutput), qPrintable(rerunOutput));                  \
    } while (false)
