// Building info.mvd from CSV sources: pinyin initials, faults named by file
// and line, no half-written database, dump and check.
#include "store/Connection.h"
#include "store/Csv.h"
#include "store/DataBase.h"
#include "store/DataTool.h"
#include "store/DatabaseKey.h"
#include "store/Pinyin.h"
#include "store/Statements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeText(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

class TestDataTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initials_data();
    void initials();
    void csvFaults_data();
    void csvFaults();
    void csvQuoting();
    void buildFillsInitials();
    void badSourceLeavesNoDatabase_data();
    void badSourceLeavesNoDatabase();
    void dumpAndCheck();
    void checkFindsMissingTable();
    void sampleSourcesAreClean();
};

void TestDataTool::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");

    QTest::newRow("two characters") << "微笑" << "wx";
    QTest::newRow("four characters") << "抱拳行礼" << "bqxl";
    QTest::newRow("Latin kept, lower-cased") << "OK手势" << "okss";
    QTest::newRow("digits kept") << "666点赞" << "666dz";
    QTest::newRow("punctuation dropped") << "长江，黄河？" << "cjhh";
    QTest::newRow("dash dropped") << "秦岭—淮河" << "qlhh";
    QTest::newRow("长 as in 长江, not as in 校长") << "长江和长城" << "cjhcc";
    QTest::newRow("longest known word") << "登长白山" << "dcbs";
    QTest::newRow("known word beside other text") << "西藏的首都" << "xzdsd";
    QTest::newRow("empty") << "" << "";
}

void TestDataTool::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    PinyinInitials pinyin;
    QVERIFY(pinyin.isValid());
    QCOMPARE(pinyin.of(text), initials);
}

void TestDataTool::csvFaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty file") << QByteArray() << "line 1: no header";
    QTest::newRow("short row") << QByteArray("a,b,c\n1,2,3\n4,5\n") << "line 3: 2 fields where the header has 3";
    QTest::newRow("long row") << QByteArray("a,b\n1,2,3\n") << "line 2: 3 fields where the header has 2";
    QTest::newRow("unclosed quote") << QByteArray("a,b\n1,\"open\n2,3\n") << "line 2: a quoted field is never closed";
    QTest::newRow("text after a quote") << QByteArray("a,b\n\"x\"y,2\n") << "line 2: text after a closing quote";
    QTest::newRow("stray quote") << QByteArray("a,b\n1,x\"y\n") << "line 2: a quote inside an unquoted field";
    QTest::newRow("not UTF-8") << QByteArray("a,b\n\xc4\xe3,\xba\xc3\n") << "the file is not UTF-8 text";
    QTest::newRow("line counted past a quoted line break")
        << QByteArray("a,b\n\"x\ny\",1\n1\n") << "line 4: 1 fields where the header has 2";
}

void TestDataTool::csvFaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    CsvTable table;
    QString message;
    QVERIFY(!Csv::parse(content, table, message));
    QCOMPARE(message, error);
}

void TestDataTool::csvQuoting()
{
    const QStringList fields = {QStringLiteral("a,b"), QStringLiteral("say \"hi\""),
                                QStringLiteral("two\nlines"), QStringLiteral("plain"), QString()};
    CsvTable table;
    QString error;
    QVERIFY(Csv::parse("h1,h2,h3,h4,h5\r\n" + Csv::formatRecord(fields) + "\n\n", table, error));
    QCOMPARE(table.records.size(), std::size_t(1));
    QCOMPARE(table.records[0].fields, fields);
    QCOMPARE(table.records[0].line, 2);
}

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
    const DataBase db(dir.path());
    auto hs = db.RunQuery(Statements::chatByInitials(QStringLiteral("hs")), status);
    QCOMPARE(hs->RecordCount(), 1L);
    QCOMPARE(hs->Fields(QStringLiteral("chatcode"))->toDisplayText(), QStringLiteral("/hs"));
    // Initials given in the source are kept.
    QCOMPARE(db.RunQuery(Statements::chatByInitials(QStringLiteral("xyz")), status)->RecordCount(), 1L);
    QCOMPARE(db.RunQuery(Statements::examByInitials(QStringLiteral("cczn")), status)->RecordCount(), 1L);
    QCOMPARE(db.RunQuery(Statements::mapEmendation(QStringLiteral("沼泽镇")), status)
                 ->Fields(QStringLiteral("Emendation"))
                 ->toDisplayText(),
             QStringLiteral("12.4"));
    QVERIFY(!QFile::exists(out + QStringLiteral(".building")));
}

void TestDataTool::badSourceLeavesNoDatabase_data()
{
    QTest::addColumn<QByteArray>("exam");
    QTest::addColumn<QString>("error");

    QTest::newRow("short row") << QByteArray("ExamQuestion,ExamAnswer,exampy\nq1,a1,\nq2,a2\n")
                               << "exam.csv: line 3: 2 fields where the header has 3";
    QTest::newRow("missing column") << QByteArray("ExamQuestion,Answer,exampy\nq,a,\n")
                                    << "exam.csv: line 1: the header has no column ExamAnswer";
    QTest::newRow("extra column")
        << QByteArray("ExamQuestion,ExamAnswer,exampy,note\nq,a,,n\n")
        << "exam.csv: line 1: the header has 4 columns, 3 expected (ExamQuestion,ExamAnswer,exampy)";
}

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
    QVERIFY(!DataTool::build(chat, examPath, QString(), out, DatabaseKey::password(), message));
    QCOMPARE(message, dir.filePath(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier build"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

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
    QVERIFY(report.contains(QStringLiteral("chat: 2 rows")));
    QVERIFY(report.contains(QStringLiteral("exam: 0 rows")));
    QVERIFY(!DataTool::check(out, "wrong password", report));
}

void TestDataTool::checkFindsMissingTable()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("info.mvd"));
    QString error;
    auto db = DataTool::createDatabase(out, DatabaseKey::password(), error);
    QVERIFY(db);
    QVERIFY(db->execute(QStringLiteral("DROP TABLE exam"), {}, error));
    db.reset();
    QString report;
    QVERIFY(!DataTool::check(out, DatabaseKey::password(), report));
    QVERIFY(report.contains(QStringLiteral("exam: no such table: exam")));
}

void TestDataTool::sampleSourcesAreClean()
{
    // The sample sources parse, and no question or action name is there twice.
    const QDir data(QStringLiteral(MARSHVEIL_SOURCE_DATA));
    const QStringList sources = {QStringLiteral("chat.csv"), QStringLiteral("exam_history_geography.csv"),
                                 QStringLiteral("exam_literature_culture.csv"),
                                 QStringLiteral("mapemendation.csv")};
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
            QVERIFY2(!key.trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(!keys.contains(key), qPrintable(name + QStringLiteral(": twice: ") + key));
            keys.insert(key);
            if (name.startsWith(QLatin1String("exam"))) {
                QVERIFY2(!questions.contains(key), qPrintable(QStringLiteral("in both exam files: ") + key));
                questions.insert(key);
                QVERIFY2(!record.fields[1].trimmed().isEmpty(), qPrintable(key));
            }
        }
    }
    QVERIFY(questions.size() >= 300);
}

QTEST_APPLESS_MAIN(TestDataTool)
#include "tst_datatool.moc"
