// Numbers in the map file and the preference file read and write alike
// whatever the user's number format: a map opened and saved again under a
// locale whose decimal point is a comma, or two bytes long, holds the same
// objects and the same bytes as under C.

#include "rerun.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <langinfo.h>

namespace {

// Whether the C library has the locale.
bool hasLocale(const QByteArray &name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name.constData(), locale_t(0));
    if (locale)
        freelocale(locale);
    return locale != locale_t(0);
}

QByteArray decimalPointOf(const QByteArray &name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name.constData(), locale_t(0));
    if (!locale)
        return {};
    const QByteArray point(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return point;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Expected {
    double rotation;
    double diffAngle;
};

// The fixture's numbers, as C reads them.
const Expected fractions[] = {
    {0.3, 123456.789},
    {1.5, -0.001},
    {2.9, 6.02e+23},
    {-4.75, 1e-07},
};

// A preference file of every kind of value it holds.
const char prefsText[] =
    "{\"MainWidth\":900,\"MainHeight\":600,\"MainTop\":40,\"MainLeft\":-30,"
    "\"CaptionWidth\":230,\"CaptionHeight\":64,\"CaptionTop\":11,\"CaptionLeft\":12,"
    "\"GridWidth\":250,\"GridHeight\":292,\"GridTop\":21,\"GridLeft\":22,"
    "\"RotateWidth\":260,\"RotateHeight\":72,\"RotateTop\":31,\"RotateLeft\":32,"
    "\"SizeWidth\":270,\"SizeHeight\":181,\"SizeTop\":41,\"SizeLeft\":-9223372036854775807,"
    "\"showCaptionOnOpen\":true,\"showGridOnOpen\":false,\"showRotateOnOpen\":true,"
    "\"showSizeOnOpen\":false}";

} // namespace

class TestLocaleNumbers : public QObject
{
    Q_OBJECT

    // Opens a copy of the fixture at mapCopy and saves it again, and reads
    // the preference file and saves it again into prefsCopy.
    void openAndSaveAgain(const QString &mapCopy, const QString &prefsCopy)
    {
        QVERIFY(QFile::copy(QStringLiteral(CVMAP_FIXTURES "/fractions.cv_map"), mapCopy));
        QVERIFY(QFile::setPermissions(mapCopy, QFile::ReadOwner | QFile::WriteOwner));
        MainWindow *window = testsupport::freshMainWindow();
        testsupport::dialogs().openResults << mapCopy;
        testsupport::choose("FileOpen");
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        const auto &objects = window->DrawingCanvas()->mCanvasObjects;
        QCOMPARE(objects.size(), std::size(fractions));
        for (size_t i = 0; i < objects.size(); ++i) {
            QCOMPARE(objects[i]->rotation, fractions[i].rotation);
            QCOMPARE(objects[i]->diffAngle, fractions[i].diffAngle);
        }
        window->setDirty(true);
        testsupport::choose("FileSave");
        QVERIFY(testsupport::dialogs().notices.isEmpty());

        Globals::ConfirmPrefFolder();
        QFile prefs(Globals::prefsFilePath());
        QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prefs.write(prefsText);
        prefs.close();
        Globals::ReadPrefs();
        QCOMPARE(Globals::wSizeLeft, -INT64_C(9223372036854775807));
        Globals::SavePrefs();
        QVERIFY(QFile::copy(Globals::prefsFilePath(), prefsCopy));
    }

private slots:
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void sameNumbersInEveryLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("decimalPoint");
        QTest::newRow("German, a comma") << QByteArray("de_DE.UTF-8") << QByteArray("de_DE") << QStringLiteral(",");
        QTest::newRow("Pashto, a point of two bytes")
            << QByteArray("ps_AF.UTF-8") << QByteArray("ps_AF") << QStringLiteral("\u066b");
    }
    void sameNumbersInEveryLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, language);
        QFETCH(QString, decimalPoint);
        if (testsupport::isRerun()) {
            // The user's locale is in force, numbers and all, as the C
            // library gives it.
            QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), locale);
            QCOMPARE(QString::fromUtf8(decimalPointOf(locale)), decimalPoint);
            openAndSaveAgain(qEnvironmentVariable("CVMAP_MAP_COPY"), qEnvironmentVariable("CVMAP_PREFS_COPY"));
            return;
        }

        QTemporaryDir folder;
        openAndSaveAgain(folder.filePath(QStringLiteral("c.cv_map")), folder.filePath(QStringLiteral("c.json")));
        if (QTest::currentTestFailed())
            return;

        QProcessEnvironment changes;
        changes.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        changes.insert(QStringLiteral("CVMAP_MAP_COPY"), folder.filePath(QStringLiteral("locale.cv_map")));
        changes.insert(QStringLiteral("CVMAP_PREFS_COPY"), folder.filePath(QStringLiteral("locale.json")));
        if (!hasLocale(locale)) {
            // Made from the C library's own locale sources, for the rerun
            // alone.
            const QString generated = folder.filePath(QStringLiteral("locales"));
            QVERIFY(QDir().mkpath(generated));
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QString::fromLatin1(language), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), generated + QLatin1Char('/') + QString::fromLatin1(locale)});
            QVERIFY2(QFileInfo(generated + QLatin1Char('/') + QString::fromLatin1(locale)).isDir(),
                     "localedef made no locale; the locales package holds its sources");
            changes.insert(QStringLiteral("LOCPATH"), generated);
        }
        VERIFY_RERUN(changes);
        QCOMPARE(contentOf(folder.filePath(QStringLiteral("locale.cv_map"))),
                 contentOf(folder.filePath(QStringLiteral("c.cv_map"))));
        QCOMPARE(contentOf(folder.filePath(QStringLiteral("locale.json"))),
                 contentOf(folder.filePath(QStringLiteral("c.json"))));
    }
};

CVMAP_TEST(TestLocaleNumbers)
#include "test_localenumbers.moc"
