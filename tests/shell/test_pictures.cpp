// The built-in pictures: all ten present, loaded once, a failed load retried.

#include "testregistry.h"

#include "shell/pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the ten built-in pictures and the cache behind their accessors. An accessor loads its
// picture from the resource folder on first use and then returns the cached one, and loadCount()
// tells the tests whether a call went to the folder. Folder and cache are shared by the process,
// so cleanup restores the folder first and then empties the cache, which drops what was loaded
// from elsewhere.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Pictures::setResourceFolder(QStringLiteral(":/pictures"));
        Pictures::clearCacheForTesting();
    }

    void allTenArePresentWithTransparency()
    {
        // The order matters further down, where places 7 to 9 are taken as the three icons.
        const QImage *all[] = {&Pictures::Cone_Top(), &Pictures::Cone_Top_Green(),
                               &Pictures::Cone_Pointer_Orange(), &Pictures::Cone_Pointer_Green(),
                               &Pictures::direction_arrow(), &Pictures::direction_left_arrow(),
                               &Pictures::direction_right_arrow(), &Pictures::direction_icon(),
                               &Pictures::direction_left_icon(), &Pictures::direction_right_icon()};
        for (const QImage *picture : all) {
            QVERIFY(!picture->isNull());
            QVERIFY(picture->hasAlphaChannel());
            QVERIFY(picture->width() >= 16 && picture->width() <= 64);
            QVERIFY(picture->height() >= 16 && picture->height() <= 64);
        }
        // The icons fit the 49 x 32 tool buttons.
        for (const QImage *icon : {all[7], all[8], all[9]})
            QVERIFY(icon->width() <= 49 && icon->height() <= 32);
    }

    void loadedOnceThenCached()
    {
        Pictures::clearCacheForTesting();
        const int before = Pictures::loadCount();
        const QImage &first = Pictures::Cone_Top();
        const QImage &second = Pictures::Cone_Top();
        QCOMPARE(&first, &second);
        QCOMPARE(Pictures::loadCount(), before + 1);
    }

    void aFailedLoadIsRetriedUntilItSucceeds()
    {
        QTemporaryDir folder;
        // A picture cached by an earlier test would be returned without a look into the empty
        // folder, and neither call below would fail.
        Pictures::clearCacheForTesting();
        Pictures::setResourceFolder(folder.path());
        const int before = Pictures::loadCount();
        QVERIFY(Pictures::direction_icon().isNull());
        QVERIFY(Pictures::direction_icon().isNull());
        // A failed load counts too, so two calls add two. Once the file is there, one load
        // succeeds and the next call takes the cached picture, which makes three.
        QCOMPARE(Pictures::loadCount(), before + 2);

        // The accessor looks for its own name with .png in the folder, so the copy must keep that
        // name.
        QVERIFY(QFile::copy(QStringLiteral(":/pictures/direction_icon.png"),
                            folder.filePath(QStringLiteral("direction_icon.png"))));
        QVERIFY(!Pictures::direction_icon().isNull());
        QVERIFY(!Pictures::direction_icon().isNull());
        QCOMPARE(Pictures::loadCount(), before + 3);
    }
};

CVMAP_TEST(TestPictures)
#include "test_pictures.moc"
