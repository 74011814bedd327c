// The rules of the map list and of choosing a map, without a window: which
// files list as which maps, in what order.
#include "maptools/MapCatalogue.h"

#include <QTest>

class TestMapCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapNames_data();
    void mapNames();
};

void TestMapCatalogue::mapNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("GIF files") << QStringList{"沼泽镇.gif"} << QStringList{"沼泽镇"};
    QTest::newRow("any extension") << QStringList{"readme.txt", "x.png"}
                                   << QStringList{"readme", "x"};
    QTest::newRow("four characters: an empty name") << QStringList{"abcd"} << QStringList{""};
    QTest::newRow("shorter: no entry") << QStringList{"abc", "a", ""} << QStringList{};
    QTest::newRow("only the last four characters go") << QStringList{"a.b.gif"}
                                                       << QStringList{"a.b"};
    // Pinyin order: a li, wu yin lin, zhao ze zhen; Latin letters after Han.
    QTest::newRow("pinyin order, whatever the folder's")
        << QStringList{"沼泽镇.gif", "readme.txt", "雾隐林.gif", "阿里.gif"}
        << QStringList{"阿里", "雾隐林", "沼泽镇", "readme"};
    QTest::newRow("no files") << QStringList{} << QStringList{};
}

void TestMapCatalogue::mapNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QCOMPARE(MapCatalogue::mapNames(files), names);
}

QTEST_APPLESS_MAIN(TestMapCatalogue)
#include "tst_mapcatalogue.moc"
