// Runs every registered test class of one test program.  The preferences
// folder is pointed at a temporary folder before anything else happens, so no
// test can touch the real user's preference file.

#include "testregistry.h"
#include "testsupport.h"

#include "shell/app.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace testing_registry {
std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}
} // namespace testing_registry

int main(int argc, char **argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    App app(argc, argv);
    testsupport::installTestPlatform();

    // A test run again in a process of its own (rerun.h) names its class.
    const QByteArray onlyClass = qgetenv("CVMAP_TEST_CLASS");
    int failedClasses = 0;
    for (const auto &entry : testing_registry::entries()) {
        if (!onlyClass.isEmpty() && onlyClass != entry.name)
            continue;
        auto object = entry.make();
        if (QTest::qExec(object.get(), argc, argv) != 0)
            ++failedClasses;
        testsupport::resetBetweenClasses();
    }
    std::printf("%s: %d test classes, %d failed\n", argv[0],
                int(testing_registry::entries().size()), failedClasses);
    return failedClasses == 0 ? 0 : 1;
}
