// File > Open of a map file that opens though part of it cannot be read:
// the objects before a bad one stay, a background cut short shows black
// where it ends, and one notice says how many objects were read, that the
// picture is incomplete, and what saving will write.  A map that has
// nothing to lose opens without a word.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/base64.h"
#include "mapfile/bmpwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// JSON text written with apostrophes for its quotes.
QByteArray quoted(QByteArray text)
{
    return text.replace('\'', '"');
}

// An element of the object list at that position, of that type.
QByteArray element(int position, const char *type = "cone", const char *rotation = "0")
{
    return quoted(QStringLiteral("{'pylon%1':%1,'caption':'c%1','diffAngle':0,'left':%1,'top':5,'type':'%2',"
                                 "'rotation':%3}")
                      .arg(position)
                      .arg(QLatin1String(type), QLatin1String(rotation))
                      .toUtf8());
}

// The object list's text as the map file holds it: a JSON string.
QByteArray listMember(const QByteArray &list)
{
    QByteArray escaped;
    for (const char c : list) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '"' + escaped + '"';
}

QByteArray listOf(std::initializer_list<QByteArray> elements)
{
    return listMember('[' + QList<QByteArray>(elements).join(',') + ']');
}

// 40 x 30, a colour of its own in every pixel.
QImage background()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(200, 100 + y, 50 + x));
    return picture;
}

// A map file with that object list member (raw JSON, none when empty) and
// the background's BMP bytes.
QByteArray mapFile(const QByteArray &objects, const QByteArray &bmp)
{
    QByteArray text = "{";
    if (!objects.isEmpty())
        text += "\"objects\":" + objects + ',';
    return text + "\"background\":\"" + QByteArray::fromStdString(Base64::encode(bmp, "\\r\\n")) + "\"}\n";
}

} // namespace

class TestPartlyReadMaps : public QObject
{
    Q_OBJECT

private slots:
    void tellsWhatCouldNotBeRead_data()
    {
        QTest::addColumn<QByteArray>("objects");
        QTest::addColumn<int>("rowsHeld"); // of the background's 30, from the bottom
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("notice"); // empty: none
        const QString lostObjects =
            QStringLiteral("The Map File was opened, but %1. Saving will write the map without the objects that could "
                           "not be read.");
        const QString none = lostObjects.arg(QStringLiteral("none of its objects could be read"));
        const QByteArray all = listOf({element(0), element(1, "marker"), element(2, "directional_left")});
        const QByteArray unknownThird = listOf({element(0), element(1), element(2, "barrel"), element(3), element(4)});

        QTest::newRow("all read") << all << 30 << 3 << QString();
        QTest::newRow("no objects, as written") << listMember("{}") << 30 << 0 << QString();
        QTest::newRow("an empty list") << listMember("[]") << 30 << 0 << QString();
        QTest::newRow("no list") << QByteArray() << 30 << 0 << QString();
        QTest::newRow("the third of five of a type none of the seven")
            << unknownThird << 30 << 2 << lostObjects.arg(QStringLiteral("only 2 of its objects could be read"));
        QTest::newRow("the second no object") << listOf({element(0), "[]", element(2)}) << 30 << 1
                                              << lostObjects.arg(QStringLiteral("only 1 of its objects could be read"));
        QTest::newRow("the first without its caption")
            << listOf({quoted("{'pylon0':0,'diffAngle':0,'left':0,'top':0,'rotation':0}"), element(1)}) << 30 << 0
            << none;
        QTest::newRow("a rotation beyond any number") << listOf({element(0), element(1, "cone", "1e400")}) << 30 << 0
                                                      << none;
        QTest::newRow("a caption with a lone surrogate")
            << listOf({element(0), quoted("{'pylon1':1,'caption':'\\ud800','diffAngle':0,'left':0,'top':0}")}) << 30
            << 0 << none;
        QTest::newRow("list text no JSON") << listMember("[{\"pylon0\":") << 30 << 0 << none;
        QTest::newRow("list text no list") << listMember("17") << 30 << 0 << none;
        QTest::newRow("list no text") << QByteArray("[]") << 30 << 0 << none;

        QTest::newRow("the background cut short")
            << all << 12 << 3
            << QStringLiteral("The Map File was opened, but its background picture is incomplete: the missing part "
                              "shows black. Saving will write the map with the missing part black.");
        QTest::newRow("the background cut short, and objects lost")
            << unknownThird << 12 << 2
            << QStringLiteral("The Map File was opened, but only 2 of its objects could be read, and its background "
                              "picture is incomplete: the missing part shows black. Saving will write the map without "
                              "the objects that could not be read, and with the missing part black.");
    }
    void tellsWhatCouldNotBeRead()
    {
        QFETCH(QByteArray, objects);
        QFETCH(int, rowsHeld);
        QFETCH(int, read);
        QFETCH(QString, notice);
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        MainWindow *window = testsupport::freshMainWindow();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("course.cv_map"));
        // The editor's BMP of the background: 24-bit rows of 120 bytes, the
        // bottom one first.
        const QImage picture = background();
        const QByteArray bmp = BmpWriter::encode(picture);
        QCOMPARE(bmp.size(), 54 + 30 * 120);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mapFile(objects, bmp.left(54 + rowsHeld * 120)));
        }
        testsupport::dialogs().openResults << path;

        testsupport::choose("FileOpen");

        QCOMPARE(testsupport::dialogs().notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        const ObjectContainerCanvas *canvas = window->DrawingCanvas();
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(read));
        for (int i = 0; i < read; ++i)
            QCOMPARE(canvas->mCanvasObjects[size_t(i)]->Caption, QStringLiteral("c%1").arg(i));
        const QImage &shown = canvas->Backdrop();
        QCOMPARE(shown.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(shown.pixel(x, y), y >= picture.height() - rowsHeld ? picture.pixel(x, y) : qRgb(0, 0, 0));
        // Opened as any map: bound to its file, unchanged.
        QCOMPARE(window->MapFile, path);
        QVERIFY(!window->dirty());
    }
};

CVMAP_TEST(TestPartlyReadMaps)
#include "test_partlyreadmaps.moc"
