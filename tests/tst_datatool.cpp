// Building info.mvd from CSV sources: pinyin initials, faults named by file
// and line, no half-written database, dump and check.
#include "Fixtures.h"
#include "HostileJet.h"
#include "ShortReads.h"
#include "store/sqlite/Connection.h"
#include "csv/Csv.h"
#include "store/runner/DataBase.h"
#include "commands/DataTool.h"
#include "store/sqlite/SqliteSchema.h"
#include "store/DatabaseKey.h"
#include "pinyin/Pinyin.h"
#include "store/Statements.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The system's own words for a file that is not there, which the tool
// passes on: Windows words them in its own language.
QString missingFileReason()
{
#ifdef Q_OS_WIN
    // On Windows the expected reason is the system's own message for ERROR_FILE_NOT_FOUND, so the
    // test matches whatever language the system is set to. With FORMAT_MESSAGE_ALLOCATE_BUFFER the
    // function allocates the text itself and stores its address through the pointer passed in,
    // hence the cast of &text. That buffer is then released with LocalFree.
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // trimmed() drops the line break that ends the system message, so the text can be compared
    // with the end of the tool's one-line error.
    const QString reason = QString::fromWCharArray(text).trimmed();
    LocalFree(text);
    return reason;
#else
    // On other systems the expected reason is this fixed English wording.
    return QStringLiteral("No such file or directory");
#endif
}

// The address space the data tool gets in lackOfMemoryIsReported: room for
// the program and its libraries, not for the records of that test.
constexpr int kMemoryLimitKiB = 100000;

// Writes `content` to `name` inside `dir` and returns the full path whether the write worked or
// not. A failed open leaves no file, so the step that later reads the path fails instead of this
// helper.
QString writeText(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

// Each private slot is one Qt Test case. A slot whose name ends in _data fills a table of rows,
// and the slot with the same name minus _data runs once per row, fetching the row's columns with
// QFETCH.
class TestDataTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initials_data();
    void initials();
    void words_data();
    void words();
    void csvFaults_data();
    void csvFaults();
    void csvQuoting();
    void csvRecordsAcrossReads();
    void csvFromShortReads_data();
    void csvFromShortReads();
    void csvFieldsKeepALeadingMark_data();
    void csvFieldsKeepALeadingMark();
    void buildFillsInitials();
    void badSourceLeavesNoDatabase_data();
    void badSourceLeavesNoDatabase();
    void dumpAndCheck();
    void dumpKeepsEveryByte();
    void errorsNameTheFile_data();
    void errorsNameTheFile();
    void replacesTheOutputInOneStep();
    void lackOfMemoryIsReported();
    void checkFindsMissingTable();
    void buildFromJet();
    void jetDumpAndCheck();
    void jetErrorsNameFileAndTable_data();
    void jetErrorsNameFileAndTable();
    void checkTellsFormatAndVersions_data();
    void checkTellsFormatAndVersions();
    void sampleSourcesAreClean();
    void sampleInitialsAreTheCheckedOnes();
};

// Each row pairs a text with its expected initials: one lower-case letter per Chinese character,
// Latin letters and digits kept and lower-cased, anything else dropped. For example, "OK手势" gives
// o and k, then s and s, so "okss".
void TestDataTool::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");

    QTest::newRow("two characters") << "微笑" << "wx";
    QTest::newRow("four characters") << "抱拳行礼" << "bqxl";
    QTest::newRow("empty") << "" << "";

    // One character, several readings: the word decides.
    QTest::newRow("行 in 银行") << "银行" << "yh";
    QTest::newRow("行 in 行走") << "行走" << "xz";
    QTest::newRow("行 in 行当") << "京剧的四大行当" << "jjdsdhd";
    QTest::newRow("长 in 长城") << "长城" << "cc";
    QTest::newRow("长 in 成长") << "成长" << "cz";
    QTest::newRow("长 in 最长") << "中国最长的河流" << "zgzcdhl";
    QTest::newRow("长 in 长风破浪") << "长风破浪会有时" << "cfplhys";
    QTest::newRow("长 in 长辈") << "长辈" << "zb";
    QTest::newRow("降 in 投降") << "投降" << "tx";
    QTest::newRow("降 in 降落") << "降落" << "jl";
    QTest::newRow("藏 in 雅鲁藏布江") << "雅鲁藏布江" << "ylzbj";
    QTest::newRow("藏 in 收藏") << "收藏" << "sc";
    QTest::newRow("重 in 山重水复") << "山重水复疑无路" << "scsfywl";
    QTest::newRow("重 in 重要") << "重要" << "zy";
    QTest::newRow("传 in 水浒传") << "《水浒传》的作者" << "shzdzz";
    QTest::newRow("传 in 传说") << "传说" << "cs";
    QTest::newRow("省 in 省亲") << "省亲" << "xq";
    QTest::newRow("省 in 省会") << "省会" << "sh";
    QTest::newRow("弹 in 对牛弹琴") << "对牛弹琴" << "dntq";
    QTest::newRow("弹 in 子弹") << "子弹" << "zd";
    QTest::newRow("乐 in 乐器") << "乐器" << "yq";
    QTest::newRow("乐 in 快乐") << "快乐" << "kl";
    QTest::newRow("泊 in 湖泊") << "湖泊" << "hp";
    QTest::newRow("率 alone, the verb") << "明朝率船队" << "mcscd";
    QTest::newRow("率 in 效率") << "效率" << "xl";
    // The expected "kjs" gives 会 the letter k, although the row name says the phrase source does
    // not hold this word.
    QTest::newRow("a word the phrase source lacks") << "会稽山" << "kjs";

    // The most likely words, not the first or longest match.
    QTest::newRow("经济增长平稳, not 长平") << "经济增长平稳" << "jjzzpw";
    QTest::newRow("成长城市, not 长城") << "成长城市" << "czcs";
    QTest::newRow("大会稽查, not 会稽") << "大会稽查" << "dhjc";
    // The same character must be read two ways in one text: the first 行 gives h inside 银行, the
    // second gives h as the start of 行长, and that 长 gives z, so "yhhz".
    QTest::newRow("银行行长") << "银行行长" << "yhhz";

    // Characters outside every known word have their customary reading.
    QTest::newRow("a rare character") << "㐀" << "q";
    // In a QString this character takes two UTF-16 units, yet the expected output has exactly one
    // letter for it.
    QTest::newRow("beyond the BMP") << "𠀀" << "h";

    QTest::newRow("Latin kept, lower-cased") << "OK手势" << "okss";
    QTest::newRow("Latin inside") << "Q版转圈" << "qbzq";
    // Digits stay as they are: "666" keeps all three characters, then 点赞 gives d and z.
    QTest::newRow("digits kept") << "666点赞" << "666dz";
    QTest::newRow("punctuation dropped") << "长江，黄河？" << "cjhh";
    QTest::newRow("dash dropped") << "秦岭—淮河" << "qlhh";
    // The curly quotes and the box sign are dropped, leaving one letter for each of the five
    // Chinese characters: c, y, w, y, b.
    QTest::newRow("quotes and gaps dropped") << "成语“亡羊补□”" << "cywyb";
    QTest::newRow("full-width signs dropped") << "（长城）！" << "cc";
}

// The shared instance is checked with isValid() first, so a failure to load its data shows up as
// that and not as a wrong string.
void TestDataTool::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    const PinyinInitials &pinyin = PinyinInitials::shared();
    QVERIFY(pinyin.isValid());
    QCOMPARE(pinyin.of(text), initials);
}

// Each row lists the words the text is split into. The last row shows that a sign ends a run of
// characters and belongs to no word.
void TestDataTool::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("growth, not 长平") << "经济增长平稳" << QStringList{"经济", "增长", "平稳"};
    QTest::newRow("city, not 长城") << "成长城市" << QStringList{"成长", "城市"};
    QTest::newRow("meeting, not 会稽") << "大会稽查" << QStringList{"大会", "稽查"};
    QTest::newRow("runs between signs") << "长江，黄河" << QStringList{"长江", "黄河"};
}

void TestDataTool::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(PinyinInitials::shared().words(text), words);
}

// Each row is a malformed CSV input together with the exact message parse must give. The message
// names the line where the fault lies, counting from 1.
void TestDataTool::csvFaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty file") << QByteArray() << "line 1: no header";
    // The third line has 2 fields against 3 in the header, and the message gives both counts.
    QTest::newRow("short row") << QByteArray("a,b,c\n1,2,3\n4,5\n") << "line 3: 2 fields where the header has 3";
    QTest::newRow("long row") << QByteArray("a,b\n1,2,3\n") << "line 2: 3 fields where the header has 2";
    // The reported line is 2, where the quoted field opens, not the end of the data where it turns
    // out never to close.
    QTest::newRow("unclosed quote") << QByteArray("a,b\n1,\"open\n2,3\n") << "line 2: a quoted field is never closed";
    QTest::newRow("text after a quote") << QByteArray("a,b\n\"x\"y,2\n") << "line 2: text after a closing quote";
    QTest::newRow("stray quote") << QByteArray("a,b\n1,x\"y\n") << "line 2: a quote inside an unquoted field";
    QTest::newRow("not UTF-8") << QByteArray("a,b\n\xc4\xe3,\xba\xc3\n") << "line 2: not UTF-8 text";
    QTest::newRow("not UTF-8 on a later line of a quoted field")
        << QByteArray("a,b\n1,2\n\"x\ny\xff\",1\n") << "line 4: not UTF-8 text";
    // The data ends partway through a multi-byte sequence and has no final newline. The cut
    // sequence must still be reported, not quietly dropped.
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("a,b\n1,\xe9\x95") << "line 2: not UTF-8 text";
    // As the row name says, these bytes write a UTF-16 surrogate as UTF-8, which strict UTF-8
    // decoding rejects.
    QTest::newRow("UTF-16 surrogate written as UTF-8")
        << QByteArray("a,b\n1,\xed\xa0\x80\n") << "line 2: not UTF-8 text";
    // A NUL is appended as a separate char because a string literal passed to QByteArray stops at
    // its first NUL.
    QTest::newRow("NUL byte in a field") << QByteArray("a,b\n1,/h") + '\0' + "s\n" << "line 2: a NUL byte in a field";
    // The field alone is 16 × 1024 × 1024 = 16,777,216 bytes of 'x'. With the leading "3," the
    // record comes to 16,777,218 bytes, just over the limit, so the limit counts the whole record.
    QTest::newRow("record too long")
        << QByteArray("a,b\n1,2\n3," + QByteArray(16 * 1024 * 1024, 'x') + "\n")
        << "line 3: a record longer than 16 MiB";
    QTest::newRow("line counted past a quoted line break")
        << QByteArray("a,b\n\"x\ny\",1\n1\n") << "line 4: 1 fields where the header has 2";
}

void TestDataTool::csvFaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    CsvTable table;
    QString message;
    // parse returns false and writes the reason into `message`. Nothing is checked about what
    // `table` holds afterwards.
    QVERIFY(!Csv::parse(content, table, message));
    QCOMPARE(message, error);
}

// A round trip: formatRecord must quote the fields that hold a comma, a quote or a line break, so
// that parse gives back the same five fields, the empty one included. The header ends in CR LF and
// the record is followed by an empty line.
void TestDataTool::csvQuoting()
{
    const QStringList fields = {QStringLiteral("a,b"), QStringLiteral("say \"hi\""),
                                QStringLiteral("two\nlines"), QStringLiteral("plain"), QString()};
    CsvTable table;
    QString error;
    QVERIFY(Csv::parse("h1,h2,h3,h4,h5\r\n" + Csv::formatRecord(fields) + "\n\n", table, error));
    // A single record shows that the empty line after the record adds no record.
    QCOMPARE(table.records.size(), std::size_t(1));
    QCOMPARE(table.records[0].fields, fields);
    QCOMPARE(table.records[0].line, 2);
}

void TestDataTool::csvRecordsAcrossReads()
{
    // Enough records, with CR LF line ends and quoted fields holding quotes,
    // that the reader's reads split records, fields, quote pairs and CR LF.
    QByteArray data = "\xEF\xBB\xBFname,note\r\n";
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        data += "\"长城" + QByteArray::number(i) + "\",\"a \"\"b\"\"\r\nc\"\r\n";
    CsvTable table;
    QString error;
    QVERIFY2(Csv::parse(data, table, error), qPrintable(error));
    QCOMPARE(table.header, QStringList({QStringLiteral("name"), QStringLiteral("note")}));
    QCOMPARE(table.records.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const CsvRecord &record = table.records[std::size_t(i)];
        QCOMPARE(record.fields[0], QStringLiteral("长城%1").arg(i));
        // Inside a quoted field a doubled quote becomes one quote, and the CR LF stays as text.
        // The CR LF that ends the record does not.
        QCOMPARE(record.fields[1], QStringLiteral("a \"b\"\r\nc"));
        QCOMPARE(record.line, 2 + 2 * i);
    }
}

// With step 1 every byte comes in a read of its own, so every possible split occurs. The larger
// steps move the splits to other offsets within the three-byte mark and the multi-byte characters.
void TestDataTool::csvFromShortReads_data()
{
    QTest::addColumn<int>("step");
    for (int step : {1, 2, 3, 4, 7})
        QTest::addRow("at most %d bytes a read", step) << step;
}

void TestDataTool::csvFromShortReads()
{
    // Found by the CSV fuzz target: the byte order mark, a CR LF, a pair of
    // quotes or a UTF-8 sequence split between reads reads the same.
    QFETCH(int, step);
    const QByteArray data = "\xEF\xBB\xBF\"name\",note\r\n\"长城\",\"a \"\"b\"\"\r\nc\"\r\n挥手,/hs\n";
    ShortReads device(data, step);
    // The loop ends when next() returns false. An empty error() then shows that it stopped at the
    // end of the data and not on a fault.
    CsvReader reader(device);
    std::vector<CsvRecord> records;
    for (CsvRecord record; reader.next(record);)
        records.push_back(record);
    QCOMPARE(reader.error(), QString());
    // Read through CsvReader, the header comes back as the first record, so a header and two rows
    // make three records.
    QCOMPARE(records.size(), std::size_t(3));
    QCOMPARE(records[0].fields, QStringList({QStringLiteral("name"), QStringLiteral("note")}));
    QCOMPARE(records[1].fields, QStringList({QStringLiteral("长城"), QStringLiteral("a \"b\"\r\nc")}));
    QCOMPARE(records[2].fields, QStringList({QStringLiteral("挥手"), QStringLiteral("/hs")}));
    QCOMPARE(records[2].line, 4);
}

void TestDataTool::csvFieldsKeepALeadingMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("record");
    // U+FEFF built as a QChar, to be compared with fields that must keep it as text.
    const QString mark(QChar(0xFEFF));
    QTest::newRow("a field that starts with U+FEFF")
        << QByteArray("h,i\n\xEF\xBB\xBFx,y\n") << QStringList{"h", "i"} << QStringList{mark + "x", "y"};
    QTest::newRow("a quoted one")
        << QByteArray("h,i\n\"\xEF\xBB\xBF\",y\n") << QStringList{"h", "i"} << QStringList{mark, "y"};
    // The data starts with two marks. Only the first three bytes are taken as the file's mark, so
    // the second one stays at the front of the first header name.
    QTest::newRow("one after the file's own")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFh,i\nx,y\n") << QStringList{mark + "h", "i"}
        << QStringList{"x", "y"};
}

void TestDataTool::csvFieldsKeepALeadingMark()
{
    // Found by the CSV fuzz target: a U+FEFF that starts a field is text,
    // and was dropped (a dumped name that starts with one lost it when
    // built again). Only the file's first three bytes are its mark.
    QFETCH(QByteArray, content);
    QFETCH(QStringList, header);
    QFETCH(QStringList, record);
    CsvTable table;
    QString error;
    QVERIFY2(Csv::parse(content, table, error), qPrintable(error));
    QCOMPARE(table.header, header);
    QCOMPARE(table.records.size(), std::size_t(1));
    QCOMPARE(table.records[0].fields, record);
}

// The columns of chat.csv come in a different order here than in the other tests, so the build
// must find columns by header name. The empty chatpy of 挥手 is filled as "hs", while "xyz" given in
// the source is kept.
void TestDataTool::buildFillsInitials()
{
    QTemporaryDir dir;
    const QString chat = writeText(dir, QStringLiteral("chat.csv"),
                                   "chatpy,chatinfo,chatcode\n,挥手,/hs\nxyz,鞠躬,/jg\n");
    const QString exam = writeText(dir, QStringLiteral("exam.csv"),
                                   "ExamQuestion,ExamAnswer,exampy\n长城在哪里？,北京,\n");
    const QString maps = writeText(dir, QStringLiteral("maps.csv"), "MapName,Emendation\n沼泽镇,12.4\n");
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    QVERIFY2(DataTool::build(chat, exam, maps, out, DatabaseKey::password(), error), qPrintable(error));

    QString status;
    // The DataBase is opened on the folder that holds the info.mvd built just above.
    const DataBase db(dir.path());
    auto hs = db.RunQuery(Statements::chatByInitials(QStringLiteral("hs")), status);
    QCOMPARE(hs->RecordCount(), 1L);
    QCOMPARE(hs->Fields(QStringLiteral("chatcode"))->toDisplayText(), QStringLiteral("/hs"));
    // Initials given in the source are kept.
    QCOMPARE(db.RunQuery(Statements::chatByInitials(QStringLiteral("xyz")), status)->RecordCount(), 1L);
    // 长城在哪里？ gives "cczn": the full-width question mark adds no letter.
    QCOMPARE(db.RunQuery(Statements::examByInitials(QStringLiteral("cczn")), status)->RecordCount(), 1L);
    QCOMPARE(db.RunQuery(Statements::mapEmendation(QStringLiteral("沼泽镇")), status)
                 ->Fields(QStringLiteral("Emendation"))
                 ->toDisplayText(),
             QStringLiteral("12.4"));
    // The build writes to info.mvd.building first, and once it succeeds no file by that name is
    // left.
    QVERIFY(!QFile::exists(out + QStringLiteral(".building")));
}

// Each row is a faulty exam.csv with the message the build must give. The message starts with the
// path of exam.csv, and a header with too few or too many columns is rejected.
void TestDataTool::badSourceLeavesNoDatabase_data()
{
    QTest::addColumn<QByteArray>("exam");
    QTest::addColumn<QString>("error");

    QTest::newRow("short row") << QByteArray("ExamQuestion,ExamAnswer,exampy\nq1,a1,\nq2,a2\n")
                               << "exam.csv: line 3: 2 fields where the header has 3";
    QTest::newRow("missing column") << QByteArray("ExamQuestion,Answer,exampy\nq,a,\n")
                                    << "exam.csv: line 1: the header has no column ExamAnswer";
    QTest::newRow("NUL byte") << QByteArray("ExamQuestion,ExamAnswer,exampy\nq,a") + '\0' + "b,\n"
                              << "exam.csv: line 2: a NUL byte in a field";
    QTest::newRow("not UTF-8") << QByteArray("ExamQuestion,ExamAnswer,exampy\nq,a,\nq2,\xb1\xb1\xbe\xa9,\n")
                               << "exam.csv: line 3: not UTF-8 text";
    QTest::newRow("extra column")
        << QByteArray("ExamQuestion,ExamAnswer,exampy,note\nq,a,,n\n")
        << "exam.csv: line 1: the header has 4 columns, 3 expected (ExamQuestion,ExamAnswer,exampy)";
}

// A file holding "earlier build" stands at the output path. After the failed build it must hold
// the same bytes.
void TestDataTool::badSourceLeavesNoDatabase()
{
    QFETCH(QByteArray, exam);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString chat = writeText(dir, QStringLiteral("chat.csv"), "chatinfo,chatcode,chatpy\n挥手,/hs,\n");
    const QString examPath = writeText(dir, QStringLiteral("exam.csv"), exam);
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    // A database from an earlier build stays as it was.
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier build");
    old.close();

    QString message;
    // An empty QString is passed for the maps source, so only chat.csv and exam.csv are read.
    QVERIFY(!DataTool::build(chat, examPath, QString(), out, DatabaseKey::password(), message));
    // dir.filePath(error) puts the folder in front of "exam.csv: …", so the expected message
    // begins with the full path of exam.csv.
    QCOMPARE(message, dir.filePath(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier build"));
    // Three files remain (chat.csv, exam.csv and the earlier info.mvd), so no .building file or
    // journal is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// Builds from chat.csv alone, then dumps. The dumped chat.csv must match the source byte for byte:
// the field with a comma is quoted again, and lines end in LF.
void TestDataTool::dumpAndCheck()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    const QString chat = writeText(dir, QStringLiteral("chat.csv"),
                                   "chatinfo,chatcode,chatpy\n\"逗号,在内\",/dh,dhzn\n挥手,/hs,hs\n");
    QVERIFY(DataTool::build(chat, QString(), QString(), out, DatabaseKey::password(), error));
    QVERIFY2(DataTool::dump(out, dir.filePath(QStringLiteral("dump")), DatabaseKey::password(), error),
             qPrintable(error));
    QFile dumped(dir.filePath(QStringLiteral("dump/chat.csv")));
    QVERIFY(dumped.open(QIODevice::ReadOnly));
    QCOMPARE(dumped.readAll(), QByteArray("chatinfo,chatcode,chatpy\n\"逗号,在内\",/dh,dhzn\n挥手,/hs,hs\n"));

    QString report;
    QVERIFY(DataTool::check(out, DatabaseKey::password(), report));
    // The report lists every table with its row count, so exam appears with 0 rows even though no
    // exam source was given.
    QVERIFY(report.contains(QStringLiteral("chat: 2 rows")));
    QVERIFY(report.contains(QStringLiteral("exam: 0 rows")));
    // With the wrong password, check must fail on the same file.
    QVERIFY(!DataTool::check(out, "wrong password", report));
}

void TestDataTool::dumpKeepsEveryByte()
{
    // A value the data tool would not take from a CSV file (a NUL byte) may
    // still be in a database made another way: a dump keeps it whole.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    {
        // The block closes the database before the dump opens the same file.
        auto db = SqliteSchema::createDatabase(out, DatabaseKey::password(), error);
        QVERIFY2(db, qPrintable(error));
        // The explicit length 4 keeps the NUL inside the code. Without a length the text would end
        // at it.
        const QString code = QString::fromUtf8("/h\0s", 4);
        QVERIFY(db->execute(QStringLiteral("INSERT INTO chat VALUES('挥手', ?, 'hs')"), {code}, error));
    }
    QVERIFY2(DataTool::dump(out, dir.filePath(QStringLiteral("dump")), DatabaseKey::password(), error),
             qPrintable(error));
    QFile dumped(dir.filePath(QStringLiteral("dump/chat.csv")));
    QVERIFY(dumped.open(QIODevice::ReadOnly));
    // The dump writes the NUL as a raw byte in an unquoted field.
    QCOMPARE(dumped.readAll(), QByteArray("chatinfo,chatcode,chatpy\n挥手,/h") + '\0' + "s,hs\n");
}

void TestDataTool::errorsNameTheFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");     // relative to the test's folder
    QTest::addColumn<QString>("expected"); // the error, after "<folder>/"

    // Each row gives the command, the path it works on, and the first line of the error expected
    // after the test's folder.
    QTest::newRow("build into a missing folder")
        << "build" << "none/info.mvd" << "none/info.mvd: cannot be written: the folder does not exist";
    QTest::newRow("build into a folder that cannot be written")
        << "build" << "locked/info.mvd" << "locked/info.mvd: cannot be written: unable to open database file";
    // A wrong key leaves the file unreadable, so SQLite reports "file is not a database".
    QTest::newRow("check with the wrong password")
        << "check" << "info.mvd" << "info.mvd: file is not a database";
    QTest::newRow("dump with the wrong password")
        << "dump" << "info.mvd" << "info.mvd: file is not a database";
    // Here the missing path is the CSV source that the build reads, not the output.
    QTest::newRow("build from a missing CSV")
        << "build-from" << "missing.csv" << QStringLiteral("missing.csv: cannot be read: ") + missingFileReason();
}

void TestDataTool::errorsNameTheFile()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString chat = writeText(dir, QStringLiteral("chat.csv"), "chatinfo,chatcode,chatpy\n挥手,/hs,\n");
    QString error;
    // A good database is built first, so check and dump have a real file to fail on.
    QVERIFY(DataTool::build(chat, QString(), QString(), dir.filePath(QStringLiteral("info.mvd")),
                            DatabaseKey::password(), error));
    QString folder = dir.path();
    if (path.startsWith(QLatin1String("locked/"))) {
        // A folder that cannot be written. The super-user writes anywhere
        // that permissions forbid, but not into /proc.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("locked")));
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(dir.filePath(QStringLiteral("locked/probe")));
        // If the probe file can be created, this user writes despite the permissions. On Linux the
        // target becomes /proc/info.mvd and "locked/" is removed from the expected text, giving
        // "/proc/info.mvd: cannot be written: unable to open database file".
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
#ifdef Q_OS_LINUX
            path = QStringLiteral("info.mvd");
            folder = QStringLiteral("/proc");
            expected.replace(QLatin1String("locked/"), QString());
#else
            QSKIP("no folder here that this user cannot write");
#endif
        }
    }
    // The full target path: the folder, a slash and the row's relative path.
    const QString target = folder + QLatin1Char('/') + path;
    QString message;
    bool ok = true;
    if (command == QLatin1String("build")) {
        ok = DataTool::build(chat, QString(), QString(), target, DatabaseKey::password(), message);
    } else if (command == QLatin1String("build-from")) {
        ok = DataTool::build(target, QString(), QString(), dir.filePath(QStringLiteral("new.mvd")),
                             DatabaseKey::password(), message);
    } else if (command == QLatin1String("check")) {
        ok = DataTool::check(target, "wrong password", message);
    } else {
        ok = DataTool::dump(target, dir.filePath(QStringLiteral("dump")), "wrong password", message);
    }
    QVERIFY(!ok);
    // Only the first line of the message is compared, because the tool may add more lines after
    // it.
    QCOMPARE(message.split(QLatin1Char('\n')).first(), folder + QLatin1Char('/') + expected);
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDataTool::replacesTheOutputInOneStep()
{
#ifdef Q_OS_LINUX
    // The earlier database must never be missing: the new one takes its
    // place in one rename, with no removal of the old name before it.
    QTemporaryDir dir;
    const QString chat = writeText(dir, QStringLiteral("chat.csv"), "chatinfo,chatcode,chatpy\n挥手,/hs,\n");
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    QVERIFY(DataTool::build(chat, QString(), QString(), out, DatabaseKey::password(), error));

    // The watch is non-blocking, so the read loop below stops once the queued events run out
    // instead of waiting. It is set up after the first build, so only the second build's deletions
    // and renames are recorded.
    const int watch = inotify_init1(IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                              IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM)
            >= 0);
    QVERIFY2(DataTool::build(chat, QString(), QString(), out, DatabaseKey::password(), error),
             qPrintable(error));
    QStringList events;
    // Events differ in length: each is an inotify_event header followed by `len` bytes of name.
    // The loop therefore advances by sizeof(inotify_event) + len through each buffer it reads.
    alignas(inotify_event) char buffer[16384];
    ssize_t length;
    while ((length = read(watch, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // An event with len 0 carries no name.
            const QString name = QString::fromUtf8(event->len ? event->name : "");
            const QString what = event->mask & IN_DELETE     ? QStringLiteral("deleted")
                                 : event->mask & IN_MOVED_TO ? QStringLiteral("moved to")
                                                             : QStringLiteral("moved from");
            // Only names starting with info.mvd count, and files ending in -journal are skipped. A
            // deletion of info.mvd would show as "deleted info.mvd" and fail the comparison below.
            if (name.startsWith(QLatin1String("info.mvd")) && !name.endsWith(QLatin1String("-journal")))
                events << what + QLatin1Char(' ') + name;
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    // The one rename shows as two events: moved from info.mvd.building, then moved to info.mvd.
    QCOMPARE(events, QStringList({QStringLiteral("moved from info.mvd.building"),
                                  QStringLiteral("moved to info.mvd")}));
#else
    QSKIP("watches the folder with inotify");
#endif
}

void TestDataTool::lackOfMemoryIsReported()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer needs far more address space than the limit leaves");
#elif defined(Q_OS_UNIX)
    // With too little memory for the build the tool says so, exits with 1
    // (not an abort) and leaves neither a half-built file nor a journal; the
    // earlier database stays.
    QTemporaryDir dir;
    // Four rows, each with a 15 MiB field: 60 MiB of text in all. Each record stays under the 16
    // MiB record limit, so the CSV reader takes them and the build runs short of memory instead.
    QByteArray big = "chatinfo,chatcode,chatpy\n";
    for (int i = 0; i < 4; ++i)
        big += "挥手" + QByteArray::number(i) + ',' + QByteArray(15 * 1024 * 1024, 'x') + ",hs\n";
    const QString chat = writeText(dir, QStringLiteral("chat.csv"), big);
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    writeText(dir, QStringLiteral("info.mvd"), "earlier build");
    QProcess tool;
    // The shell lowers its own address-space limit to kMemoryLimitKiB, then exec replaces the
    // shell with the tool so the tool inherits the limit. The three arguments after the command
    // string become $0, $1 and $2: the tool, chat and out. The two '' take the place of the exam
    // and maps sources.
    tool.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("ulimit -v %1 && exec \"$0\" build \"$1\" '' '' \"$2\"")
                                          .arg(kMemoryLimitKiB),
                QStringLiteral(MARSHVEIL_MVDATA), chat, out});
    QVERIFY(tool.waitForFinished(120000));
    const QString message = QString::fromUtf8(tool.readAllStandardError());
    // A normal exit with code 1 tells a reported failure apart from a crash or an abort, which
    // would not be a normal exit.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    // Depending on where memory runs out, the message may name the output or the CSV file, but
    // either way it must say "out of memory".
    QVERIFY2((message.startsWith(QStringLiteral("mvdata: ") + out)
              || message.startsWith(QStringLiteral("mvdata: ") + chat))
                 && message.contains(QLatin1String("out of memory")),
             qPrintable(message));
    // Only chat.csv and info.mvd remain, so neither a .building file nor a journal survives the
    // failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList({QStringLiteral("chat.csv"), QStringLiteral("info.mvd")}));
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier build"));
#else
    QSKIP("limits memory with ulimit");
#endif
}

void TestDataTool::checkFindsMissingTable()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    // createDatabase makes a database with the expected tables. exam is then dropped, and
    // db.reset() closes the connection before check opens the file.
    auto db = SqliteSchema::createDatabase(out, DatabaseKey::password(), error);
    QVERIFY(db);
    QVERIFY(db->execute(QStringLiteral("DROP TABLE exam"), {}, error));
    db.reset();
    QString report;
    QVERIFY(!DataTool::check(out, DatabaseKey::password(), report));
    // The report names the missing table and carries SQLite's own error for it.
    QVERIFY(report.contains(QStringLiteral("exam: no such table: exam")));
}

namespace {

// A player's file: Chinese text, a null, an empty text, search letters to
// fill and some to keep, a long question, a number for a scale, deleted
// rows between them.
FixtureData playersRows()
{
    FixtureData data;
    // Fields are text, code and initials. An empty QString() for initials is filled by the build,
    // "JG" is kept as given, std::nullopt is a NULL, and QString("") is an empty text.
    data.chat = {
        {QStringLiteral("挥手"), QStringLiteral("/hs"), QString()},
        {QStringLiteral("鞠躬"), QStringLiteral("/jg"), QStringLiteral("JG")},
        {QStringLiteral("无代码"), std::nullopt, std::nullopt},
        {QStringLiteral("空代码"), QString(""), QStringLiteral("kdm")},
    };
    data.exam = {
        {QStringLiteral("长城在哪里？"), QStringLiteral("北京"), QString()},
        {QStringLiteral("很长的问题") + QString(3000, QChar(0x95EE)), QStringLiteral("是"),
         QStringLiteral("hcdwt")},
    };
    // The second map has a NULL in place of a number.
    data.mapEmendation = {{QStringLiteral("沼泽镇"), QStringLiteral("12.4")},
                          {QStringLiteral("落霞渡"), std::nullopt}};
    return data;
}

// The first entry is the status text that RunQuery sets, followed by one entry per record with the
// asked columns joined by '|'. A NULL or missing column shows as "<null>", so an empty text
// ("空代码||kdm") and a NULL ("无代码|<null>|wdm") stay different. A null recordset gives the status
// alone.
QStringList rowsOf(const DataBase &db, const Query &query, const QStringList &columns)
{
    QStringList rows;
    QString status;
    RecordsetPtr records = db.RunQuery(query, status);
    rows << status;
    for (; records && !records->isEOF(); records->MoveNext()) {
        QStringList row;
        for (const QString &column : columns) {
            const auto value = records->Fields(column);
            row << (value && !value->isNull() ? value->toDisplayText() : QStringLiteral("<null>"));
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// playersRows() written as a Jet file at `path`, its tables changed first.
bool writePlayersJet(const QString &path, const JetFixtureOptions &options,
                     void (*change)(std::vector<JetWriter::Table> &tables))
{
    std::vector<JetWriter::Table> tables;
    if (!jetFixtureTables(playersRows(), options, tables))
        return false;
    // `change` edits the table list between its making and its writing, so each faulty file
    // changes only what it needs.
    change(tables);
    return JetWriter::write(path, tables, jetFixtureWriterOptions(options));
}

void unchanged(std::vector<JetWriter::Table> &) {}

// Jet files with one fault each, written at `path`.
using FaultyJet = std::function<bool(const QString &path)>;

bool jetWithAnotherPassword(const QString &path)
{
    JetFixtureOptions options;
    options.password = QStringLiteral("another");
    return writePlayersJet(path, options, unchanged);
}

bool jetWithoutExamTable(const QString &path)
{
    return writePlayersJet(path, {}, [](std::vector<JetWriter::Table> &tables) {
        // Removes the second table, which the expected message names as exam.
        tables.erase(tables.begin() + 1);
    });
}

bool jetWithoutSearchLetters(const QString &path)
{
    return writePlayersJet(path, {}, [](std::vector<JetWriter::Table> &tables) {
        // Renames the last column of the first table, so the file has no chatpy column, as the
        // expected message says.
        tables.front().columns.back().name = QStringLiteral("pinyin");
    });
}

// The chat table's data page, after the definitions, overwritten.
bool jetWithAPageOverwritten(const QString &path)
{
    if (!writePlayersJet(path, {}, unchanged))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = f.readAll();
    // Treats the file as 4096-byte pages and scans from page 3 for the first page whose first byte
    // is 0x01. It keeps that page's first 14 bytes and overwrites the remaining 4082 (14 + 4082 =
    // 4096) with 0x7F. If no such page exists it returns false, so the row fails at file(path)
    // instead of testing an undamaged file.
    for (qsizetype page = 3; page * 4096 < bytes.size(); ++page) {
        if (bytes[page * 4096] == 0x01)
            return f.seek(page * 4096 + 14) && f.write(QByteArray(4082, '\x7F')) == 4082;
    }
    return false;
}

bool jet3File(const QString &path)
{
    // Copies a stored Jet 3 file, which the tool must refuse as an unsupported format.
    return QFile::copy(QStringLiteral(MARSHVEIL_TEST_DATA "/jet/V1997_no-password.mdb"), path);
}

// The three tables, their rows all moved to one long row.
bool jetWithRowsMovedToOneLongRow(const QString &path)
{
    // Gets the bytes of a three-table file, rewrites them with moveRowsToOneLongRow, and writes
    // them out as they are. It returns true only when every byte was written.
    QByteArray bytes = HostileJet::threeTables();
    HostileJet::moveRowsToOneLongRow(bytes, 8);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A data tool command run on the Jet file at `path`, with a folder of its
// own for what it writes; false when it fails, saying why in `message`.
using JetCommand = std::function<bool(const QString &path, const QString &folder, QString &message)>;

} // namespace

// Declaring the two std::function types as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(FaultyJet)
Q_DECLARE_METATYPE(JetCommand)

void TestDataTool::buildFromJet()
{
    QTemporaryDir dir;
    const QString jetFolder = dir.filePath(QStringLiteral("jet"));
    const QString storeFolder = dir.filePath(QStringLiteral("store"));
    QVERIFY(QDir().mkpath(jetFolder) && QDir().mkpath(storeFolder));
    JetFixtureOptions options;
    // Deleted rows lie between the kept ones, and Emendation is stored as a Double, so the build
    // must skip the former and turn the latter into the text the Jet file shows.
    options.deletedRows = true;
    options.emendationType = JetWriter::ColumnType::Double;
    QVERIFY(writeJetFixtureDatabase(jetFolder, playersRows(), options));

    // As a player would: the command with the file and the new store.
    QProcess tool;
    // The tool is run as its own process, and the store is written into a separate folder from the
    // Jet file.
    tool.start(QStringLiteral(MARSHVEIL_MVDATA),
               {QStringLiteral("build"), jetFolder + QStringLiteral("/info.mvd"),
                storeFolder + QStringLiteral("/info.mvd")});
    QVERIFY(tool.waitForFinished(60000));
    // On a non-zero exit the tool's standard error becomes the failure message.
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

    const DataBase jet(jetFolder);
    const DataBase store(storeFolder);
    const QStringList chat = {"chatinfo", "chatcode", "chatpy"};
    const QStringList exam = {"ExamQuestion", "ExamAnswer", "exampy"};
    const QStringList map = {"MapName", "Emendation"};
    // Search letters kept, and filled where the file has none.
    QCOMPARE(rowsOf(store, Statements::allChat(), chat),
             QStringList({"查询到4 条记录", "挥手|/hs|hs", "鞠躬|/jg|JG", "空代码||kdm",
                          "无代码|<null>|wdm"}));
    QCOMPARE(rowsOf(store, Statements::examByInitials("cc"), exam),
             QStringList({"查询到1 条记录", "长城在哪里？|北京|ccznl"}));
    // The rest as the Jet file gives it (but the search letters filled).
    const QStringList chatShown = {"chatinfo", "chatcode"};
    const QStringList examShown = {"ExamQuestion", "ExamAnswer"};
    const QList<Query> same = {
        Statements::chatByName("鞠躬"),         Statements::chatByInitials("j"),
        Statements::examByInitials("h"),        Statements::examByQuestion("长城在哪里？"),
        Statements::mapEmendation("沼泽镇"),    Statements::mapEmendation("落霞渡"),
    };
    for (const Query &query : same) {
        // Columns are picked by the query's SQL text: chat and exam queries leave out the
        // initials, since the build fills them, and anything else uses the map columns. Both
        // stores are read through the same DataBase class, so the built store must answer exactly
        // as the Jet file does.
        const QStringList &columns = query.sql.contains(QLatin1String("chat")) ? chatShown
            : query.sql.contains(QLatin1String("exam"))                        ? examShown
                                                                               : map;
        QCOMPARE(rowsOf(store, query, columns), rowsOf(jet, query, columns));
    }
}

void TestDataTool::jetDumpAndCheck()
{
    QTemporaryDir dir;
    // The fixture is written with default options, under the name info.mvd.
    QVERIFY(writeJetFixtureDatabase(dir.path(), playersRows()));
    const QString file = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    QVERIFY2(DataTool::dump(file, dir.filePath(QStringLiteral("dump")), DatabaseKey::password(), error),
             qPrintable(error));
    QFile dumped(dir.filePath(QStringLiteral("dump/chat.csv")));
    QVERIFY(dumped.open(QIODevice::ReadOnly));
    // In the dump, a NULL and an empty text both come out as an empty field, as do initials the
    // Jet file leaves empty.
    QCOMPARE(QString::fromUtf8(dumped.readAll()),
             QStringLiteral("chatinfo,chatcode,chatpy\n挥手,/hs,\n鞠躬,/jg,JG\n无代码,,\n空代码,,kdm\n"));
    QFile maps(dir.filePath(QStringLiteral("dump/mapemendation.csv")));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(maps.readAll()),
             QStringLiteral("MapName,Emendation\n沼泽镇,12.4\n落霞渡,\n"));

    QString report;
    QVERIFY2(DataTool::check(file, DatabaseKey::password(), report), qPrintable(report));
    // The report names the Jet format, and it lists table names as the file spells them, such as
    // MapEmendation.
    QVERIFY(report.contains(QStringLiteral("Jet 4.0")));
    QVERIFY(report.contains(QStringLiteral("chat: 4 rows")));
    QVERIFY(report.contains(QStringLiteral("exam: 2 rows")));
    QVERIFY(report.contains(QStringLiteral("MapEmendation: 2 rows")));
}

// Rows are every pairing of three commands with six faulty files: 18 rows, each named "<command>:
// <fault>".
void TestDataTool::jetErrorsNameFileAndTable_data()
{
    QTest::addColumn<FaultyJet>("file");
    QTest::addColumn<JetCommand>("command");
    QTest::addColumn<QString>("expected"); // after "<file>: "

    // Each entry wraps a DataTool call to the JetCommand signature. build writes info.mvd in the
    // given folder, dump writes a dump folder there, and check ignores the folder.
    const std::pair<const char *, JetCommand> commands[] = {
        {"build",
         [](const QString &path, const QString &folder, QString &message) {
             return DataTool::buildFromJet(path, folder + QStringLiteral("/info.mvd"),
                                           DatabaseKey::password(), message);
         }},
        {"dump",
         [](const QString &path, const QString &folder, QString &message) {
             return DataTool::dump(path, folder + QStringLiteral("/dump"), DatabaseKey::password(),
                                   message);
         }},
        {"check",
         [](const QString &path, const QString &, QString &message) {
             return DataTool::check(path, DatabaseKey::password(), message);
         }},
    };
    for (const auto &[name, command] : commands) {
        QTest::addRow("%s: wrong password", name)
            << FaultyJet(jetWithAnotherPassword) << command << QStringLiteral("数据文件密码不正确");
        QTest::addRow("%s: no exam table", name)
            << FaultyJet(jetWithoutExamTable) << command << QStringLiteral("数据文件中没有表 exam");
        QTest::addRow("%s: no search letters", name)
            << FaultyJet(jetWithoutSearchLetters) << command
            << QStringLiteral("table chat: 数据文件中没有列 chatpy");
        QTest::addRow("%s: a page overwritten", name)
            << FaultyJet(jetWithAPageOverwritten) << command << QStringLiteral("table chat: 数据文件已损坏");
        QTest::addRow("%s: Jet 3", name)
            << FaultyJet(jet3File) << command << QStringLiteral("不支持的数据文件格式 (Jet 3)");
        // 2,048 rows moved to one row of 4,000 characters: 8 MB of text
        // from a file of 86 KB.
        QTest::addRow("%s: rows all moved to one long row", name)
            << FaultyJet(jetWithRowsMovedToOneLongRow) << command
            << QStringLiteral("table chat: 数据文件已损坏");
    }
}

void TestDataTool::jetErrorsNameFileAndTable()
{
    QFETCH(FaultyJet, file);
    QFETCH(JetCommand, command);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("players.mdb"));
    // A faulty file that cannot even be written fails the row here.
    QVERIFY(file(path));
    QString message;
    // The test's folder serves as the command's folder, so a failed build must leave no info.mvd
    // in it.
    QVERIFY(!command(path, dir.path(), message));
    // A check goes on with the other tables: its report has a line for it.
    const QStringList lines = message.split(QLatin1Char('\n'));
    // Any line of the message may match. It must start with the file's path, ": " and the expected
    // text.
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [&](const QString &line) {
                             return line.startsWith(path + QStringLiteral(": ") + expected);
                         }),
             qPrintable(message));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("info.mvd"))));
}

void TestDataTool::checkTellsFormatAndVersions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");

    // An empty file name means the file is built in the test itself by the current tool.
    QTest::newRow("built today") << "" << "format: SQLCipher 4";
    // A file made by SQLCipher 3, kept with the tests.
    QTest::newRow("built by SQLCipher 3.4.1")
        << QStringLiteral(MARSHVEIL_TESTS_DIR "/data/store-format3.mvd")
        << "format: SQLCipher 3 (read in compatibility mode)";
}

void TestDataTool::checkTellsFormatAndVersions()
{
    // The data tool writes the 4 format, and reads both; its check says
    // which a file has, and what it read the file with.
    QFETCH(QString, file);
    QFETCH(QString, format);
    QTemporaryDir dir;
    // Builds a fresh info.mvd from a one-row chat.csv when the row gives no file.
    if (file.isEmpty()) {
        file = dir.filePath(QStringLiteral("info.mvd"));
        const QString chat = writeText(dir, QStringLiteral("chat.csv"), "chatinfo,chatcode,chatpy\n挥手,/hs,hs\n");
        QString error;
        QVERIFY2(DataTool::build(chat, QString(), QString(), file, DatabaseKey::password(), error),
                 qPrintable(error));
    }
    QString report;
    QVERIFY2(DataTool::check(file, DatabaseKey::password(), report), qPrintable(report));
    const QStringList lines = report.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), format);
    QCOMPARE(lines.size(), 6); // the format, three tables, the versions, and the last line's end
    // The fifth line names the SQLite and SQLCipher versions the tool read the file with.
    QCOMPARE(lines[4], QStringLiteral("read with SQLite 3.46.1, SQLCipher 4.6.1 community"));
}

void TestDataTool::sampleSourcesAreClean()
{
    // The sample sources parse, and no question or action name is there twice.
    const QDir data(QStringLiteral(MARSHVEIL_SOURCE_DATA));
    // Three of these files are exam and chat sources. mapemendation.csv is checked only for
    // parsing and unique keys.
    const QStringList sources = {QStringLiteral("chat.csv"), QStringLiteral("exam_history_geography.csv"),
                                 QStringLiteral("exam_literature_culture.csv"),
                                 QStringLiteral("mapemendation.csv")};
    // Questions collected across both exam files, so that a question present in both is caught.
    QSet<QString> questions;
    for (const QString &name : sources) {
        QFile file(data.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        CsvTable table;
        QString error;
        QVERIFY2(Csv::parse(file.readAll(), table, error), qPrintable(name + QStringLiteral(": ") + error));
        QSet<QString> keys;
        for (const CsvRecord &record : table.records) {
            const QString key = record.fields[0];
            // The first field is the row's key and must not be blank.
            QVERIFY2(!key.trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(!keys.contains(key), qPrintable(name + QStringLiteral(": twice: ") + key));
            keys.insert(key);
            if (name.startsWith(QLatin1String("exam"))) {
                QVERIFY2(!questions.contains(key), qPrintable(QStringLiteral("in both exam files: ") + key));
                questions.insert(key);
                // Exam rows also need a non-blank answer in the second field.
                QVERIFY2(!record.fields[1].trimmed().isEmpty(), qPrintable(key));
            }
        }
    }
    // The two exam files together must hold at least 300 distinct questions.
    QVERIFY(questions.size() >= 300);
}

void TestDataTool::sampleInitialsAreTheCheckedOnes()
{
    // Each sample row's initials, given in its source or made by the build,
    // are those checked by hand in sample_initials.tsv, which lists every row.
    QFile checkedFile(QStringLiteral(MARSHVEIL_TESTS_DIR "/sample_initials.tsv"));
    QVERIFY(checkedFile.open(QIODevice::ReadOnly));
    QHash<QString, QString> checked;
    // Blank lines and lines starting with '#' are skipped. Every other line must have exactly two
    // tab-separated parts: the row's text and its checked initials.
    for (const QString &line : QString::fromUtf8(checkedFile.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        QCOMPARE(parts.size(), 2);
        checked.insert(parts[0], parts[1]);
    }

    const QDir data(QStringLiteral(MARSHVEIL_SOURCE_DATA));
    QStringList wrong;
    int rows = 0;
    for (const QString &name : {QStringLiteral("chat.csv"), QStringLiteral("exam_history_geography.csv"),
                                QStringLiteral("exam_literature_culture.csv")}) {
        QFile file(data.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        CsvTable table;
        QString error;
        QVERIFY2(Csv::parse(file.readAll(), table, error), qPrintable(error));
        const bool chat = name == QLatin1String("chat.csv");
        // Column positions come from the header names, so the sources may order their columns as
        // they like.
        const int text = int(table.header.indexOf(chat ? "chatinfo" : "ExamQuestion"));
        const int given = int(table.header.indexOf(chat ? "chatpy" : "exampy"));
        QVERIFY(text >= 0 && given >= 0);
        for (const CsvRecord &record : table.records) {
            const QString &row = record.fields[text];
            QVERIFY2(checked.contains(row), qPrintable(QStringLiteral("not checked yet: ") + row));
            // Initials given in the source win once trimmed. Only a blank field falls back to what
            // PinyinInitials computes, matching what the build stores.
            const QString initials = record.fields[given].trimmed().isEmpty()
                                         ? PinyinInitials::shared().of(row)
                                         : record.fields[given].trimmed();
            // Every mismatch is collected so that one failure lists them all.
            if (initials != checked.value(row))
                wrong << QStringLiteral("%1: %2, checked: %3").arg(row, initials, checked.value(row));
            ++rows;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // Each row was already found in the checked list, so equal counts mean the list has no entry
    // beyond the sample rows.
    QCOMPARE(rows, int(checked.size()));
}

// Runs the test cases without creating an application object.
QTEST_APPLESS_MAIN(TestDataTool)
#include "tst_datatool.moc"
