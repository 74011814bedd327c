// Writes the seeds of the fuzz targets that are made rather than kept:
//
//   fuzz_seeds FOLDER
//
// writes FOLDER/NAME/ for each target NAME: small files of the kind it reads,
// as the program and its tests write them (each well under 64 KiB). The
// seeds kept in the source tree (fuzz/seeds/NAME/) are added to these.
#include "Fixtures.h"
#include "HostileJet.h"
#include "JetWriter.h"
#include "core/ChoicesFile.h"
#include "core/SettingsFile.h"
#include "gifwriter.h"
#include "store/sqlite/SqliteCollation.h"
#include "store/sqlite/Connection.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/SqliteSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

QDir root;
constexpr qsizetype kLargestSeed = 64 * 1024;

void save(const QString &target, const QString &name, const QByteArray &bytes)
{
    if (bytes.size() > kLargestSeed) {
        std::fprintf(stderr, "fuzz_seeds: %s/%s: %lld bytes, more than a seed should be\n",
                     qPrintable(target), qPrintable(name), static_cast<long long>(bytes.size()));
        std::exit(1);
    }
    const QString folder = root.filePath(target);
    QFile file(QDir(folder).filePath(name));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return file.readAll();
}

// config.mvd: the first run's line, lines that earlier versions and other
// systems wrote, and damaged ones.
void settingsSeeds()
{
    Settings s;
    s.setFirstRunDefaults(QSizeF(28800, 16200), 2865);
    s.MapWindowOpen = 1;
    s.CurrentEmendation = QStringLiteral("12.4");
    save(QStringLiteral("settings"), QStringLiteral("first-run"), SettingsFile::format(s));
    s.MapWindowOpen.reset();
    s.CurrentEmendation = QStringLiteral("长安城 25");
    s.MainWindowPos = {-32768, 32767};
    save(QStringLiteral("settings"), QStringLiteral("empty-first-chinese"), SettingsFile::format(s));
    s.MapWindowOpen = std::numeric_limits<double>::max();
    s.CurrentEmendation = QString(1024, QLatin1Char('9'));
    save(QStringLiteral("settings"), QStringLiteral("largest"), SettingsFile::format(s));

    const QByteArray lines[] = {
        "1,1,2,1,3,4,50,50,\"10\",12270,0,6300,1500,5,7\r\n",
        "  -1.5E+3 ,1,2,1,3,4,50,50,\"1,2\"tail,12270,0,6300,1500,5,7\n",
        "0,0,0,0,0,0,50,50,\"\xB3\xA4\xB0\xB2\",12150,0,9570,5330,0,1,16,17\r\n",
        "1,1,2,1,3,4,50,50,\"10",
        "1,70000,2,1\r\n",
        ",,,,,,,,,,,,,,\r\n",
    };
    int n = 0;
    for (const QByteArray &line : lines)
        save(QStringLiteral("settings"), QStringLiteral("line-%1").arg(++n), line);

    // marshveil.ini, which the same target reads: as the program writes it,
    // as a player may edit it, and damaged.
    Choices choices;
    save(QStringLiteral("settings"), QStringLiteral("ini-first-start"),
         ChoicesFile::format(choices));
    choices.chatKey = QStringLiteral("Meta+Ctrl+Alt+Shift+PgUp");
    choices.examKey = QStringLiteral(" \"Ctrl+Shft+F7\";, 聊天\t");
    choices.onTop.fill(true);
    save(QStringLiteral("settings"), QStringLiteral("ini-all-set"), ChoicesFile::format(choices));
    const QByteArray files[] = {
        "\xEF\xBB\xBF; edited\r\n[Keys]\r\nChat = alt+f1 ; mine\r\nexam=\r\n[ON-TOP]\r\nfrmmain=1\r\n",
        "[keys]\nchat=\"a;b\\\"c\" d \\x41\\101\\q\nexam=Ctrl+Shift+F8, Ctrl+Shift+F9\n[on-top\nFrmMap=true\n",
        "chat=Alt+F1\n[General]\nkeys\\chat=Alt+F2\n[on-top]\nFrmChat=yes\rFrmExam=TRUE\n",
    };
    n = 0;
    for (const QByteArray &file : files)
        save(QStringLiteral("settings"), QStringLiteral("ini-%1").arg(++n), file);
}

// CSV: the sample sources, and the shapes a reader must take or refuse.
void csvSeeds()
{
    for (const char *name : {"chat.csv", "mapemendation.csv", "exam_history_geography.csv"})
        save(QStringLiteral("csv"), QString::fromLatin1(name),
             readFile(QStringLiteral(MARSHVEIL_SOURCE_DATA "/") + QLatin1String(name)));
    const QByteArray texts[] = {
        "\xEF\xBB\xBF" "chatinfo,chatcode,chatpy\r\n微笑,/wx,wx\r\n\"a,b\",\"say \"\"hi\"\"\",\r\n",
        "ExamQuestion,ExamAnswer,exampy\n\"two\nlines\",\"cr\r\nlf\",\n\n,,\n",
        "a,b\n\"never closed,x\n",
        "a,b\n\"x\"y,z\n",
        "a,b\nx\"y,z\n",
        "a,b\n\xC3\x28,\xE4\xB8\n",
        QByteArray("a,b\nx,\0\n", 8),
        "a\r\rb\r\n\r\nc",
    };
    int n = 0;
    for (const QByteArray &text : texts)
        save(QStringLiteral("csv"), QStringLiteral("shape-%1").arg(++n), text);
}

// Numbers: texts the conversions take and refuse, then doubles as bytes.
void numberSeeds()
{
    const char *texts[] = {"12.4", " -5 ", "2.5", "-32768.5", "32767.49", "1e400",
                           "1E-05", "+.5e+3", "0x10", "1,5", "\t7\t", "999999999999999.5",
                           "2147483647.5", "4.94065645841247E-324", "1.79769313486232E+308"};
    int n = 0;
    for (const char *text : texts)
        save(QStringLiteral("numbers"), QStringLiteral("text-%1").arg(++n), QByteArray(text));
    const double values[] = {0.5,
                             -2.5,
                             12.4,
                             1e15 - 0.5,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -0.0,
                             32767.5,
                             -2147483648.5};
    QByteArray bytes(sizeof values, Qt::Uninitialized);
    std::memcpy(bytes.data(), values, sizeof values);
    save(QStringLiteral("numbers"), QStringLiteral("doubles"), bytes);
}

// The offset of the first image descriptor of a GIF as gifwriter writes it
// (after the screen, the colour table and the extensions).
qsizetype firstImage(const QByteArray &gif)
{
    qsizetype at = 13;
    if (uchar(gif[10]) & 0x80)
        at += 3 * (2 << (uchar(gif[10]) & 7));
    while (at < gif.size() && gif[at] == '!') {
        at += 2;
        while (at < gif.size() && gif[at] != 0)
            at += 1 + uchar(gif[at]);
        ++at;
    }
    return at;
}

// Map pictures: small GIFs as the map generator writes them, and the same
// with what other GIF writers put in: a frame that restores what was under
// it, interlacing, a second frame, a loop count and a comment.
void gifSeeds()
{
    const QString scratch = root.filePath(QStringLiteral("gif.tmp"));
    auto gifOf = [&](const QImage &image) {
        QString error;
        if (!writeGif(image, scratch, &error)) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(error));
            std::exit(1);
        }
        const QByteArray bytes = readFile(scratch);
        QFile::remove(scratch);
        return bytes;
    };
    QImage map(64, 48, QImage::Format_RGB32);
    map.fill(QColor(70, 120, 60));
    {
        QPainter painter(&map);
        painter.setPen(QColor(30, 60, 200));
        for (int x = 0; x < 64; x += 16)
            painter.drawLine(x, 0, x, 47);
        painter.fillRect(20, 10, 12, 8, QColor(200, 180, 40));
    }
    const QByteArray plain = gifOf(map);
    save(QStringLiteral("gif"), QStringLiteral("map.gif"), plain);
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    save(QStringLiteral("gif"), QStringLiteral("dot.gif"), gifOf(dot));
    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(5, 5, qRgba(255, 0, 0, 255));
    save(QStringLiteral("gif"), QStringLiteral("transparent.gif"), gifOf(clear));

    const qsizetype image = firstImage(plain);
    QByteArray restore = plain;
    restore.insert(image, QByteArray::fromHex("21f9040c0000000000"));
    save(QStringLiteral("gif"), QStringLiteral("restore-previous.gif"), restore);
    QByteArray interlaced = plain;
    interlaced[image + 9] = char(uchar(interlaced[image + 9]) | 0x40);
    save(QStringLiteral("gif"), QStringLiteral("interlaced.gif"), interlaced);
    QByteArray twoFrames = plain;
    twoFrames.insert(twoFrames.size() - 1, plain.mid(image, plain.size() - 1 - image));
    save(QStringLiteral("gif"), QStringLiteral("two-frames.gif"), twoFrames);
    QByteArray extensions = plain;
    extensions.insert(image, QByteArray::fromHex("21ff0b4e45545343415045322e300301000000")
                                 + QByteArray::fromHex("21fe05") + "hello" + QByteArray(1, 0));
    save(QStringLiteral("gif"), QStringLiteral("loop-and-comment.gif"), extensions);
}

// Jet 4.0 files as players have them (the three tables), with every layout
// of memo, deleted rows, nulls, compressed and plain text, and every type.
void jetSeeds()
{
    FixtureData data;
    data.chat = {{QStringLiteral("微笑"), QStringLiteral("/wx"), QStringLiteral("wx")},
                 {QStringLiteral("Hello 你好"), QStringLiteral("/hello"), QStringLiteral("hellonh")},
                 {QStringLiteral("空"), QString(), std::nullopt}};
    data.exam = {{QStringLiteral("长安城有几个城门？"), QStringLiteral("十二个"), QStringLiteral("cacyjgcm")},
                 {QString(300, QChar(0x4E00)), QStringLiteral("一"), QStringLiteral("y")},
                 {QStringLiteral("𠮷野家在哪里？"), std::nullopt, QStringLiteral("jyj")}};
    data.mapEmendation = {{QStringLiteral("长安城"), QStringLiteral("25")},
                          {QStringLiteral("洛阳"), QStringLiteral("12.4")},
                          {QStringLiteral("无值"), std::nullopt}};
    // A question over one long-value page.
    FixtureData longMemo;
    longMemo.chat = {data.chat.front()};
    longMemo.exam = {{QString(2100, QChar(0x7B2C)), QStringLiteral("chained"), QStringLiteral("c")}};
    longMemo.mapEmendation = {data.mapEmendation.front()};

    auto jet = [&](const QString &name, const FixtureData &tables, const JetFixtureOptions &options) {
        std::vector<JetWriter::Table> list;
        QString error;
        QByteArray bytes;
        if (jetFixtureTables(tables, options, list))
            bytes = JetWriter::build(list, jetFixtureWriterOptions(options), &error);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "fuzz_seeds: %s: %s\n", qPrintable(name), qPrintable(error));
            std::exit(1);
        }
        save(QStringLiteral("jet"), name + QStringLiteral(".mdb"), bytes);
    };
    jet(QStringLiteral("password"), data, {});
    JetFixtureOptions none;
    none.password = QString();
    jet(QStringLiteral("no-password"), data, none);
    JetFixtureOptions options;
    options.answerType = JetWriter::ColumnType::Memo;
    options.memoLayout = JetWriter::MemoLayout::InRow;
    jet(QStringLiteral("memo-in-row"), data, options);
    options.memoLayout = JetWriter::MemoLayout::LongValueRow;
    jet(QStringLiteral("memo-long-value-row"), data, options);
    options.memoLayout = JetWriter::MemoLayout::Chained;
    jet(QStringLiteral("memo-chained"), longMemo, options);
    JetFixtureOptions deleted;
    deleted.deletedRows = true;
    deleted.emendationType = JetWriter::ColumnType::Double;
    jet(QStringLiteral("deleted-rows"), data, deleted);
    JetFixtureOptions plainText;
    plainText.compressText = false;
    plainText.emendationType = JetWriter::ColumnType::Long;
    FixtureData numbers = data;
    numbers.mapEmendation = {{QStringLiteral("长安城"), QStringLiteral("25")}};
    jet(QStringLiteral("uncompressed"), numbers, plainText);

    using JetWriter::ColumnType;
    const std::vector<JetWriter::Column> columns{
        {QStringLiteral("Flag"), ColumnType::Boolean},   {QStringLiteral("Small"), ColumnType::Byte},
        {QStringLiteral("Short"), ColumnType::Integer},  {QStringLiteral("Whole"), ColumnType::Long},
        {QStringLiteral("Money"), ColumnType::Currency}, {QStringLiteral("Real"), ColumnType::Single},
        {QStringLiteral("Wide"), ColumnType::Double},    {QStringLiteral("When"), ColumnType::DateTime},
        {QStringLiteral("Name"), ColumnType::Text, 50},  {QStringLiteral("Note"), ColumnType::Memo},
    };
    const std::vector<JetWriter::Row> rows{
        {{true, qint64(255), qint64(-32768), qint64(2147483647), qint64(-123400), 1.5, 1.0 / 3,
          JetWriter::oleDate(QDate(2024, 2, 29), QTime(23, 59, 59)), QStringLiteral("最大"),
          QStringLiteral("memo")}},
        {{{}, {}, {}, {}, {}, {}, {}, {}, {}, {}}, true},
        {{false, qint64(0), qint64(0), qint64(0), qint64(0), 0.0, -0.0, -1.25, QString(), QString()}},
    };
    QString error;
    const QByteArray types = JetWriter::build({{QStringLiteral("Types"), columns, rows}}, {}, &error);
    if (types.isEmpty()) {
        std::fprintf(stderr, "fuzz_seeds: types: %s\n", qPrintable(error));
        std::exit(1);
    }
    save(QStringLiteral("jet"), QStringLiteral("all-types.mdb"), types);

    // Small cousins of the files that once cost the reader out of all
    // proportion at 1 MiB (tests/support/HostileJet.h).
    const QByteArray base = HostileJet::threeTables();
    QByteArray shared = base;
    HostileJet::setDefinitionOf(shared, 2, 3);
    save(QStringLiteral("jet"), QStringLiteral("hostile-shared-definition.mdb"), shared);
    QByteArray wide = base;
    HostileJet::wideDefinition(wide, 3, 255);
    // A row of all 255 columns: their count, the fixed part (the columns
    // all lie in its four bytes), every bit of the null mask set.
    const QByteArray fullRow =
        QByteArray::fromHex("ff00") + QByteArray(4, '\1') + QByteArray(32, char(0xFF));
    HostileJet::addRows(wide, 3, fullRow, 2);
    save(QStringLiteral("jet"), QStringLiteral("hostile-wide-rows.mdb"), wide);
    QByteArray empty = base;
    HostileJet::wideDefinition(empty, 3, 255);
    HostileJet::addRows(empty, 3, QByteArray(2, '\0'), 2);
    save(QStringLiteral("jet"), QStringLiteral("hostile-rows-of-no-columns.mdb"), empty);
    QByteArray moved = base;
    HostileJet::moveRowsToOneLongRow(moved, 2);
    save(QStringLiteral("jet"), QStringLiteral("hostile-moved-rows.mdb"), moved);
    QByteArray maps = base;
    HostileJet::repeatMapPage(maps, 1000);
    save(QStringLiteral("jet"), QStringLiteral("hostile-map-pages.mdb"), maps);
}

// The rows of the seeds' stores: a few of each table, with a null and a
// number; in the plain ones, a question long enough to go on over further
// pages too.
const char kRows[] = R"sql(
INSERT INTO chat VALUES('微笑', '/wx', 'wx'), ('Hello 你好', '/hello', 'hellonh'), ('空', NULL, '');
INSERT INTO exam VALUES('长安城有几个城门？', '十二个', 'cacyjgcm');
INSERT INTO MapEmendation VALUES('长安城', '25'), ('洛阳', 12.4);
)sql";
const char kLongRow[] = "INSERT INTO exam VALUES(printf('%.1500c', '问'), '长', 'c');";

bool exec(sqlite3 *db, const QByteArray &sql)
{
    char *message = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "fuzz_seeds: %s\n", message);
    sqlite3_free(message);
    return ok;
}

// A plain SQLite file: `setup` run on a new database with the program's
// collation, then the rows.
QByteArray plainStore(const QByteArray &setup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.db"));
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && SqliteCollation::registerOn(db) && exec(db, setup) && exec(db, kRows)
        && exec(db, kLongRow);
    sqlite3_close(db);
    if (!ok)
        std::exit(1);
    return readFile(path);
}

// Stores as the program reads them: plain files for the target that goes
// past SQLCipher's checks (the program's own schema, small pages whose
// texts go on over further pages, bare tables, a file in WAL mode), and
// an encrypted one as the data tool writes it.
void storeSeeds()
{
    QTemporaryDir dir;
    QString error;
    QByteArray schema;
    {
        const auto made = SqliteSchema::createDatabase(dir.filePath(QStringLiteral("info.mvd")),
                                                       DatabaseKey::password(), error);
        sqlite3_stmt *statement = nullptr;
        if (!made
            || sqlite3_prepare_v2(made->handle(), "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL",
                                  -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(error));
            std::exit(1);
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
            schema += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))) + ";\n";
        sqlite3_finalize(statement);
        if (!exec(made->handle(), kRows))
            std::exit(1);
    }
    save(QStringLiteral("encrypted"), QStringLiteral("format4.mvd"),
         readFile(dir.filePath(QStringLiteral("info.mvd"))));

    const QByteArray bare = "CREATE TABLE chat(chatinfo TEXT, chatcode TEXT, chatpy TEXT);\n"
                            "CREATE TABLE exam(ExamQuestion TEXT, ExamAnswer TEXT, exampy TEXT);\n"
                            "CREATE TABLE MapEmendation(MapName TEXT, Emendation TEXT);\n";
    save(QStringLiteral("store"), QStringLiteral("schema.db"), plainStore(schema));
    save(QStringLiteral("store"), QStringLiteral("small-pages.db"),
         plainStore("PRAGMA page_size = 512;\n" + schema));
    save(QStringLiteral("store"), QStringLiteral("bare-tables.db"), plainStore(bare));
    save(QStringLiteral("store"), QStringLiteral("wal.db"),
         plainStore("PRAGMA page_size = 1024; PRAGMA journal_mode = WAL;\n" + bare));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    root = QDir(QString::fromLocal8Bit(argv[1]));
    settingsSeeds();
    csvSeeds();
    numberSeeds();
    gifSeeds();
    jetSeeds();
    storeSeeds();
    return 0;
}
