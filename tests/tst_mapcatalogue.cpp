// The rules of the map list and of choosing a map, without a window: which
// files list as which maps, in what order, the scale that a map's row
// gives, and which pictures are refused before they are decoded.
#include "ChineseSystem.h"
#include "GifPictures.h"
#include "maptools/MapCatalogue.h"
#include "maptools/MapListModel.h"
#include "maptools/MapScale.h"
#include "maptools/PictureCheck.h"

#include <QBuffer>
#include <QProcess>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(MapScale::Found)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(PictureCheck::Verdict)

class TestMapCatalogue : public QObject {
    Q_OBJECT

public:
    static void initMain() { runAsOnAChineseSystem(); }

private Q_SLOTS:
    void mapNames_data();
    void mapNames();
    void systemOrder_data();
    void systemOrder();
    void pictureFile_data();
    void pictureFile();
    void listModel_data();
    void listModel();
    void listModelIsReadOnly();
    void scaleAfterChoice_data();
    void scaleAfterChoice();
    void pictureCheck_data();
    void pictureCheck();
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
    // The system's order, here a Chinese system's: pinyin (a li, luo xia
    // du, wu yin lin, zhao ze zhen). How Latin names sort among Han ones
    // differs from system to system: systemOrder.
    QTest::newRow("a Chinese system's order, whatever the folder's")
        << QStringList{"沼泽镇.gif", "雾隐林.gif", "阿里.gif", "落霞渡.gif"}
        << QStringList{"阿里", "落霞渡", "雾隐林", "沼泽镇"};
    QTest::newRow("no files") << QStringList{} << QStringList{};
}

void TestMapCatalogue::mapNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QCOMPARE(MapCatalogue::mapNames(files), names);
}

void TestMapCatalogue::systemOrder_data()
{
    // The environment the list is made under, beside the one the test runs
    // in, and the order it gives.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("names");

#ifdef Q_OS_WIN
    // Windows' own sorting, in the Chinese Wine of the test runner (Qt for
    // Windows is built without ICU): Latin first.
    QTest::newRow("the system's") << QStringList{} << QStringList{"Alpha", "readme", "Zulu",
                                                                  "阿里",  "雾隐林", "沼泽镇"};
#else
    QTest::newRow("zh_CN.UTF-8: pinyin, then Latin")
        << QStringList{"LC_ALL=zh_CN.UTF-8"}
        << QStringList{"阿里", "雾隐林", "沼泽镇", "Alpha", "readme", "Zulu"};
    // Han by code point in the root collation: zhao (U+6CBC), a (U+963F), wu (U+96FE).
    QTest::newRow("en_US.UTF-8: Latin first, letter case aside")
        << QStringList{"LC_ALL=en_US.UTF-8"}
        << QStringList{"Alpha", "readme", "Zulu", "沼泽镇", "阿里", "雾隐林"};
    QTest::newRow("C.UTF-8: code points")
        << QStringList{"LC_ALL=C.UTF-8"}
        << QStringList{"Alpha", "Zulu", "readme", "沼泽镇", "阿里", "雾隐林"};
    QTest::newRow("no locale at all: code points")
        << QStringList{} << QStringList{"Alpha", "Zulu", "readme", "沼泽镇", "阿里", "雾隐林"};
    QTest::newRow("the collation's own setting decides")
        << QStringList{"LANG=en_US.UTF-8", "LC_COLLATE=zh_CN.UTF-8"}
        << QStringList{"阿里", "雾隐林", "沼泽镇", "Alpha", "readme", "Zulu"};
#endif
}

// The order of the map list is the system's text collation: the list as a
// program started under each locale makes it.
void TestMapCatalogue::systemOrder()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, names);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name.startsWith(QLatin1String("LC_")) || name.startsWith(QLatin1String("LANG")))
            env.remove(name);
    }
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(MARSHVEIL_MAPORDER),
                  {"沼泽镇.gif", "readme.txt", "雾隐林.gif", "Alpha.gif", "阿里.gif", "Zulu.png"});
    QVERIFY2(program.waitForFinished(60000), qPrintable(program.errorString()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput())
                 .remove(QLatin1Char('\r'))
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             names);
}

void TestMapCatalogue::pictureFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("a map") << "沼泽镇" << "map/沼泽镇.gif";
    // A file x.png lists as x, and choosing it tries x.gif.
    QTest::newRow("listed from another extension") << "x" << "map/x.gif";
    QTest::newRow("a quote is kept") << "it's" << "map/it's.gif";
    QTest::newRow("the empty name of a four-character file") << "" << "map/.gif";
}

void TestMapCatalogue::pictureFile()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(MapCatalogue::pictureFile(name), file);
}

void TestMapCatalogue::listModel_data()
{
    mapNames_data();
}

void TestMapCatalogue::listModel()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    MapListModel model;
    model.setFiles(files);
    // Counting the rows needs no order; reading one works it out.
    QCOMPARE(model.rowCount(), names.size());
    QVERIFY(!model.isOrdered());
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i);
        rows << model.data(index).toString();
        QCOMPARE(model.data(index, Qt::EditRole).toString(), rows.last());
        QVERIFY(model.flags(index) & Qt::ItemIsEnabled);
    }
    QCOMPARE(rows, names);
    QCOMPARE(model.isOrdered(), !names.isEmpty());
    QVERIFY(!model.data(model.index(int(names.size()))).isValid());
}

void TestMapCatalogue::listModelIsReadOnly()
{
    // The rows come from the map folder alone: a combo box's insertItem,
    // setItemText or removeItem leaves them as they are.
    MapListModel model;
    model.setFiles({"沼泽镇.gif", "阿里.gif"});
    QVERIFY(!model.insertRows(2, 1));
    QVERIFY(!model.setData(model.index(0), QStringLiteral("新图")));
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("阿里"));
    QCOMPARE(model.data(model.index(1)).toString(), QStringLiteral("沼泽镇"));
}

void TestMapCatalogue::scaleAfterChoice_data()
{
    QTest::addColumn<MapScale::Found>("found");
    QTest::addColumn<std::optional<QString>>("rowText");
    QTest::addColumn<QString>("scale");

    using Found = MapScale::Found;
    const std::optional<QString> null;
    const auto text = [](const QString &t) { return std::optional<QString>(t); };
    // The scale before the choice is "12.4" in every row.
    QTest::newRow("a row") << Found::Row << text("10") << "10";
    QTest::newRow("the row's text as it is") << Found::Row << text(" 7.50 ") << " 7.50 ";
    QTest::newRow("an empty text is stored") << Found::Row << text("") << "";
    QTest::newRow("no row: 25") << Found::NoRow << null << "25";
    QTest::newRow("query failed: the old one stays") << Found::NoAnswer << null << "12.4";
    QTest::newRow("null: the old one stays") << Found::Row << null << "12.4";
    // config.mvd could not hold these: the fields after them would garble.
    QTest::newRow("a quote: the old one stays") << Found::Row << text("1\",2") << "12.4";
    // Written without its quote, it would read back as 15: another scale.
    QTest::newRow("1\"5: the old one stays") << Found::Row << text("1\"5") << "12.4";
    QTest::newRow("a character no code page holds: the old one stays")
        << Found::Row << text(QStringLiteral("1") + QChar(0xD800)) << "12.4";
    QTest::newRow("1025 characters: the old one stays")
        << Found::Row << text(QString(1025, QLatin1Char('7'))) << "12.4";
    QTest::newRow("1024 characters, as many as the reader takes, are stored")
        << Found::Row << text(QString(1024, QLatin1Char('7'))) << QString(1024, QLatin1Char('7'));
}

void TestMapCatalogue::scaleAfterChoice()
{
    QFETCH(MapScale::Found, found);
    QFETCH(std::optional<QString>, rowText);
    QFETCH(QString, scale);
    QCOMPARE(MapScale::afterLookup(QStringLiteral("12.4"), found, rowText), scale);
}

void TestMapCatalogue::pictureCheck_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<PictureCheck::Verdict>("verdict");
    for (const GifPictures::Case &c : GifPictures::cases())
        QTest::newRow(c.name) << c.gif << c.verdict;
}

void TestMapCatalogue::pictureCheck()
{
    QFETCH(QByteArray, gif);
    QFETCH(PictureCheck::Verdict, verdict);
    QBuffer buffer(&gif);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(PictureCheck::check(buffer), verdict);
}

QTEST_APPLESS_MAIN(TestMapCatalogue)
#include "tst_mapcatalogue.moc"
