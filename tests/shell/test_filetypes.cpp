// The three file types and the dialog filters built from them.

#include "testregistry.h"

#include "shell/filetypegroup1.h"

#include <QTest>

// Pins down three file type descriptions and the dialog filter texts built from them. Each
// accessor hands out a pointer to a description; the tests read its fields, check that a repeated
// call gives the same pointer, and let filter() and joinedFilter() turn names and extensions into
// filter text.
class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAsDeclared()
    {
        const FileType *map = FileTypeGroup1::MapFileFormat();
        QVERIFY(map);
        QCOMPARE(map->name, QStringLiteral("*.cv_map"));
        QCOMPARE(map->extensions, QStringLiteral("*.cv_map"));
        // A null and an empty QString compare as equal, so either passes here.
        QCOMPARE(map->macType, QString());
        QCOMPARE(map->macCreator, QString());
        QCOMPARE(map->mimeType, QStringLiteral("application/json"));
        QCOMPARE(map->imported, false);
        QCOMPARE(map->conformsTo, QStringLiteral(", public.data"));
        // At least two dots means at least three parts, as in a.b.c; the exact text is left open.
        QVERIFY(map->identifier.count(QLatin1Char('.')) >= 2);

        const FileType *jpeg = FileTypeGroup1::Jpeg();
        QCOMPARE(jpeg->name, QStringLiteral("image/jpeg"));
        QCOMPARE(jpeg->extensions, QStringLiteral(".jfif;.jpe;.jpeg;.jpg"));
        QCOMPARE(jpeg->macType, QStringLiteral("JPEG"));
        QCOMPARE(jpeg->mimeType, QString());
        QCOMPARE(jpeg->imported, true);
        QCOMPARE(jpeg->conformsTo, QStringLiteral("public.image, public.data"));
        QCOMPARE(jpeg->identifier, QStringLiteral("public.jpeg"));

        const FileType *png = FileTypeGroup1::Png();
        QCOMPARE(png->name, QStringLiteral("image/png"));
        QCOMPARE(png->extensions, QStringLiteral(".png"));
        QCOMPARE(png->macType, QStringLiteral("PNGf"));
        QCOMPARE(png->imported, true);
        QCOMPARE(png->conformsTo, QStringLiteral("public.image, public.data"));
        QCOMPARE(png->identifier, QStringLiteral("public.png"));
    }

    void sameDescriptionAtEveryCall()
    {
        // These compare addresses, not fields, so a new object with equal contents would fail.
        QCOMPARE(FileTypeGroup1::MapFileFormat(), FileTypeGroup1::MapFileFormat());
        QCOMPARE(FileTypeGroup1::Jpeg(), FileTypeGroup1::Jpeg());
        QCOMPARE(FileTypeGroup1::Png(), FileTypeGroup1::Png());
    }

    void filters()
    {
        // This extension already carries its star and is taken over as it stands, whereas
        // .jfif;.jpe below becomes *.jfif *.jpe, with stars added and spaces in place of
        // semicolons.
        QCOMPARE(FileTypeGroup1::MapFileFormat()->filter(), QStringLiteral("*.cv_map (*.cv_map)"));
        QCOMPARE(FileTypeGroup1::Jpeg()->filter(),
                 QStringLiteral("image/jpeg (*.jfif *.jpe *.jpeg *.jpg)"));
        // The background picture dialog offers JPEG and PNG together, JPEG first.
        QCOMPARE(FileType::joinedFilter({FileTypeGroup1::Jpeg(), FileTypeGroup1::Png()}),
                 QStringLiteral("image/jpeg;image/png (*.jfif *.jpe *.jpeg *.jpg *.png)"));
    }
};

CVMAP_TEST(TestFileTypes)
#include "test_filetypes.moc"
