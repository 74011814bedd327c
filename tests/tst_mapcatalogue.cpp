// The rules of the map list and of choosing a map, without a window: which
// files list as which maps, in what order, the scale that a map's row
// gives, and which pictures are read.
#include "maptools/MapCatalogue.h"
#include "maptools/MapListModel.h"
#include "maptools/MapPicture.h"
#include "maptools/MapScale.h"

#include <QBuffer>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(MapScale::Found)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMapCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapNames_data();
    void mapNames();
    void pictureFile_data();
    void pictureFile();
    void listModel_data();
    void listModel();
    void listModelIsReadOnly();
    void scaleAfterChoice_data();
    void scaleAfterChoice();
    void pictures_data();
    void pictures();
};

namespace {

QByteArray le16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

// A GIF picture: a screen of `screen` with two colours, what comes before
// the frame, the frame (`frame` and its place), and its LZW data (minimum
// code size 2) as sub-blocks.
QByteArray gifPicture(QSize screen, const QByteArray &before, QRect frame, const QByteArray &data)
{
    QByteArray gif("GIF89a");
    gif += le16(screen.width()) + le16(screen.height()) + char(0x80) + char(0) + char(0);
    gif += QByteArray::fromHex("000000ffffff");
    gif += before;
    gif += char(0x2C) + le16(frame.x()) + le16(frame.y()) + le16(frame.width()) + le16(frame.height())
        + char(0);
    gif += char(2);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size()) + block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}

// LZW codes, each of its own width, packed from the lowest bit.
QByteArray packCodes(const std::vector<std::pair<int, int>> &codes)
{
    QByteArray bytes;
    quint32 bits = 0;
    int count = 0;
    for (const auto &[code, width] : codes) {
        bits |= quint32(code) << count;
        count += width;
        for (; count >= 8; count -= 8, bits >>= 8)
            bytes += char(bits & 0xFF);
    }
    if (count > 0)
        bytes += char(bits & 0xFF);
    return bytes;
}

// One pixel of colour 0: clear, 0, end.
QByteArray onePixel()
{
    return packCodes({{4, 3}, {0, 3}, {5, 3}});
}

// Data of one colour whose codes each put out the longest string built so
// far: the table fills with strings of 2 to 4091 pixels, then `repeats`
// codes put out 4091 pixels each.
QByteArray manyPixels(int repeats)
{
    std::vector<std::pair<int, int>> codes{{4, 3}, {0, 3}};
    int width = 3;
    for (int next = 6; next < 4096; ++next) {
        codes.push_back({next, width});
        if (next + 1 == (1 << width) && width < 12)
            ++width;
    }
    codes.insert(codes.end(), std::size_t(repeats), {4095, 12});
    codes.push_back({5, 12});
    return packCodes(codes);
}

// A graphic control extension: the disposal of the frame, and a
// transparent colour or none.
QByteArray graphicControl(int disposal, bool transparent)
{
    return QByteArray::fromHex("21f904") + char((disposal << 2) | (transparent ? 1 : 0))
        + QByteArray::fromHex("000000") + char(0);
}

} // namespace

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

void TestMapCatalogue::pictures_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QSize>("size"); // the picture read; no size: refused

    const QSize refused;
    const QSize big(8191, 8191);
    QTest::newRow("one pixel") << gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel()) << QSize(1, 1);
    QTest::newRow("a frame inside a larger screen")
        << gifPicture({40, 30}, graphicControl(3, true), {20, 10, 1, 1}, onePixel()) << QSize(40, 30);
    QTest::newRow("a screen of no size takes the frame and its place")
        << gifPicture({0, 0}, {}, {3, 2, 1, 1}, onePixel()) << QSize(4, 3);
    // 1 + 2 + 3 + ... + 4091 pixels of one colour.
    QTest::newRow("data for as many pixels as the frame has")
        << gifPicture({4091, 2046}, {}, {0, 0, 4091, 2046}, manyPixels(0)) << QSize(4091, 2046);

    // Pictures that would cost Qt's decoder hundreds of megabytes, or
    // seconds, for a few bytes.
    QTest::newRow("screen 8191 x 8191") << gifPicture(big, {}, {0, 0, 1, 1}, onePixel()) << refused;
    QTest::newRow("screen 8191 x 8191 with a transparent colour")
        << gifPicture(big, graphicControl(0, true), {0, 0, 1, 1}, onePixel()) << refused;
    QTest::newRow("screen 8191 x 8191 restoring what is under the frame")
        << gifPicture(big, graphicControl(3, false), {0, 0, 8191, 8191}, onePixel()) << refused;
    QTest::newRow("a screen of no size and an 8191 x 8191 frame")
        << gifPicture({0, 0}, {}, {0, 0, 8191, 8191}, onePixel()) << refused;
    QTest::newRow("a 65535 x 65535 frame on a screen of one pixel")
        << gifPicture({1, 1}, {}, {0, 0, 65535, 65535}, onePixel()) << refused;
    QTest::newRow("100 x 100, data for 16 million pixels")
        << gifPicture({100, 100}, {}, {0, 0, 100, 100}, manyPixels(4000)) << refused;
    // As Qt reads it, the first block of a graphic control extension is
    // taken whole even when it says it has no bytes: what looks like a
    // small frame right after it is skipped, and the large one behind it
    // is the picture.
    QByteArray hidden = QByteArray::fromHex("21f900") + char(44)
        + QByteArray::fromHex("2c000000000100010000") + char(2) + char(2) + onePixel() + char(0);
    hidden += QByteArray(44 - (hidden.size() - 4), char(0)) + char(0);
    QTest::newRow("an 8191 x 8191 frame behind an extension's empty first block")
        << gifPicture({0, 0}, hidden, {0, 0, 8191, 8191}, onePixel()) << refused;

    QByteArray noSignature = gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel());
    noSignature.replace(0, 6, "PIC89a");
    QTest::newRow("no GIF signature") << noSignature << refused;
    QTest::newRow("cut before the frame")
        << gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel()).left(19) << refused;
}

void TestMapCatalogue::pictures()
{
    QFETCH(QByteArray, gif);
    QFETCH(QSize, size);
    QBuffer buffer(&gif);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QImage picture = MapPicture::read(buffer);
    QCOMPARE(picture.isNull() ? QSize() : picture.size(), size);
    if (size.isValid())
        QCOMPARE(picture.format(), QImage::Format_RGB32);
}

QTEST_APPLESS_MAIN(TestMapCatalogue)
#include "tst_mapcatalogue.moc"
