// Writes the Jet 4.0 fixture files that tests/jet/agreement.py reads through
// every Jet reader it has:
//
//   jetfixtures FOLDER [NAME...]
//
// writes FOLDER/NAME.mdb for every fixture (or the named ones), beside it
// NAME.expected.json, the tables it holds in the JSON form of
// tests/jet/README.md, and FOLDER/fixtures.json, which lists each file with
// its database password.
#include "Fixtures.h"
#include "JetWriter.h"

#include "store/DatabaseKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using JetWriter::Column;
using JetWriter::ColumnType;
using JetWriter::Row;
using JetWriter::Table;
using JetWriter::Value;

// `length` characters of Chinese text with a little ASCII, different for
// every `seed`.
QString longText(int length, int seed)
{
    // longText starts with "第N题：", then appends pool characters stepping seven places at a time
    // from seed, wrapping at the pool's end. truncate cuts the prefix too, so a length of 0 gives
    // an empty text.
    static const QString pool = QStringLiteral(
        "长安城东市西市之间有一条大街，街上行人如织。问：科举考试第一场考什么？答：经义与诗赋。"
        "Marshveil 2.0 地图坐标(123,456)；星石成本计算器。龍鳳呈祥，风调雨顺，国泰民安。");
    QString text = QStringLiteral("第%1题：").arg(seed);
    for (int i = 0; text.size() < length; ++i)
        text += pool[(i * 7 + seed) % pool.size()];
    text.truncate(length);
    return text;
}

// The basis of several fixtures: chat rows mixing Chinese, ASCII and full-width punctuation, and
// scales given as text, including a decimal one.
FixtureData chineseTables()
{
    FixtureData data;
    data.chat = {
        {QStringLiteral("微笑"), QStringLiteral("/wx"), QStringLiteral("wx")},
        {QStringLiteral("大笑"), QStringLiteral("/dx"), QStringLiteral("dx")},
        {QStringLiteral("抱拳"), QStringLiteral("#抱拳"), QStringLiteral("bq")},
        {QStringLiteral("再见，朋友们！"), QStringLiteral("/zj"), QStringLiteral("zjpym")},
        {QStringLiteral("Hello 你好"), QStringLiteral("/hello"), QStringLiteral("hellonh")},
    };
    data.exam = {
        {QStringLiteral("长安城有几个城门？"), QStringLiteral("十二个"), QStringLiteral("cacyjgcm")},
        {QStringLiteral("“床前明月光”的下一句是什么？"), QStringLiteral("疑是地上霜"), QStringLiteral("cqmygdxyjssm")},
        {QStringLiteral("100%的把握叫什么？"), QStringLiteral("十拿九稳"), QStringLiteral("100dbwjsm")},
    };
    data.mapEmendation = {
        {QStringLiteral("长安城"), QStringLiteral("25")},
        {QStringLiteral("洛阳"), QStringLiteral("12.4")},
        {QStringLiteral("东海湾"), QStringLiteral("30")},
    };
    return data;
}

// Texts of every kind of Unicode compression: compressible, uncompressible
// (a character whose low byte is 00: 一 U+4E00, Ā U+0100, 𠀀 U+20000 as
// D840 DC00), and mixed runs that switch between one and two bytes.
QStringList compressionTexts()
{
    return {QStringLiteral("plain ASCII, compressible"), QStringLiteral("一"), QStringLiteral("一二三"),
            QStringLiteral("第一章 ABC"), QStringLiteral("abc一"), QStringLiteral("Āb"),
            QStringLiteral("中文ABC中文"), QStringLiteral("中A文"), QStringLiteral("中AB"),
            QStringLiteral("AB中CD中EFG"), QStringLiteral("é à ü ñ"), QStringLiteral("A"),
            QStringLiteral("AB"), QStringLiteral("ABC")};
}

// Memos of every length: in the row, one long-value row, chained pages, and
// one longer than mdbtools reads (16 KiB).
FixtureData memoExams(bool fitsPage)
{
    FixtureData data;
    // Each list suits its layout: the fitting lengths go from empty to 1200, while the others
    // reach 10000 characters. At two bytes a character that is 20,000 bytes, over mdbtools'
    // 16,384.
    const std::vector<int> lengths = fitsPage ? std::vector<int>{0, 5, 100, 129, 900, 1200}
                                              : std::vector<int>{5, 100, 1500, 3000, 6000, 10000};
    // Each row has a question of `length` characters seeded by length, an answer a third as long
    // (10000 gives 3333) seeded by length + 1, and "py" plus the length.
    for (int length : lengths)
        data.exam.push_back({longText(length, length), longText(length / 3, length + 1),
                             QStringLiteral("py%1").arg(length)});
    // ASCII: compressed up to 1024 characters, not beyond.
    for (int length : {600, 1024, 1025, 1800})
        data.exam.push_back({QString(length, QLatin1Char('a' + length % 26)), QStringLiteral("ascii"),
                             QStringLiteral("a%1").arg(length)});
    return data;
}

std::vector<Table> allTypes()
{
    // One column of each ColumnType, named so that a failing reader's output shows which type it
    // was.
    const std::vector<Column> columns{
        {QStringLiteral("Flag"), ColumnType::Boolean},   {QStringLiteral("Small"), ColumnType::Byte},
        {QStringLiteral("Short"), ColumnType::Integer},  {QStringLiteral("Whole"), ColumnType::Long},
        {QStringLiteral("Money"), ColumnType::Currency}, {QStringLiteral("Real"), ColumnType::Single},
        {QStringLiteral("Wide"), ColumnType::Double},    {QStringLiteral("When"), ColumnType::DateTime},
        {QStringLiteral("Name"), ColumnType::Text, 50},  {QStringLiteral("Note"), ColumnType::Memo},
    };
    // Dates go through JetWriter::oleDate, so the expected JSON starts from the same double that
    // is written.
    auto date = [](int y, int m, int d, int h = 0, int min = 0, int s = 0) {
        return JetWriter::oleDate(QDate(y, m, d), QTime(h, min, s));
    };
    // Held as double, the float's largest value stays exact when it is passed on as a double
    // value.
    const double floatMax = std::numeric_limits<float>::max();
    // Row one holds each type's minimum and row two its maximum. Later rows carry a currency of
    // -123400 ten-thousandths (-12.34) and -5 (-0.0005), matching their Name texts, and dates on
    // both sides of day 0.
    const std::vector<Row> rows{
        {{true, qint64(0), qint64(-32768), qint64(std::numeric_limits<qint32>::min()),
          std::numeric_limits<qint64>::min(), -floatMax, -std::numeric_limits<double>::max(),
          date(100, 1, 1), QStringLiteral("最小"), QStringLiteral("min")}},
        {{false, qint64(255), qint64(32767), qint64(std::numeric_limits<qint32>::max()),
          std::numeric_limits<qint64>::max(), floatMax, std::numeric_limits<double>::max(),
          date(9999, 12, 31, 23, 59, 59), QStringLiteral("最大"), QStringLiteral("max")}},
        {{true, qint64(1), qint64(-1), qint64(-1), qint64(-123400), 0.1, 0.1, date(1800, 6, 15, 13, 45, 30),
          QStringLiteral("-12.34; a date and time before 1899-12-30"), QString()}},
        {{false, qint64(128), qint64(0), qint64(0), qint64(-5), -0.0, 1.0 / 3,
          date(1899, 12, 29, 6, 0, 0), QStringLiteral("-0.0005; the day before day 0, at 06:00"), {}}},
        {{true, qint64(7), qint64(1000), qint64(100000), qint64(1), std::numeric_limits<float>::min(),
          std::numeric_limits<double>::min(), date(1899, 12, 30), QStringLiteral("day 0"), QStringLiteral("x")}},
        {{true, qint64(42), qint64(-2), qint64(2024), qint64(10000), 1.5, -2.5e-300, date(2024, 2, 29, 23, 59, 59),
          QStringLiteral("a leap day"), QStringLiteral("y")}},
        {{false, qint64(9), qint64(9), qint64(9), qint64(9999), 16777216.0, 9007199254740993.0,
          date(1900, 1, 1, 12, 0, 1), QStringLiteral("1900-01-01 12:00:01"), QString()}},
        // Everything null; a boolean is never null and reads as false.
        {{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
    };
    // Empty has the same columns and no rows, so readers are also compared on a table with none.
    return {{QStringLiteral("Types"), columns, rows}, {QStringLiteral("Empty"), columns, {}}};
}

// Deleted rows first and last on a page, and pages of deleted rows only.
std::vector<Table> deletedPages()
{
    // A row is deleted unless i % 3 == 1 and it lies outside 200 to 299. Rows 0 and 2 are deleted,
    // 1 is kept, and 202 is deleted inside the range. That leaves 67 rows kept below 200 and 33
    // from 300 on: 100 of the 400.
    Table table{QStringLiteral("Deleted"),
                {{QStringLiteral("Number"), ColumnType::Long}, {QStringLiteral("Text"), ColumnType::Text}},
                {}};
    for (int i = 0; i < 400; ++i) {
        const bool deleted = i % 3 != 1 || (i >= 200 && i < 300);
        table.rows.push_back({{qint64(i), longText(80, i)}, deleted});
    }
    return {table};
}

// About 1 KiB a row, four rows a page: 2400 rows on 600 pages. The smaller
// tables come after it, beyond page 512.
FixtureData manyPages()
{
    // Keeps chineseTables' exams and emendations and replaces the chat with 2400 rows of two
    // 250-character texts. Mostly Chinese at two bytes a character, that comes to about 1000 bytes
    // a row.
    FixtureData data = chineseTables();
    data.chat.clear();
    for (int i = 0; i < 2400; ++i)
        data.chat.push_back({longText(250, i), longText(250, i + 7), QStringLiteral("row%1").arg(i)});
    return data;
}

// One output file: name is the file's stem and what the command line selects by, tables are
// written as given, and options (password included) go to JetWriter.
struct Fixture {
    const char *name;
    std::vector<Table> tables;
    JetWriter::Options options;
};

// The three tables, as writeJetFixtureDatabase() writes them.
Fixture threeTables(const char *name, const FixtureData &data, const JetFixtureOptions &options = {})
{
    // fixtures() builds every fixture before main writes one, so exiting here leaves no new .mdb
    // or JSON file.
    Fixture fixture{name, {}, jetFixtureWriterOptions(options)};
    if (!jetFixtureTables(data, options, fixture.tables)) {
        std::fprintf(stderr, "jetfixtures: %s: a value does not fit its column\n", name);
        std::exit(1);
    }
    return fixture;
}

std::vector<Fixture> fixtures()
{
    // Memo fixtures use memoExams' rows with the answer column as Memo in the given layout.
    auto memos = [](const char *name, bool fitsPage, JetWriter::MemoLayout layout) {
        JetFixtureOptions options;
        options.answerType = ColumnType::Memo;
        options.memoLayout = layout;
        return threeTables(name, memoExams(fitsPage), options);
    };
    // A null password; the manifest then records that password for this file.
    JetFixtureOptions noPassword;
    noPassword.password = QString();
    // Emendation scales stored as Double and answers as Memo, in the same three tables.
    JetFixtureOptions numbers;
    numbers.emendationType = ColumnType::Double;
    numbers.answerType = ColumnType::Memo;
    JetFixtureOptions deleted;
    deleted.deletedRows = true;
    JetFixtureOptions uncompressed;
    uncompressed.compressText = false;
    // Each compression text becomes a chat row whose second column is the text twice. A single
    // exam row joins them all with "|", so that every kind of run appears inside one value.
    FixtureData texts;
    for (const QString &text : compressionTexts())
        texts.chat.push_back({text, text + text, QStringLiteral("c")});
    texts.exam.push_back({compressionTexts().join(QLatin1Char('|')), QStringLiteral("一"), QStringLiteral("y")});
    // Rows that tell an empty string (QString()) apart from a null (std::nullopt), column by
    // column.
    FixtureData empty;
    empty.chat = {{QString(), QString(), QString()}, {std::nullopt, std::nullopt, std::nullopt},
                  {QStringLiteral("空"), QString(), std::nullopt}, {std::nullopt, QStringLiteral("null")}};
    empty.exam = {{QString(), QString(), QString()}, {std::nullopt, std::nullopt, std::nullopt}};
    empty.mapEmendation = {{QStringLiteral("无值"), std::nullopt}, {QStringLiteral("空"), QString()}};
    // Characters outside the BMP, each two UTF-16 units, at the start, middle and end of values.
    // The long question is 8 + 2000 + 2 units, with a surrogate pair at both ends.
    FixtureData astral;
    astral.chat = {{QStringLiteral("𠀀𠀁"), QStringLiteral("😀"), QStringLiteral("abc𝄞def")},
                   {QStringLiteral("𝄞𝄞𝄞 music"), QStringLiteral("𐀀"), QStringLiteral("ab😀")}};
    astral.exam = {{QStringLiteral("𠮷野家在哪里？") + longText(2000, 3) + QStringLiteral("😀"),
                    QStringLiteral("𠮷"), QStringLiteral("jyj")}};
    // This order is the order of fixtures.json; names given on the command line only pick from
    // this list.
    return {
        threeTables("tables-password", chineseTables()),
        threeTables("no-password", chineseTables(), noPassword),
        threeTables("emendation-number", chineseTables(), numbers),
        memos("memo-by-length", false, JetWriter::MemoLayout::ByLength),
        memos("memo-in-row", true, JetWriter::MemoLayout::InRow),
        memos("memo-long-value-row", true, JetWriter::MemoLayout::LongValueRow),
        memos("memo-chained", false, JetWriter::MemoLayout::Chained),
        threeTables("compression", texts),
        threeTables("uncompressed", texts, uncompressed),
        threeTables("deleted-rows", chineseTables(), deleted),
        {"deleted-pages", deletedPages(), {}},
        threeTables("nulls-and-empty", empty),
        threeTables("outside-bmp", astral),
        threeTables("many-pages", manyPages()),
        {"all-types", allTypes(), {}},
    };
}

// The tables as every reader should give them (tests/jet/README.md):
// deleted rows left out, dates as mdb-reader turns an OLE date into a
// JavaScript Date, currency with four decimals.
QJsonValue expected(ColumnType type, const Value &value)
{
    // A boolean is never null: a missing or null value reads as false, and only a held true gives
    // true.
    if (type == ColumnType::Boolean)
        return std::holds_alternative<bool>(value) && std::get<bool>(value);
    if (std::holds_alternative<std::monostate>(value))
        return QJsonValue::Null;
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    // A number may be given as qint64 or as double; real falls back to the integer when no double
    // is held.
    const qint64 whole = std::holds_alternative<qint64>(value) ? std::get<qint64>(value) : 0;
    const double real = std::holds_alternative<double>(value) ? std::get<double>(value) : double(whole);
    switch (type) {
    case ColumnType::Currency: {
        // Renders as jetdump does: -123400 gives "-12.3400", and the most negative qint64 still
        // gets its magnitude through quint64.
        const quint64 size = whole < 0 ? 0 - quint64(whole) : quint64(whole);
        return QStringLiteral("%1%2.%3").arg(whole < 0 ? QStringLiteral("-") : QString())
            .arg(size / 10000).arg(size % 10000, 4, 10, QLatin1Char('0'));
    }
    // Rounded through float, as a Single column stores it: 0.1 is expected as the double
    // 0.100000001490116119384765625.
    case ColumnType::Single: return double(float(real));
    case ColumnType::Double: return real;
    case ColumnType::DateTime: {
        // The same conversion as jetdump's: a real of 0 gives -2,209,161,600,000 ms, which is
        // 1899-12-30T00:00:00.000Z.
        const double ms = std::floor((real - 25569) * 86400 * 1000 + 0.5); // Math.round
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC).toString(Qt::ISODateWithMs);
    }
    // Byte, Integer and Long give the whole number; text and nulls have already returned above.
    default: return whole;
    }
}

// Takes the tables by value because it sorts them by name, as jetdump does. Column type names are
// indexed by int(column.type), so this list follows the order of ColumnType's enumerators.
QByteArray expectedJson(std::vector<Table> tables)
{
    static const char *const names[] = {"boolean", "byte", "integer", "long", "currency",
                                        "single", "double", "datetime", "text", "memo"};
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.name < b.name; });
    QJsonArray list;
    for (const Table &table : tables) {
        QJsonArray columns, rows;
        for (const Column &column : table.columns)
            columns.append(QJsonObject{{QStringLiteral("name"), column.name},
                                       {QStringLiteral("type"), QLatin1String(names[int(column.type)])}});
        // Deleted rows are written to the file but never expected from a reader.
        for (const Row &row : table.rows) {
            if (row.deleted)
                continue;
            QJsonArray values;
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                values.append(expected(table.columns[i].type, row.values[i]));
            rows.append(values);
        }
        list.append(QJsonObject{{QStringLiteral("name"), table.name}, {QStringLiteral("columns"), columns},
                                {QStringLiteral("rows"), rows}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("tables"), list}}).toJson(QJsonDocument::Compact);
}

// QSaveFile replaces the file only on commit, so a failed write leaves any earlier file at path in
// place.
bool save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "jetfixtures: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument is the folder; the rest, if any, are fixture names.
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: jetfixtures FOLDER [NAME...]\n");
        return 2;
    }
    const QDir folder(arguments.takeFirst());
    // mkpath(".") makes the folder and its parents, and succeeds when they already exist.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "jetfixtures: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    QJsonArray list;
    for (const Fixture &fixture : fixtures()) {
        const QString name = QString::fromLatin1(fixture.name);
        // Names must match exactly; a name that matches no fixture simply selects nothing.
        if (!arguments.isEmpty() && !arguments.contains(name))
            continue;
        QString error;
        // Stops at the first failure. Fixtures written before it stay, and fixtures.json is not
        // written.
        if (!JetWriter::write(folder.filePath(name + QStringLiteral(".mdb")), fixture.tables, fixture.options,
                              &error)) {
            std::fprintf(stderr, "jetfixtures: %s: %s\n", fixture.name, qPrintable(error));
            return 1;
        }
        if (!save(folder.filePath(name + QStringLiteral(".expected.json")), expectedJson(fixture.tables)))
            return 1;
        // The manifest lists only the fixtures written by this run, so naming some leaves the
        // others out of it.
        list.append(QJsonObject{{QStringLiteral("file"), name + QStringLiteral(".mdb")},
                                {QStringLiteral("password"), fixture.options.password}});
    }
    // Indented, unlike the compact expected files.
    const QByteArray manifest = QJsonDocument(QJsonObject{{QStringLiteral("fixtures"), list}}).toJson();
    return save(folder.filePath(QStringLiteral("fixtures.json")), manifest) ? 0 : 1;
}
