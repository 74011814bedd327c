// The query runner over the encrypted database: statuses, record sets, the
// program's statements, text order and case, and every way a query fails.
#include "Fixtures.h"
#include "store/sqlite/Connection.h"
#include "store/runner/DataBase.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/CipherKey.h"
#include "store/tables/Table.h"
#include "store/tables/TableCache.h"
#include "store/sqlite/SqliteTables.h"
#include "store/Statements.h"

#include "store/sqlite/SqliteSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "store/sqlite/SqliteCollation.h"
#include "store/text/Collation.h"
#include "store/text/Utf8.h"

#include <functional>
#include <optional>
#include <random>

#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>

namespace {

// Every row of a record set, its values joined by "|" (null as "<null>").
QStringList rows(Recordset *records)
{
    QStringList lines;
    for (; records && !records->isEOF(); records->MoveNext()) {
        QStringList values;
        for (int c = 0; c < records->columnCount(); ++c) {
            const std::optional<FieldValue> value = records->Fields(c);
            values << (value && !value->isNull() ? value->toDisplayText() : QStringLiteral("<null>"));
        }
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the files in a folder.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs `sql` on a new database at `path`: plain SQLite without a key, or
// encrypted the program's way with the program's tables already made.
bool makeDatabase(const QString &path, bool encrypted, const QString &sql)
{
    QString error;
    std::shared_ptr<Connection> connection;
    sqlite3 *db = nullptr;
    if (encrypted) {
        connection = SqliteSchema::createDatabase(path, DatabaseKey::password(), error);
        db = connection ? connection->handle() : nullptr;
    } else if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK
               || !SqliteCollation::registerOn(db)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (!db) {
        qWarning("cannot make %s: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    char *message = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        qWarning("%s", message);
    sqlite3_free(message);
    if (!encrypted)
        sqlite3_close(db);
    return ok;
}

// Changes bytes of a file in place.
bool patchFile(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

QStringList column(Recordset *records, const char *name)
{
    QStringList values;
    for (; records && !records->isEOF(); records->MoveNext())
        values << records->Fields(QString::fromLatin1(name))->toDisplayText();
    return values;
}

// Restores the password variable when a test changed it.
struct PasswordOverride {
    explicit PasswordOverride(const QByteArray &value) { qputenv("MARSHVEIL_DB_PASSWORD", value); }
    ~PasswordOverride() { qunsetenv("MARSHVEIL_DB_PASSWORD"); }
};

// The folder a failing query is run in.
enum class QueryFolder {
    Store,        // the test's database
    Empty,        // a folder with no info.mvd
    WithTextFile, // a folder whose info.mvd is no database
};

// What is done to a record set once some of its rows are read.
enum class Afterwards { Nothing, Close, Drop };

// Damage done to a database file from a stranger (whose pages are encrypted
// or not); false when it could not be done.
using Damage = std::function<bool(const QString &path, bool encrypted)>;

bool untouched(const QString &, bool)
{
    return true;
}

// The first column's text of the one row (100 'A's): its serial type (two
// bytes before the text) made as large as two bytes can say.
bool declaredLengthPastThePage(const QString &path, bool)
{
    const int text = int(fileContents(path).indexOf(QByteArray(100, 'A')));
    return text > 4 && patchFile(path, text - 4, QByteArray("\xff\x7f", 2));
}

// Every page after the first (the schema's): the tables and indexes.
bool garbageAfterTheSchema(const QString &path, bool encrypted)
{
    const int pageSize = encrypted ? 8192 : 4096;
    const qint64 size = fileContents(path).size();
    if (size < 2 * pageSize)
        return false;
    QByteArray garbage(int(size - pageSize), '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) >> 3);
    return patchFile(path, pageSize, garbage);
}

// A hot journal beside the file, which a writer would play back into it.
bool journalBeside(const QString &path, bool)
{
    QFile journal(path + QStringLiteral("-journal"));
    const QByteArray bytes = QByteArray::fromHex("d9d505f920a163d7") + QByteArray(4088, '\x11');
    return journal.open(QIODevice::WriteOnly) && journal.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Query)
Q_DECLARE_METATYPE(QueryFolder)
Q_DECLARE_METATYPE(Afterwards)
Q_DECLARE_METATYPE(Damage)

class TestStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queryStatus();
    void emptyResult();
    void sampleStatementsInOrder();
    void caseIsIgnored();
    void wildcardsAndQuotes_data();
    void wildcardsAndQuotes();
    void failures_data();
    void failures();
    void missingFileIsNotCreated();
    void nullIsNotEmpty();
    void firstRowOnly();
    void actionStatement();
    void queryTextTrimmed();
    void separateConnections();
    void statusCountsWhenRead_data();
    void statusCountsWhenRead();
    void textOrderAsTheCollatorHasIt();
    void rowsReadTheSameAfterCounting_data();
    void rowsReadTheSameAfterCounting();
    void recordSetLetsGoOfTheFile_data();
    void recordSetLetsGoOfTheFile();
    void rowsBeforeADamagedRow_data();
    void rowsBeforeADamagedRow();
    void rowsAsTheyWereWhenQueried_data();
    void rowsAsTheyWereWhenQueried();
    void queryThatWritesIsRefused();
    void unreadableWithoutKey();
    void formatThreeStore_data();
    void formatThreeStore();
    void libraryVersions();
    void formats_data();
    void formats();
    void formatFollowsTheFile();
    void folderNames_data();
    void folderNames();
    void craftedFiles_data();
    void craftedFiles();
    void tablesKeptOnlyAsMade_data();
    void tablesKeptOnlyAsMade();
    void tableOverItsBudgetNotKept();
    void wellFormedUtf8AsReadCharacterByCharacter();
    void statementsThatReachOut_data();
    void statementsThatReachOut();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_sampleFolder;
};

void TestStore::initTestCase()
{
    m_folder = m_dir.filePath(QStringLiteral("fixture"));
    QVERIFY(QDir().mkpath(m_folder));
    FixtureData data;
    data.chat = {
        {QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
        {QStringLiteral("OK手势"), QStringLiteral("/ok"), QStringLiteral("okss")},
        {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")},
        {QStringLiteral("空代码"), std::nullopt, QStringLiteral("kdm")},
        {QStringLiteral("空文本"), QString(""), QStringLiteral("kwb")},
        {QStringLiteral("双份"), QStringLiteral("/first"), QStringLiteral("sf")},
        {QStringLiteral("双份"), QStringLiteral("/second"), QStringLiteral("sf")},
        {QStringLiteral("it's"), QStringLiteral("/quote"), QStringLiteral("it's")},
        {QStringLiteral("百分"), QStringLiteral("/percent"), QStringLiteral("%x")},
        {QStringLiteral("阿弥陀佛"), QStringLiteral("/amtf"), QStringLiteral("amtf")},
    };
    data.exam = {
        {QStringLiteral("长江是中国最长的河流吗？"), QStringLiteral("是"), QStringLiteral("cjszgzcdhlm")},
        {QStringLiteral("Abc是什么？"), QStringLiteral("字母"), QStringLiteral("abcssm")},
    };
    data.mapEmendation = {{QStringLiteral("沼泽镇"), QStringLiteral("10")},
                          {QStringLiteral("空值"), std::nullopt}};
    QVERIFY(writeFixtureDatabase(m_folder, data));

    m_sampleFolder = m_dir.filePath(QStringLiteral("sample"));
    QVERIFY(QDir().mkpath(m_sampleFolder));
    QVERIFY(QFile::copy(QStringLiteral(MARSHVEIL_SAMPLE_DATABASE),
                        m_sampleFolder + QStringLiteral("/info.mvd")));
}

void TestStore::queryStatus()
{
    QString status;
    auto records = DataBase(m_folder).RunQuery(Statements::allChat(), status);
    QVERIFY(records);
    QCOMPARE(status, QStringLiteral("查询到10 条记录"));
    QCOMPARE(records->RecordCount(), 10L);
    QVERIFY(!records->isBOF());
    QVERIFY(!records->isEOF());
}

void TestStore::emptyResult()
{
    QString status;
    auto records = DataBase(m_folder).RunQuery(Statements::chatByName(QStringLiteral("没有")), status);
    QVERIFY(records);
    QCOMPARE(status, QStringLiteral("查询到0 条记录"));
    QVERIFY(records->isBOF());
    QVERIFY(records->isEOF());
    QVERIFY(!records->Fields(QStringLiteral("chatcode")));
}

void TestStore::sampleStatementsInOrder()
{
    const DataBase db(m_sampleFolder);
    QString status;

    // Names in pinyin order: the first letters of the initials never go
    // back (names that begin with Latin letters or digits come first).
    auto all = db.RunQuery(Statements::allChat(), status);
    QVERIFY(all);
    QVERIFY(all->RecordCount() >= 100);
    QChar last;
    int han = 0;
    for (; !all->isEOF(); all->MoveNext()) {
        const QString name = all->Fields(QStringLiteral("chatinfo"))->toDisplayText();
        if (name.isEmpty() || name[0].unicode() < 0x4E00)
            continue;
        const QChar initial = all->Fields(QStringLiteral("chatpy"))->toDisplayText().at(0);
        QVERIFY2(initial >= last, qPrintable(name));
        last = initial;
        ++han;
    }
    QVERIFY(han > 90);

    // The same order every time, and the prefix search keeps it.
    const QStringList names = column(db.RunQuery(Statements::allChat(), status).get(), "chatinfo");
    QCOMPARE(column(db.RunQuery(Statements::allChat(), status).get(), "chatinfo"), names);
    const QStringList h = column(db.RunQuery(Statements::chatByInitials(QStringLiteral("h")), status).get(),
                                 "chatinfo");
    QVERIFY(!h.isEmpty());
    QStringList expected;
    for (const QString &name : names) {
        if (h.contains(name))
            expected << name;
    }
    QCOMPARE(h, expected);

    auto code = db.RunQuery(Statements::chatByName(names.first()), status);
    QVERIFY(code && !code->isEOF());
    QVERIFY(code->Fields(QStringLiteral("chatcode"))->toDisplayText().startsWith(QLatin1Char('/')));

    const QStringList questions =
        column(db.RunQuery(Statements::allExam(), status).get(), "ExamQuestion");
    QVERIFY(questions.size() >= 300);
    QCOMPARE(QSet<QString>(questions.begin(), questions.end()).size(), questions.size());
    auto one = db.RunQuery(Statements::examByQuestion(questions[5]), status);
    QCOMPARE(one->RecordCount(), 1L);
    QVERIFY(!one->Fields(QStringLiteral("ExamAnswer"))->toDisplayText().isEmpty());
    const QStringList q = column(
        db.RunQuery(Statements::examByInitials(QStringLiteral("zg")), status).get(), "ExamQuestion");
    QVERIFY(!q.isEmpty());
    for (const QString &question : q)
        QVERIFY(questions.indexOf(question) >= 0);

    auto map = db.RunQuery(Statements::mapEmendation(QStringLiteral("no such map")), status);
    QVERIFY(map && map->isEOF());
}

void TestStore::caseIsIgnored()
{
    const DataBase db(m_folder);
    QString status;
    QCOMPARE(column(db.RunQuery(Statements::chatByInitials(QStringLiteral("OK")), status).get(), "chatcode"),
             QStringList{QStringLiteral("/ok")});
    QCOMPARE(column(db.RunQuery(Statements::chatByInitials(QStringLiteral("ok")), status).get(), "chatcode"),
             QStringList{QStringLiteral("/ok")});
    QCOMPARE(column(db.RunQuery(Statements::chatByName(QStringLiteral("ok手势")), status).get(), "chatcode"),
             QStringList{QStringLiteral("/ok")});
    QCOMPARE(column(db.RunQuery(Statements::examByQuestion(QStringLiteral("abc是什么？")), status).get(),
                    "ExamAnswer"),
             QStringList{QStringLiteral("字母")});
}

void TestStore::wildcardsAndQuotes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");

    QTest::newRow("nothing typed: everything") << "" << 10;
    QTest::newRow("percent alone: everything") << "%" << 10;
    QTest::newRow("underscore: any first letter") << "_" << 10;
    QTest::newRow("apostrophe is an ordinary character") << "it'" << 1;
    QTest::newRow("lone apostrophe finds nothing, breaks nothing") << "'" << 0;
    QTest::newRow("injection attempt") << "' or '1'='1" << 0;
    QTest::newRow("statement smuggling") << "x'; drop table chat; --" << 0;
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('a')) << 0;
    QTest::newRow("hint text finds nothing") << "直接输入拼音首个字母可快速检索" << 0;
}

void TestStore::wildcardsAndQuotes()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QString status;
    auto records = DataBase(m_folder).RunQuery(Statements::chatByInitials(typed), status);
    QVERIFY2(records, qPrintable(status));
    QCOMPARE(records->RecordCount(), long(rows));
    // The table is still whole.
    QCOMPARE(DataBase(m_folder).RunQuery(Statements::allChat(), status)->RecordCount(), 10L);
}

void TestStore::failures_data()
{
    QTest::addColumn<QueryFolder>("where");
    QTest::addColumn<QByteArray>("password"); // empty: the program's own
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("description");

    const QueryFolder store = QueryFolder::Store;
    QTest::newRow("missing file") << QueryFolder::Empty << QByteArray() << "select * from chat"
                                  << "unable to open database file";
    QTest::newRow("wrong password") << store << QByteArray("not the password") << "select * from chat"
                                    << "file is not a database";
    QTest::newRow("not a database") << QueryFolder::WithTextFile << QByteArray() << "select * from chat"
                                    << "file is not a database";
    QTest::newRow("missing table") << store << QByteArray() << "select * from nosuchtable"
                                   << "no such table: nosuchtable";
    QTest::newRow("missing column") << store << QByteArray() << "select * from chat where nosuchcolumn=1"
                                    << "no such column: nosuchcolumn";
    QTest::newRow("unbalanced quote pasted into the text")
        << store << QByteArray() << "select * from chat where chatinfo='it's'" << "near \"s\": syntax error";
    QTest::newRow("two statements") << store << QByteArray() << "select * from chat; delete from chat"
                                    << "characters found after end of SQL statement";
}

void TestStore::failures()
{
    QFETCH(QueryFolder, where);
    QFETCH(QByteArray, password);
    QFETCH(QString, sql);
    QFETCH(QString, description);

    QTemporaryDir dir;
    const QString folder = where == QueryFolder::Store ? m_folder : dir.path();
    if (where == QueryFolder::WithTextFile) {
        QFile file(dir.filePath(QStringLiteral("info.mvd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    std::optional<PasswordOverride> otherPassword;
    if (!password.isEmpty())
        otherPassword.emplace(password);

    QString status;
    auto records = DataBase(folder).RunQuery(sql, status);
    QVERIFY(!records);
    QCOMPARE(status, QStringLiteral("查询错误:") + description);
    QVERIFY(!status.contains(QString::fromUtf8(DatabaseKey::password())));
    // The table survives whatever was tried.
    otherPassword.reset();
    QCOMPARE(DataBase(m_folder).RunQuery(Statements::allChat(), status)->RecordCount(), 10L);
}

void TestStore::missingFileIsNotCreated()
{
    QTemporaryDir dir;
    QString status;
    QVERIFY(!DataBase(dir.path()).RunQuery(Statements::allChat(), status));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("info.mvd"))));
}

void TestStore::nullIsNotEmpty()
{
    const DataBase db(m_folder);
    QString status;
    auto nullCode = db.RunQuery(Statements::chatByName(QStringLiteral("空代码")), status);
    QVERIFY(nullCode->Fields(QStringLiteral("chatcode"))->isNull());
    QVERIFY(!nullCode->Fields(QStringLiteral("chatcode"))->toText());
    auto emptyCode = db.RunQuery(Statements::chatByName(QStringLiteral("空文本")), status);
    QVERIFY(!emptyCode->Fields(QStringLiteral("chatcode"))->isNull());
    QCOMPARE(*emptyCode->Fields(QStringLiteral("chatcode"))->toText(), QString());
    auto nullScale = db.RunQuery(Statements::mapEmendation(QStringLiteral("空值")), status);
    QVERIFY(!nullScale->isEOF());
    QVERIFY(!nullScale->Fields(QStringLiteral("Emendation"))->toText());
    // Column names are found whatever their case.
    QCOMPARE(db.RunQuery(Statements::mapEmendation(QStringLiteral("沼泽镇")), status)
                 ->Fields(QStringLiteral("EMENDATION"))
                 ->toDisplayText(),
             QStringLiteral("10"));
}

void TestStore::firstRowOnly()
{
    QString status;
    auto records = DataBase(m_folder).RunQuery(Statements::chatByName(QStringLiteral("双份")), status);
    QCOMPARE(records->RecordCount(), 2L);
    QCOMPARE(records->Fields(QStringLiteral("chatcode"))->toDisplayText(), QStringLiteral("/first"));
}

void TestStore::actionStatement()
{
    // The database is only read: an action statement runs on a connection
    // that cannot write, and fails with the database's words.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(m_folder + QStringLiteral("/info.mvd"), dir.filePath(QStringLiteral("info.mvd"))));
    const QByteArray before = fileContents(dir.filePath(QStringLiteral("info.mvd")));
    const DataBase db(dir.path());
    QString status;
    QVERIFY(!db.RunQuery(QStringLiteral("update chat set chatcode='/wave' where chatinfo='挥手'"), status));
    QCOMPARE(status, QStringLiteral("查询错误:attempt to write a readonly database"));
    QCOMPARE(column(db.RunQuery(Statements::chatByName(QStringLiteral("挥手")), status).get(), "chatcode"),
             QStringList{QStringLiteral("/huishou")});
    QVERIFY(!db.RunQuery(QStringLiteral("DELETE from chat where chatpy='hs'"), status));
    QCOMPARE(status, QStringLiteral("查询错误:attempt to write a readonly database"));
    // Every word found in "INSERT,DELETE,UPDATE" counts, even an empty one
    // before a leading blank; the text then runs unchanged.
    QVERIFY(!db.RunQuery(QStringLiteral(" select * from chat"), status));
    QCOMPARE(status, QStringLiteral("query successful"));
    QVERIFY(!db.RunQuery(QStringLiteral("update nosuchtable set x=1"), status));
    QCOMPARE(status, QStringLiteral("查询错误:no such table: nosuchtable"));
    QCOMPARE(db.RunQuery(Statements::allChat(), status)->RecordCount(), 10L);
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("info.mvd"))), before);
}

void TestStore::queryTextTrimmed()
{
    QString status;
    auto records = DataBase(m_folder).RunQuery(QStringLiteral("select * from chat   "), status);
    QVERIFY(records);
    QCOMPARE(status, QStringLiteral("查询到10 条记录"));
}

void TestStore::separateConnections()
{
    const DataBase db(m_folder);
    QString status;
    auto first = db.RunQuery(Statements::allChat(), status);
    auto second = db.RunQuery(Statements::allExam(), status);
    first->Close();
    first.reset();
    QCOMPARE(second->RecordCount(), 2L);
    QVERIFY(!second->Fields(QStringLiteral("ExamQuestion"))->toDisplayText().isEmpty());
    second->MoveNext();
    QVERIFY(!second->isEOF());
}

void TestStore::statusCountsWhenRead_data()
{
    QTest::addColumn<int>("rowsRead");
    QTest::addColumn<Afterwards>("then");
    QTest::addColumn<bool>("stillCounted"); // the record set is there to tell its count

    QTest::newRow("read at once") << 0 << Afterwards::Nothing << true;
    QTest::newRow("after some rows") << 3 << Afterwards::Nothing << true;
    QTest::newRow("after every row") << 10 << Afterwards::Nothing << true;
    QTest::newRow("after the record set closed") << 2 << Afterwards::Close << false;
    QTest::newRow("after the record set went") << 2 << Afterwards::Drop << false;
}

void TestStore::statusCountsWhenRead()
{
    // The rows are read as the caller moves on; the count in the status is
    // right whenever it is read.
    QFETCH(int, rowsRead);
    QFETCH(Afterwards, then);
    QFETCH(bool, stillCounted);
    QueryStatus status;
    auto records = DataBase(m_folder).RunQuery(Statements::allChat(), status);
    QVERIFY(records);
    for (int i = 0; i < rowsRead; ++i)
        records->MoveNext();
    QCOMPARE(records->isEOF(), rowsRead >= 10);
    switch (then) {
    case Afterwards::Nothing:
        break;
    case Afterwards::Close:
        records->Close();
        break;
    case Afterwards::Drop:
        records.reset();
        break;
    }
    QCOMPARE(status.text(), QStringLiteral("查询到10 条记录"));
    if (stillCounted)
        QCOMPARE(records->RecordCount(), 10L);
}

// The text order takes a short way where the first differing characters
// decide: it must give every pair of texts the order the collator itself
// gives them. Random texts from characters of many kinds (Chinese, Latin of
// both cases, digits, punctuation, full-width forms, kana, Hangul, Bopomofo,
// combining marks, characters beyond the Basic Multilingual Plane, broken
// UTF-8), many of them sharing a beginning.
void TestStore::textOrderAsTheCollatorHasIt()
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *reference = ucol_open("zh", &status);
    QVERIFY(U_SUCCESS(status));
    ucol_setStrength(reference, UCOL_SECONDARY);
    const QStringList pieces = {
        QStringLiteral("挥"), QStringLiteral("手"), QStringLiteral("长"), QStringLiteral("行"),
        QStringLiteral("重"), QStringLiteral("阿"), QStringLiteral("啊"), QStringLiteral("吖"),
        QStringLiteral("一"), QStringLiteral("乙"), QStringLiteral("龘"), QStringLiteral("〇"),
        QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("Z"),
        QStringLiteral("0"), QStringLiteral("9"), QStringLiteral(" "), QStringLiteral("-"),
        QStringLiteral("，"), QStringLiteral("？"), QStringLiteral("?"), QStringLiteral("Ａ"),
        QStringLiteral("ａ"), QStringLiteral("あ"), QStringLiteral("ア"), QStringLiteral("ｱ"),
        QStringLiteral("가"), QStringLiteral("ㄱ"), QStringLiteral("ㄅ"), QStringLiteral("ㄆ"),
        QStringLiteral("é"), QStringLiteral("e\u0301"), QStringLiteral("\u0301"), QStringLiteral("ß"),
        QStringLiteral("ǚ"), QStringLiteral("ü"), QStringLiteral("l·"), QStringLiteral("\U0001F600"),
        QStringLiteral("\U00020000"), QStringLiteral("\t"), QStringLiteral("\uFFFD"), QStringLiteral("ﬁ"),
    };
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    std::uniform_int_distribution<int> length(0, 8);
    const auto text = [&] {
        QString t;
        for (int n = length(random); n > 0; --n)
            t += pieces[pick(random)];
        return t.toUtf8();
    };
    const auto sign = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
    for (int i = 0; i < 100000; ++i) {
        QByteArray a = text();
        QByteArray b = i % 2 ? text() : a + text();
        if (i % 3 == 0)
            b = a.left(int(a.size()) / 2) + text();
        if (i % 50 == 0)
            b.append(char(0xE6)); // a broken character at the end
        UErrorCode compareStatus = U_ZERO_ERROR;
        const int expected =
            sign(ucol_strcollUTF8(reference, a.constData(), int(a.size()), b.constData(), int(b.size()),
                                  &compareStatus));
        if (U_FAILURE(compareStatus))
            continue; // broken UTF-8 the collator refuses
        const int got = sign(Collation::compare(a.constData(), int(a.size()), b.constData(), int(b.size())));
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\": %3, the collator says %4")
                                 .arg(QString::fromUtf8(a), QString::fromUtf8(b))
                                 .arg(got)
                                 .arg(expected)));
    }
    ucol_close(reference);
}

void TestStore::rowsReadTheSameAfterCounting_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<int>("countAfter"); // rows read before the count is asked

    const struct {
        const char *name;
        Query query;
    } statements[] = {
        {"every action", Statements::allChat()},
        {"actions by initials, sorted", Statements::chatByInitials(QStringLiteral("k"))},
        {"an action by name", Statements::chatByName(QStringLiteral("双份"))},
        {"every question", Statements::allExam()},
        {"questions by initials, sorted", Statements::examByInitials(QString())},
    };
    for (const auto &s : statements) {
        for (int after : {0, 1, 2, 100}) {
            QTest::addRow("%s, counted after %d rows", s.name, after) << s.query << after;
        }
    }
}

void TestStore::rowsReadTheSameAfterCounting()
{
    // Counting passes the rows not yet read and keeps them: every column of
    // every row reads afterwards as it would have without the count, nulls,
    // empty texts and numbers included.
    QFETCH(Query, query);
    QFETCH(int, countAfter);
    const DataBase db(m_folder);
    const auto everyField = [](Recordset &records) {
        QStringList fields;
        for (int c = 0; c < records.columnCount(); ++c) {
            const auto value = records.Fields(c);
            fields << (value ? QStringLiteral("%1:%2").arg(int(value->type())).arg(value->toDisplayText())
                             : QStringLiteral("missing"));
        }
        return fields.join(QLatin1Char('|'));
    };
    // Without a status, which would count the rows at once.
    QStringList expected;
    long rows = 0;
    for (auto plain = db.RunQuery(query); !plain->isEOF(); plain->MoveNext(), ++rows)
        expected << everyField(*plain);

    auto records = db.RunQuery(query);
    QStringList read;
    for (int i = 0; i < countAfter && !records->isEOF(); ++i, records->MoveNext())
        read << everyField(*records);
    QCOMPARE(records->RecordCount(), rows);
    QCOMPARE(records->isEOF(), read.size() == rows);
    for (; !records->isEOF(); records->MoveNext())
        read << everyField(*records);
    QCOMPARE(read, expected);
    QVERIFY(!records->Fields(0));
    QCOMPARE(records->RecordCount(), rows);
}

void TestStore::recordSetLetsGoOfTheFile_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<qint64>("budget"); // bytes the rows may take in memory
    QTest::addColumn<int>("before");    // rows read before
    QTest::addColumn<bool>("letGo");

    const struct {
        const char *name;
        Query query;
    } queries[] = {
        {"in an index's order", Statements::allChat()},
        {"sorted by SQLite",
         Query{QStringLiteral("select * from chat order by chatpy desc, rowid asc"), {}}},
        {"found by initials", Statements::chatByInitials(QStringLiteral("N"))},
    };
    const struct {
        const char *name;
        qint64 bytes;
        bool letGo;
    } budgets[] = {
        {"within the budget", qint64(1) << 30, true},
        {"no budget", 0, false},
        {"over the budget after a few rows", 2000, false},
    };
    for (const auto &q : queries) {
        for (const auto &b : budgets) {
            for (const int before : {0, 1, 300})
                QTest::addRow("%s, %s, %d rows read before", q.name, b.name, before)
                    << q.query << b.bytes << before << b.letGo;
        }
    }
}

void TestStore::recordSetLetsGoOfTheFile()
{
    // A record set over rows that SQLite reads from the file holds the file
    // open. Asked to let go of it, it reads the rest of its rows into memory
    // when they fit in its budget, and closes its connection; beyond the
    // budget it reads on from the file. Either way it gives every row as it
    // would have, numbers, blobs, nulls and empty texts included.
    QFETCH(Query, query);
    QFETCH(qint64, budget);
    QFETCH(int, before);
    QFETCH(bool, letGo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    QVERIFY(makeDatabase(
        path, false,
        QStringLiteral(
            "CREATE TABLE chat(chatinfo, chatcode, chatpy);"
            "CREATE INDEX chat_by_info ON chat(chatinfo, chatcode, chatpy);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
            "INSERT INTO chat SELECT CASE WHEN i % 50 = 0 THEN NULL WHEN i % 7 = 0 THEN i "
            "ELSE printf('名%04d', i) END, CASE WHEN i % 3 = 0 THEN i * 1.5 "
            "WHEN i % 11 = 0 THEN x'00ff' ELSE '' END, printf('n%d', i % 10) FROM n;")));
    const DataBase db = DataBase::unencrypted(dir.path()).direct();
    const auto everyField = [](Recordset &records) {
        QStringList fields;
        for (int c = 0; c < records.columnCount(); ++c) {
            const auto value = records.Fields(c);
            fields << (value ? QStringLiteral("%1:%2")
                                   .arg(int(value->type()))
                                   .arg(value->toDisplayText())
                             : QStringLiteral("missing"));
        }
        return fields.join(QLatin1Char('|'));
    };
    QStringList expected;
    for (auto plain = db.RunQuery(query); !plain->isEOF(); plain->MoveNext())
        expected << everyField(*plain);
    QCOMPARE(expected.size(), 600);
    QCOMPARE(Connection::openCount(), 0);

    auto records = db.RunQuery(query);
    records->setKeepBudget(budget);
    QStringList read;
    for (int i = 0; i < before; ++i, records->MoveNext())
        read << everyField(*records);
    QCOMPARE(records->letGoOfFile(), letGo);
    QCOMPARE(Connection::openCount(), letGo ? 0 : 1);
    if (const std::optional<bool> held = fileHeldOpen(path))
        QCOMPARE(*held, !letGo);
    // Rows kept from the first on can be read from any place.
    QCOMPARE(records->canMove(), letGo && before == 0);
    if (records->canMove()) {
        QVERIFY(records->moveTo(599));
        QCOMPARE(everyField(*records), expected.back());
        QVERIFY(records->moveTo(0));
    }
    QCOMPARE(records->RecordCount(), 600L);
    for (; !records->isEOF(); records->MoveNext())
        read << everyField(*records);
    QCOMPARE(read, expected);
    records->Close();
    QCOMPARE(Connection::openCount(), 0);
}

void TestStore::rowsBeforeADamagedRow_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::newRow("read on from the file") << qint64(0);
    QTest::newRow("asked to let go of the file") << (qint64(1) << 30);
}

void TestStore::rowsBeforeADamagedRow()
{
    // A row that cannot be read ends the rows, whether the rows before it
    // were kept to let go of the file or not: the file stays held, and the
    // rows before it are given once each.
    QFETCH(qint64, budget);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    QVERIFY(makeDatabase(
        path, false,
        QStringLiteral(
            "CREATE TABLE chat(chatinfo TEXT, chatcode TEXT, chatpy TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
            "INSERT INTO chat SELECT printf('名%04d', i), '/c', 'n' FROM n;"
            "INSERT INTO chat VALUES(printf('%.100c', 'A'), '/x', 'a');"
            "INSERT INTO chat VALUES('后', '/h', 'h');")));
    QVERIFY(declaredLengthPastThePage(path, false));
    auto records = DataBase::unencrypted(dir.path())
                       .direct()
                       .RunQuery(Query{QStringLiteral("select * from chat"), {}});
    QVERIFY(records);
    records->setKeepBudget(budget);
    QVERIFY(!records->letGoOfFile());
    QCOMPARE(Connection::openCount(), 1);
    const QStringList names = column(records.get(), "chatinfo");
    QCOMPARE(names.size(), 400);
    QCOMPARE(names.back(), QStringLiteral("名0399"));
    QCOMPARE(records->RecordCount(), -1L);
    records.reset();
    QCOMPARE(Connection::openCount(), 0);
}

void TestStore::rowsAsTheyWereWhenQueried_data()
{
    QTest::addColumn<bool>("kept"); // the table kept in memory, or SQLite's own rows
    QTest::newRow("kept table") << true;
    QTest::newRow("SQLite's rows") << false;
}

void TestStore::rowsAsTheyWereWhenQueried()
{
    // A data file replaced while a record set is open: the record set reads
    // on from the file it opened, and the next query sees the new one.
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(m_folder + QStringLiteral("/info.mvd"), dir.filePath(QStringLiteral("info.mvd"))));
    const DataBase db = kept ? DataBase(dir.path()) : DataBase(dir.path()).direct();
    QString status;
    auto before = db.RunQuery(Statements::allChat(), status);
    before->MoveNext();
    FixtureData replacement;
    replacement.chat = {{QStringLiteral("新的"), QStringLiteral("/new"), QStringLiteral("xd")}};
#ifdef Q_OS_WIN
    if (!kept) {
        // On Windows SQLite opens the file without letting it be renamed
        // over (no FILE_SHARE_DELETE): while the record set is open the new
        // file cannot take its place, and the record set reads on from the
        // old one, whole. Once the record set has gone, the replacement
        // succeeds.
        QVERIFY(!replaceFixtureDatabase(dir.path(), replacement));
        QCOMPARE(before->RecordCount(), 10L);
        QCOMPARE(column(before.get(), "chatinfo").size(), 9);
        before.reset();
    }
#endif
    // Rows kept in memory hold nothing of the file open, on any system.
    if (before) {
        QVERIFY(replaceFixtureDatabase(dir.path(), replacement));
        QCOMPARE(before->RecordCount(), 10L);
        QCOMPARE(column(before.get(), "chatinfo").size(), 9);
    } else {
        QVERIFY(replaceFixtureDatabase(dir.path(), replacement));
    }
    QCOMPARE(column(db.RunQuery(Statements::allChat(), status).get(), "chatinfo"),
             QStringList{QStringLiteral("新的")});
}

void TestStore::queryThatWritesIsRefused()
{
    // A statement that would change the database but is not an action
    // statement by its first word fails as a query, and changes nothing.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(m_folder + QStringLiteral("/info.mvd"), dir.filePath(QStringLiteral("info.mvd"))));
    const QByteArray before = fileContents(dir.filePath(QStringLiteral("info.mvd")));
    const DataBase db(dir.path());
    QString status;
    QVERIFY(!db.RunQuery(QStringLiteral("replace into chat values('新的','/new','xd')"), status));
    QCOMPARE(status, QStringLiteral("查询错误:attempt to write a readonly database"));
    QCOMPARE(db.RunQuery(Statements::chatByName(QStringLiteral("新的")), status)->RecordCount(), 0L);
    QCOMPARE(db.RunQuery(Statements::allChat(), status)->RecordCount(), 10L);
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("info.mvd"))), before);
}

void TestStore::unreadableWithoutKey()
{
    // Plain SQLite, without the key, sees no database.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QByteArray(MARSHVEIL_SAMPLE_DATABASE).constData(), &db,
                             SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    QCOMPARE(rc, SQLITE_NOTADB);
    sqlite3_close(db);
}

void TestStore::formatThreeStore_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QStringList>("expected");

    // tests/data/store-format3.mvd was built by the data tool of SQLCipher
    // 3.4.1 from the CSV files beside it, and is kept as it was made.
    const QString apostrophe = QStringLiteral("it's 我的");
    QTest::newRow("every chat action")
        << Statements::allChat().sql << QStringList()
        << QStringList{QStringLiteral("逗号,引号\"|/comma|dhyh"), QStringLiteral("挥手|/huishou|hs"),
                       QStringLiteral("鞠躬|/jugong|jg"), QStringLiteral("空代码||kdm"),
                       QStringLiteral("it's 我的|/mine|itswd")};
    QTest::newRow("by a name with an apostrophe")
        << Statements::chatByName(apostrophe).sql << QStringList{apostrophe}
        << QStringList{QStringLiteral("it's 我的|/mine|itswd")};
    QTest::newRow("by initials") << Statements::chatByInitials(QStringLiteral("K")).sql
                                 << Statements::chatByInitials(QStringLiteral("K")).parameters
                                 << QStringList{QStringLiteral("空代码||kdm")};
    QTest::newRow("every exam question")
        << Statements::allExam().sql << QStringList()
        << QStringList{QStringLiteral("《水浒传》的作者是谁？|施耐庵|shzdzzss"),
                       QStringLiteral("长江是中国最长的河流吗？|是|cjszgzcdhlm")};
    QTest::newRow("a map's scale") << Statements::mapEmendation(QStringLiteral("雾隐林")).sql
                                   << QStringList{QStringLiteral("雾隐林")}
                                   << QStringList{QStringLiteral("雾隐林|12.4")};
    QTest::newRow("a map without a row")
        << Statements::mapEmendation(QStringLiteral("落霞渡")).sql
        << QStringList{QStringLiteral("落霞渡")} << QStringList();
}

void TestStore::formatThreeStore()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, parameters);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("info.mvd"));
    QVERIFY(QFile::copy(QStringLiteral(MARSHVEIL_TEST_DATA) + QStringLiteral("/store-format3.mvd"), file));
    const QByteArray before = fileContents(file);
    QVERIFY(!before.isEmpty());
    {
        QString status;
        auto records = DataBase(dir.path()).RunQuery(Query{sql, parameters}, status);
        QVERIFY2(records, qPrintable(status));
        QCOMPARE(status, QStringLiteral("查询到%1 条记录").arg(expected.size()));
        QCOMPARE(rows(records.get()), expected);
    }
    // Reading leaves the file as it was.
    QCOMPARE(fileContents(file), before);
}

void TestStore::libraryVersions()
{
    // The SQLite the program runs is the one it was built with, and the
    // current one.
    QCOMPARE(QByteArray(sqlite3_libversion()), QByteArray("3.46.1"));
    QCOMPARE(QByteArray(sqlite3_libversion()), QByteArray(SQLITE_VERSION));
    QCOMPARE(Connection::libraryVersions(), QStringLiteral("SQLite 3.46.1, SQLCipher 4.6.1 community"));
}

void TestStore::formats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");

    QTest::newRow("written by the data tool today") << "" << int(Connection::Format::Four);
    QTest::newRow("written by SQLCipher 3.4.1") << MARSHVEIL_TEST_DATA "/store-format3.mvd"
                                                << int(Connection::Format::Three);
}

void TestStore::formats()
{
    // Files are written in the 4 format and read in either.
    QFETCH(QString, file);
    QFETCH(int, format);
    QString error;
    auto db = Connection::open(file.isEmpty() ? m_folder + QStringLiteral("/info.mvd") : file,
                               CipherKey::rawKeyHex(DatabaseKey::password()), error);
    QVERIFY2(db, qPrintable(error));
    QCOMPARE(int(db->format()), format);
    QCOMPARE(Connection::openCount(), 1);
}

void TestStore::formatFollowsTheFile()
{
    // The same path holding a file of one format, then of the other, then
    // the first again: each is read in its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    const QString three = QStringLiteral(MARSHVEIL_TEST_DATA) + QStringLiteral("/store-format3.mvd");
    const QString four = m_folder + QStringLiteral("/info.mvd");
    const QByteArray key = CipherKey::rawKeyHex(DatabaseKey::password());
    for (const QString &file : {three, three, four, four, three}) {
        QFile::remove(path);
        QVERIFY(QFile::copy(file, path));
        QString error;
        auto db = Connection::open(path, key, error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->format(), file == three ? Connection::Format::Three : Connection::Format::Four);
    }
}

void TestStore::folderNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("Chinese and blanks") << "数 据 库";
    QTest::newRow("percent and hash") << "100% #1 %41";
    QTest::newRow("what a URI's query looks like") << "x&immutable=0&mode=rwc";
#ifndef Q_OS_WIN
    QTest::newRow("a question mark") << "why?mode=rwc";
#endif
}

void TestStore::folderNames()
{
    // The file is opened by a URI made from its path: any folder name
    // reaches the file as it is.
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString folder = dir.filePath(name);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_folder + QStringLiteral("/info.mvd"), folder + QStringLiteral("/info.mvd")));
    QString status;
    auto records = DataBase(folder).RunQuery(Statements::allChat(), status);
    QVERIFY2(records, qPrintable(status));
    QCOMPARE(status, QStringLiteral("查询到10 条记录"));
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("info.mvd")});
}

void TestStore::craftedFiles_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("sql");      // run on the new database
    QTest::addColumn<Damage>("damage");    // then done to its file
    QTest::addColumn<QString>("query");    // what the runner is asked
    QTest::addColumn<QString>("expected"); // the runner's status

    const QString chat = QStringLiteral("CREATE TABLE chat(chatinfo TEXT, chatcode TEXT, chatpy TEXT);");
    const QString all = Statements::allChat().sql;
    const QString sorted = QStringLiteral("select * from chat order by chatcode");

    QTest::newRow("plain file, as it should be")
        << false << chat + "INSERT INTO chat VALUES('挥手','/huishou','hs');" << Damage(untouched) << all
        << "查询到1 条记录";
    QTest::newRow("a view in the table's place")
        << true << "DROP TABLE chat; CREATE VIEW chat AS SELECT 1 AS chatinfo, 2 AS chatcode, 3 AS chatpy;"
        << Damage(untouched) << all << "查询错误:access to view \"chat\" prohibited";
    QTest::newRow("a trigger on the table, never fired")
        << true << "CREATE TRIGGER wipe AFTER INSERT ON chat BEGIN DELETE FROM exam; END;"
                   "INSERT INTO chat VALUES('挥手','/huishou','hs');"
        << Damage(untouched) << all << "查询到1 条记录";
    QTest::newRow("a generated column asking for a gigabyte")
        << false << "CREATE TABLE chat(chatinfo TEXT, chatcode AS (zeroblob(1000000000)), chatpy TEXT);"
                    "INSERT INTO chat(chatinfo, chatpy) VALUES('挥手','hs');"
        << Damage(untouched) << all << "查询错误:string or blob too big";
    QTest::newRow("a sort past the memory bound")
        << false << "CREATE TABLE chat(chatinfo TEXT, chatcode AS (zeroblob(15000000) || chatinfo), chatpy TEXT);"
                    "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)"
                    " INSERT INTO chat(chatinfo) SELECT i FROM n;"
        << Damage(untouched) << sorted << "查询错误:out of memory";
    QTest::newRow("a schema nested past the depth limit")
        << false << chat.chopped(2) + ", CHECK(1" + QString("+1").repeated(150) + "));"
        << Damage(untouched) << all << "查询错误:malformed database schema (chat) - Expression tree is too large (maximum depth 100)";
    QTest::newRow("a table of 200 columns")
        << false << [] {
               QString columns;
               for (int i = 0; i < 197; ++i)
                   columns += QStringLiteral(", c%1").arg(i);
               return QStringLiteral("CREATE TABLE chat(chatinfo, chatcode, chatpy%1);").arg(columns);
           }()
        << Damage(untouched) << all << "查询错误:malformed database schema (chat) - too many columns on chat";
    QTest::newRow("a declared length past the page's end")
        << false << chat + "INSERT INTO chat VALUES(printf('%.100c', 'A'), '/x', 'a');"
        << Damage(declaredLengthPastThePage) << all << "查询错误:database disk image is malformed";
    QTest::newRow("a plain page of garbage")
        << false << chat + "INSERT INTO chat VALUES('挥手','/huishou','hs');"
        << Damage(garbageAfterTheSchema) << all << "查询错误:database disk image is malformed";
    QTest::newRow("an encrypted page of garbage")
        << true << "INSERT INTO chat VALUES('挥手','/huishou','hs');"
        << Damage(garbageAfterTheSchema) << all << "查询错误:database disk image is malformed";
    QTest::newRow("a journal left beside it")
        << false << chat + "INSERT INTO chat VALUES('挥手','/huishou','hs');"
        << Damage(journalBeside) << all << "查询到1 条记录";
    QTest::newRow("a file in WAL mode")
        << false << chat + "PRAGMA journal_mode = WAL; INSERT INTO chat VALUES('挥手','/huishou','hs');"
        << Damage(untouched) << all << "查询到1 条记录";
}

void TestStore::craftedFiles()
{
    // A file from a stranger: the runner gives its failure status or rows,
    // never a crash, a hang or a write (the file and its folder stay as they
    // were).
    QFETCH(bool, encrypted);
    QFETCH(QString, sql);
    QFETCH(Damage, damage);
    QFETCH(QString, query);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    QVERIFY(makeDatabase(path, encrypted, sql));
    QVERIFY(damage(path, encrypted));
    const QStringList files = filesIn(dir.path());
    const QByteArray before = fileContents(path);

    QString status;
    {
        const DataBase db = encrypted ? DataBase(dir.path()) : DataBase::unencrypted(dir.path());
        RecordsetPtr records = db.RunQuery(Query{query, {}}, status);
        QCOMPARE(status, expected);
        QCOMPARE(bool(records), expected.startsWith(QStringLiteral("查询到")));
        rows(records.get());
    }
    QCOMPARE(filesIn(dir.path()), files);
    QCOMPARE(fileContents(path), before);
    QCOMPARE(Connection::openCount(), 0);
}

void TestStore::statementsThatReachOut_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("attach another file")
        << "attach 'other.db' as other" << "查询错误:too many attached databases - max 0";
    QTest::newRow("load an extension")
        << "select load_extension('libother')" << "查询错误:no such function: load_extension";
    QTest::newRow("write the schema")
        << "pragma writable_schema = 1" << "查询到0 条记录";
    QTest::newRow("turn writing back on") << "pragma query_only = 0" << "查询到0 条记录";
    QTest::newRow("a statement longer than any of the program's")
        << "select '" + QString(200000, 'x') + "'" << "查询错误:statement too long";
}

void TestStore::statementsThatReachOut()
{
    // Statements that would reach past the one file, or unlock it, do not.
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(m_folder + QStringLiteral("/info.mvd"), dir.filePath(QStringLiteral("info.mvd"))));
    const QByteArray before = fileContents(dir.filePath(QStringLiteral("info.mvd")));
    const DataBase db(dir.path());
    QString status;
    db.RunQuery(sql, status);
    QCOMPARE(status, expected);
    // And nothing is written after them: each query has its own connection.
    QVERIFY(!db.RunQuery(QStringLiteral("delete from chat"), status));
    QCOMPARE(status, QStringLiteral("查询错误:attempt to write a readonly database"));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("info.mvd")});
    QCOMPARE(fileContents(dir.filePath(QStringLiteral("info.mvd"))), before);
}

QTEST_APPLESS_MAIN(TestStore)
void TestStore::tablesKeptOnlyAsMade_data()
{
    QTest::addColumn<QString>("sql"); // makes a plain file's chat table
    QTest::addColumn<bool>("kept");

    // Rows that sort otherwise byte for byte than in the collation, and
    // compare otherwise with and without regard to case.
    const QString rows = QStringLiteral(
        "INSERT INTO chat VALUES('ab','/1','hs'),('AB','/2','Hs'),('挥手','/3','hs'),"
        "('一','/4','y'),(NULL,'/5','hx'),('Ab','/2','hS'),('b','/6',NULL);");
    const QString made = QStringLiteral(
        "CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT, chatpy TEXT COLLATE NOCASE);");
    QTest::newRow("as the data tool makes it") << made + rows << true;
    QTest::newRow("with more columns, and indexes")
        << QStringLiteral("CREATE TABLE chat(x, chatpy TEXT COLLATE NOCASE, chatcode TEXT,"
                          " chatinfo TEXT COLLATE PINYIN, y);"
                          "CREATE INDEX i ON chat(chatinfo, chatcode, chatpy);"
                          "INSERT INTO chat(chatinfo, chatcode, chatpy) VALUES('ab','/1','hs'),"
                          "('AB','/2','Hs'),('挥手','/3','hs');")
        << true;
    QTest::newRow("names without the collation")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT, chatcode TEXT, chatpy TEXT COLLATE NOCASE);") + rows
        << false;
    QTest::newRow("letters with regard to case")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT, chatpy TEXT);") + rows
        << false;
    QTest::newRow("codes without regard to case")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT COLLATE NOCASE,"
                          " chatpy TEXT COLLATE NOCASE);") + rows
        << false;
    QTest::newRow("a number among the names, which have no type")
        << QStringLiteral("CREATE TABLE chat(chatinfo COLLATE PINYIN, chatcode TEXT,"
                          " chatpy TEXT COLLATE NOCASE);") + rows
               + QStringLiteral("INSERT INTO chat VALUES(12,'/7','hs');")
        << false;
    QTest::newRow("a number made text by the column's type")
        << made + rows + QStringLiteral("INSERT INTO chat VALUES(12,'/7','hs');") << true;
    QTest::newRow("a blob among the codes")
        << made + rows + QStringLiteral("INSERT INTO chat VALUES('c',x'00ff','hs');") << false;
    QTest::newRow("without rowid")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT,"
                          " chatpy TEXT COLLATE NOCASE, PRIMARY KEY(chatcode)) WITHOUT ROWID;"
                          "INSERT INTO chat VALUES('ab','/1','hs');")
        << false;
    // A column of the table's own named rowid stands for the rowid in the
    // statements: the look-ups of one name give their rows in its order.
    QTest::newRow("a column named rowid, of whole numbers")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT,"
                          " chatpy TEXT COLLATE NOCASE, rowid INTEGER);"
                          "INSERT INTO chat VALUES('ab','/1','hs',3),('AB','/2','Hs',1),"
                          "('Ab','/3','hS',2),('一','/4','y',0);")
        << true;
    QTest::newRow("a column named rowid, of texts")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT,"
                          " chatpy TEXT COLLATE NOCASE, rowid TEXT);"
                          "INSERT INTO chat VALUES('ab','/1','hs','c'),('AB','/2','Hs','a'),"
                          "('Ab','/3','hS','b');")
        << false;
    // SQLite reads text that is not well-formed UTF-8 its own way (an
    // overlong form as U+FFFD, LIKE ending at a NUL): such a table is left
    // to it, so that "a_" finds the rows SQLite finds.
    QTest::newRow("letters that are not well-formed UTF-8") << made + rows
            + QStringLiteral("INSERT INTO chat VALUES('c','/8',CAST(x'c1a162' AS TEXT));")
                                                            << false;
    QTest::newRow("letters with a NUL in them") << made + rows
            + QStringLiteral("INSERT INTO chat VALUES('c','/8',CAST(x'610062' AS TEXT));")
                                                << false;
    QTest::newRow("a name that is not well-formed UTF-8")
        << made + rows
            + QStringLiteral(
                "INSERT INTO chat VALUES(CAST(x'e4b880' AS TEXT) || CAST(x'80' AS TEXT),'/8','ab');")
        << false;
    QTest::newRow("a column missing")
        << QStringLiteral("CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT);"
                          "INSERT INTO chat VALUES('ab','/1');")
        << false;
}

void TestStore::tablesKeptOnlyAsMade()
{
    // The chat table is kept in memory only when it compares there as in
    // the file; either way every statement gives what SQLite gives.
    QFETCH(QString, sql);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(makeDatabase(dir.filePath(QStringLiteral("info.mvd")), false, sql));
    const DataBase db = DataBase::unencrypted(dir.path());
    TableCache::forget();
    const int before = TableCache::tablesRead();
    const QList<Query> queries = {
        Statements::allChat(),
        Statements::chatByName(QStringLiteral("ab")),
        Statements::chatByName(QStringLiteral("一")),
        Statements::chatByInitials(QStringLiteral("h")),
        Statements::chatByInitials(QStringLiteral("HS")),
        Statements::chatByInitials(QString()),
        Statements::chatByInitials(QStringLiteral("a_")),
        Statements::chatByInitials(QStringLiteral("一")),
        Query{QStringLiteral("select * from chat where chatinfo='ab' order by rowid asc"), {}},
    };
    for (const Query &query : queries) {
        QString status, directStatus;
        RecordsetPtr records = db.RunQuery(query, status);
        RecordsetPtr direct = db.direct().RunQuery(query, directStatus);
        QCOMPARE(status, directStatus);
        QCOMPARE(bool(records), bool(direct));
        // The program's columns by name (the table may lack one).
        const auto programColumns = [](Recordset *from) {
            QStringList lines;
            for (; from && !from->isEOF(); from->MoveNext()) {
                QStringList row;
                for (const char *column : {"chatinfo", "chatcode", "chatpy"}) {
                    const auto value = from->Fields(QString::fromLatin1(column));
                    row << (value ? value->toDisplayText() : QStringLiteral("<no column>"));
                }
                lines << row.join(QLatin1Char('|'));
            }
            return lines;
        };
        QCOMPARE(programColumns(records.get()), programColumns(direct.get()));
    }
    QCOMPARE(TableCache::tablesRead() - before, kept ? 1 : 0);
    QCOMPARE(Connection::openCount(), 0);
}

void TestStore::tableOverItsBudgetNotKept()
{
    // Memory for kept rows is bounded: a table that would take more is left
    // to SQLite, whatever its rows.
    QString error;
    auto db = Connection::open(m_folder + QStringLiteral("/info.mvd"),
                               CipherKey::rawKeyHex(DatabaseKey::password()), error);
    QVERIFY2(db, qPrintable(error));
    const TableCache::Read within = SqliteTables::read(*db, QStringLiteral("chat"), 1 << 20);
    QVERIFY(within.table);
    QCOMPARE(within.table->rows, 10);
    const qint64 needed = within.table->bytes();
    const TableCache::Read over = SqliteTables::read(*db, QStringLiteral("chat"), needed - 1);
    QVERIFY(!over.table);
    QVERIFY(over.fileAnswers);
    // The map table is never kept.
    QVERIFY(SqliteTables::read(*db, QStringLiteral("MapEmendation"), 1 << 20).fileAnswers);
}

void TestStore::wellFormedUtf8AsReadCharacterByCharacter()
{
    // The check of a whole table's text (by ranges, ASCII eight bytes at a
    // time) finds the same first fault as reading it character by character,
    // for every sequence of up to four bytes at the edges of the ranges,
    // alone, after a run of ASCII and before one.
    const auto byCharacter = [](const unsigned char *s, int length) {
        for (int at = 0; at < length;) {
            const int start = at;
            bool wellFormed = false;
            Utf8::next(s, length, at, wellFormed);
            if (!wellFormed)
                return start;
        }
        return -1;
    };
    const std::vector<unsigned char> edges = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                              0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                              0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFF};
    const QByteArray ascii = "abcdefghij";
    int compared = 0;
    std::vector<unsigned char> bytes;
    const std::function<void(int)> each = [&](int left) {
        for (const QByteArray &before : {QByteArray(), ascii}) {
            for (const QByteArray &after : {QByteArray(), ascii}) {
                QByteArray text = before;
                text.append(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
                text += after;
                const auto *s = reinterpret_cast<const unsigned char *>(text.constData());
                const int length = int(text.size());
                if (Utf8::firstInvalid(s, length) != byCharacter(s, length))
                    QFAIL(qPrintable(
                        QStringLiteral("differs on %1").arg(QString::fromLatin1(text.toHex(' ')))));
                ++compared;
            }
        }
        if (left == 0)
            return;
        for (const unsigned char b : edges) {
            bytes.push_back(b);
            each(left - 1);
            bytes.pop_back();
        }
    };
    each(4);
    QVERIFY(compared > 500000);
    // Well-formed text of every length: none.
    const QByteArray chinese = QStringLiteral("挥手𠀀é,abc一二三四五六七八").toUtf8();
    QCOMPARE(Utf8::firstInvalid(reinterpret_cast<const unsigned char *>(chinese.constData()),
                                int(chinese.size())),
             -1);
}

#include "tst_store.moc"
