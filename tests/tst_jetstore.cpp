// info.mvd as a Jet 4.0 file, as players have it: the program's statements
// give the same rows in the same order as from the SQLCipher store built from
// the same rows; files that cannot be read fail with a status the player
// understands; a table is read once while the file stays the same.
#include "Fixtures.h"
#include "HostileJet.h"
#include "store/runner/DataBase.h"
#include "store/DatabaseKey.h"
#include "store/tables/JetStore.h"
#include "store/tables/TableCache.h"
#include "store/text/SqlLike.h"
#include "store/Statements.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

Q_DECLARE_METATYPE(Query)
Q_DECLARE_METATYPE(const Statements::Statement *)

namespace {

// A result as the windows could see it: its status, and for each row the
// text of each column named (of every column when none is named), a null
// shown as "<null>".
struct Result {
    QString status;
    bool found = false;
    bool bof = false;
    QList<QStringList> rows;
};

Result resultOf(const DataBase &db, const Query &query, const QStringList &columns)
{
    Result result;
    RecordsetPtr records = db.RunQuery(query, result.status);
    result.found = bool(records);
    if (!records)
        return result;
    result.bof = records->isBOF();
    const int count = columns.isEmpty() ? records->columnCount() : int(columns.size());
    for (; !records->isEOF(); records->MoveNext()) {
        QStringList row;
        for (int c = 0; c < count; ++c) {
            const auto value = columns.isEmpty() ? records->Fields(c) : records->Fields(columns[c]);
            row << (!value ? QStringLiteral("<no column>")
                           : value->isNull() ? QStringLiteral("<null>")
                                             : value->toDisplayText());
        }
        result.rows << row;
    }
    return result;
}

QString describe(const Result &r)
{
    QStringList lines{r.status};
    for (const QStringList &row : r.rows)
        lines << row.join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n'));
}

// Rows with many ties in every column the order looks at: case variants
// (which the collation takes as equal), the same names with other codes,
// nulls and empty texts, and wildcard characters in the search letters.
FixtureData tiedRows()
{
    QRandomGenerator random(20261213);
    const QStringList names = {
        QStringLiteral("Ab"), QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("挥手"),
        QStringLiteral("挥手告别"), QStringLiteral("鞠躬"), QStringLiteral("一"),
        QStringLiteral("一二"), QStringLiteral("it's"), QStringLiteral("𠀀字"), QString(""),
        QStringLiteral("百分%"), QStringLiteral("下划_线"), QStringLiteral("éa"),
        QStringLiteral("ea"), QStringLiteral("Zz")};
    const QStringList codes = {QStringLiteral("/a"), QStringLiteral("/A"), QStringLiteral("/b"),
                               QString(""), QStringLiteral("/一")};
    const QStringList initials = {QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Ab"),
                                  QStringLiteral("hs"), QStringLiteral("hsgb"),
                                  QStringLiteral("%x"), QStringLiteral("a_b"), QStringLiteral("axb"),
                                  QString(""), QStringLiteral("it's"), QStringLiteral("jg")};
    auto pick = [&](const QStringList &from, int nullOneIn) -> std::optional<QString> {
        if (nullOneIn > 0 && random.bounded(nullOneIn) == 0)
            return std::nullopt;
        return from[int(random.bounded(qsizetype(from.size())))];
    };
    FixtureData data;
    for (int i = 0; i < 300; ++i)
        data.chat.push_back({pick(names, 25), pick(codes, 10), pick(initials, 10)});
    for (int i = 0; i < 300; ++i) {
        // Questions long and short; the long ones go to long-value pages.
        auto question = pick(names, 25);
        if (question && random.bounded(5) == 0)
            question = *question + QString(int(random.bounded(3000)), QChar(0x4E00 + i % 7));
        data.exam.push_back({question, pick(codes, 10), pick(initials, 10)});
    }
    data.mapEmendation = {
        {QStringLiteral("落霞渡"), QStringLiteral("12.4")}, {QStringLiteral("Map"), QStringLiteral("10")},
        {QStringLiteral("map"), QStringLiteral("11")},      {std::nullopt, QStringLiteral("9")},
        {QStringLiteral("空"), std::nullopt},
    };
    return data;
}

} // namespace

class TestJetStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void likeAsSQLite_data();
    void likeAsSQLite();
    void sameRowsFromEitherStore_data();
    void sameRowsFromEitherStore();
    void rowsOfOneNameInFileOrder_data();
    void rowsOfOneNameInFileOrder();
    void designTexts_data();
    void designTexts();
    void quoteInAWrittenValue_data();
    void quoteInAWrittenValue();
    void newEntryAnsweredByEitherFormat_data();
    void newEntryAnsweredByEitherFormat();
    void otherStatementsFail_data();
    void otherStatementsFail();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void craftedFiles_data();
    void craftedFiles();
    void hostileFiles_data();
    void hostileFiles();
    void tableReadOnceWhileTheFileStays_data();
    void tableReadOnceWhileTheFileStays();
    void replacedFileSeenByNextQuery();
    void recordSetKeepsItsRows();
    void otherColumnsInAnyOrder();
    void fileWithoutPasswordOpens();

private:
    // SQLite itself, the SQLCipher store's tables in memory, the Jet file.
    std::vector<DataBase> answerers() const
    {
        return {DataBase(m_sqlite).direct(), DataBase(m_sqlite), DataBase(m_jet)};
    }

    QTemporaryDir m_dir;
    QString m_sqlite;
    QString m_jet;
};

void TestJetStore::initTestCase()
{
    m_sqlite = m_dir.filePath(QStringLiteral("sqlite"));
    m_jet = m_dir.filePath(QStringLiteral("jet"));
    QVERIFY(QDir().mkpath(m_sqlite) && QDir().mkpath(m_jet));
    const FixtureData data = tiedRows();
    QVERIFY(writeFixtureDatabase(m_sqlite, data));
    JetFixtureOptions options;
    options.deletedRows = true;
    QVERIFY(writeJetFixtureDatabase(m_jet, data, options));
}

void TestJetStore::likeAsSQLite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    const auto row = [](const char *name, const char *text, const char *pattern, bool matches) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(pattern) << matches;
    };
    row("prefix", "hsgb", "hs%", true);
    row("whole", "hs", "hs%", true);
    row("not a prefix", "ghs", "hs%", false);
    row("every text", "", "%", true);
    row("case of Latin letters", "HsGb", "hS%", true);
    row("case of other letters", "É", "é%", false);
    row("underscore is one character", "axb", "a_b%", true);
    row("underscore is a Chinese character", "挥手", "_手%", true);
    row("underscore is not none", "ab", "a_b%", false);
    row("percent inside", "a--b", "a%b%", true);
    row("percent as typed", "xyz", "%z%", true);
    row("percent finds nothing", "xyz", "%q%", false);
    row("only what is typed", "ab", "abc%", false);
    row("no trailing percent", "abc", "ab", false);
    row("exact without percent", "ab", "ab", true);
    row("several percents", "abcabc", "%b%b%", true);
    row("backtracking", "aaab", "%aab", true);
    row("character outside the plane", "𠀀x", "_x", true);
}

void TestJetStore::likeAsSQLite()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    const QByteArray t = text.toUtf8();
    const QByteArray p = pattern.toUtf8();
    QCOMPARE(SqlLike::matches(t.constData(), int(t.size()), p.constData(), int(p.size())), matches);
}

void TestJetStore::sameRowsFromEitherStore_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QStringList>("columns");
    const QStringList chat = {QStringLiteral("chatinfo"), QStringLiteral("chatcode"),
                              QStringLiteral("chatpy")};
    const QStringList exam = {QStringLiteral("ExamQuestion"), QStringLiteral("ExamAnswer"),
                              QStringLiteral("exampy")};
    const QStringList map = {QStringLiteral("MapName"), QStringLiteral("Emendation")};
    QTest::newRow("every chat action") << Statements::allChat() << chat;
    QTest::newRow("every exam question") << Statements::allExam() << exam;
    const QStringList names = {"ab", "AB", "挥手", "一", "it's", "𠀀字", "", "百分%",
                               "下划_线", "ea", "éa", "none", "挥"};
    for (const QString &name : names) {
        QTest::addRow("chat named '%s'", qPrintable(name)) << Statements::chatByName(name) << chat;
        QTest::addRow("exam question '%s'", qPrintable(name))
            << Statements::examByQuestion(name) << exam;
    }
    const QStringList typed = {"", "a", "A", "ab", "aB", "h", "hs", "hsg", "%", "_b", "a_",
                               "%b", "x", "it'", "'", "j", "zz", "一"};
    for (const QString &prefix : typed) {
        QTest::addRow("chat initials '%s'", qPrintable(prefix))
            << Statements::chatByInitials(prefix) << chat;
        QTest::addRow("exam initials '%s'", qPrintable(prefix))
            << Statements::examByInitials(prefix) << exam;
    }
    for (const char *name : {"落霞渡", "map", "MAP", "空", "", "nowhere"})
        QTest::addRow("map '%s'", name) << Statements::mapEmendation(QString::fromUtf8(name)) << map;
    // The texts the statements had with the value written in, as long as
    // it holds no quote.
    QTest::newRow("written chat name")
        << Query{QStringLiteral("select * from chat where chatinfo='ab' order by rowid asc"), {}}
        << chat;
    QTest::newRow("written initials")
        << Query{QStringLiteral("select * from exam where exampy like'h%' order by ExamQuestion "
                                "asc, ExamAnswer asc, exampy asc, rowid asc"),
                 {}}
        << exam;
    QTest::newRow("written map")
        << Query{QStringLiteral("select * from MapEmendation where MapName='落霞渡'"), {}} << map;
}

void TestJetStore::sameRowsFromEitherStore()
{
    QFETCH(Query, query);
    QFETCH(QStringList, columns);
    // SQLite itself, the same file's tables kept in memory, and the Jet file.
    const Result fromSqlite = resultOf(DataBase(m_sqlite).direct(), query, columns);
    QVERIFY2(fromSqlite.found, qPrintable(fromSqlite.status));
    for (const QString &folder : {m_sqlite, m_jet}) {
        const Result other = resultOf(DataBase(folder), query, columns);
        QVERIFY2(other.found, qPrintable(other.status));
        QCOMPARE(other.bof, fromSqlite.bof);
        QCOMPARE(describe(other), describe(fromSqlite));
    }
}

// Where a query is answered: SQLite itself, the SQLCipher store's tables
// kept in memory, or the Jet file.
enum class Answerer { Sqlite, Kept, Jet };
Q_DECLARE_METATYPE(Answerer)

void TestJetStore::rowsOfOneNameInFileOrder_data()
{
    QTest::addColumn<Answerer>("answerer");
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("values"); // in the file's order

    const struct {
        const char *name;
        Query query;
        const char *column;
        QStringList values;
    } cases[] = {
        // The codes (answers) sort, byte for byte, the other way round from
        // the file's order.
        {"two actions of one name",
         Statements::chatByName(QStringLiteral("双份")),
         "chatcode",
         {"/z", "/a"}},
        // Equal in the collation, byte for byte the other way round.
        {"one name in capitals and small letters",
         Statements::chatByName(QStringLiteral("ok")),
         "chatcode",
         {"/small", "/CAPITAL"}},
        {"the same code, initials the other way round",
         Statements::chatByName(QStringLiteral("同码")),
         "chatpy",
         {"zz", "AA"}},
        {"two rows of one question",
         Statements::examByQuestion(QStringLiteral("同题？")),
         "ExamAnswer",
         {"甲", "乙"}},
        {"two scales of one map",
         Statements::mapEmendation(QStringLiteral("双图")),
         "Emendation",
         {"9", "10"}},
    };
    const struct {
        const char *name;
        Answerer answerer;
    } answerers[] = {{"SQLite", Answerer::Sqlite},
                     {"kept", Answerer::Kept},
                     {"Jet", Answerer::Jet}};
    for (const auto &c : cases) {
        for (const auto &a : answerers) {
            QTest::addRow("%s, %s", c.name, a.name)
                << a.answerer << c.query << QString::fromLatin1(c.column) << c.values;
        }
    }
}

void TestJetStore::rowsOfOneNameInFileOrder()
{
    // The exact lookups give a name's (or question's) rows in the file's
    // order, whatever their other columns, so the first row is the one
    // first in the file, in either format and whoever answers.
    QFETCH(Answerer, answerer);
    QFETCH(Query, query);
    QFETCH(QString, column);
    QFETCH(QStringList, values);
    FixtureData data;
    data.chat = {
        {QStringLiteral("双份"), QStringLiteral("/z"), QStringLiteral("sf")},
        {QStringLiteral("OKAY"), QStringLiteral("/m"), QStringLiteral("ok")},
        {QStringLiteral("同码"), QStringLiteral("/c"), QStringLiteral("zz")},
        {QStringLiteral("ok"), QStringLiteral("/small"), QStringLiteral("ok")},
        {QStringLiteral("双份"), QStringLiteral("/a"), QStringLiteral("sf")},
        {QStringLiteral("同码"), QStringLiteral("/c"), QStringLiteral("AA")},
        {QStringLiteral("OK"), QStringLiteral("/CAPITAL"), QStringLiteral("ok")},
    };
    data.exam = {
        {QStringLiteral("同题？"), QStringLiteral("甲"), QStringLiteral("tt")},
        {QStringLiteral("别题？"), QStringLiteral("丙"), QStringLiteral("bt")},
        {QStringLiteral("同题？"), QStringLiteral("乙"), QStringLiteral("tt")},
    };
    data.mapEmendation = {{QStringLiteral("双图"), QStringLiteral("9")},
                          {QStringLiteral("双图"), QStringLiteral("10")}};
    QTemporaryDir dir;
    if (answerer == Answerer::Jet) {
        JetFixtureOptions options;
        options.deletedRows = true;
        QVERIFY(writeJetFixtureDatabase(dir.path(), data, options));
    } else {
        QVERIFY(writeFixtureDatabase(dir.path(), data));
    }
    TableCache::forget();
    const DataBase db = answerer == Answerer::Sqlite ? DataBase(dir.path()).direct()
                                                     : DataBase(dir.path());
    const Result result = resultOf(db, query, {column});
    QVERIFY2(result.found, qPrintable(result.status));
    QStringList got;
    for (const QStringList &row : result.rows)
        got << row.front();
    QCOMPARE(got, values);
}

void TestJetStore::designTexts_data()
{
    QTest::addColumn<QString>("text"); // the design's text, a value written in
    QTest::addColumn<Query>("same");   // the program's own statement for it
    const auto none = [](Query (*statement)()) {
        return [statement](const QString &) { return statement(); };
    };
    // Each of the design's texts as it writes them, "{}" where it writes a
    // value in, with values to write in (ties among their rows, other
    // letters, no row, wildcards).
    const struct {
        const char *design;
        std::function<Query(const QString &)> same;
        QStringList values;
    } texts[] = {
        {"select * from MapEmendation where MapName='{}'",
         Statements::mapEmendation,
         {"落霞渡", "MAP", "nowhere"}},
        {"select * from chat order by chatinfo asc", none(Statements::allChat), {""}},
        {"select * from chat where chatinfo='{}'", Statements::chatByName, {"ab", "", "百分%"}},
        {"select * from chat where chatpy like'{}%' order by chatinfo asc",
         Statements::chatByInitials,
         {"h", "", "a_", "%x"}},
        {"select * from exam order by ExamQuestion asc", none(Statements::allExam), {""}},
        {"select * from exam where ExamQuestion ='{}'", Statements::examByQuestion, {"AB"}},
        {"select * from exam where exampy like'{}%' order by ExamQuestion asc",
         Statements::examByInitials,
         {"HS"}},
    };
    for (const auto &t : texts) {
        for (const QString &value : t.values) {
            const QString text = QString::fromUtf8(t.design).replace(QStringLiteral("{}"), value);
            QTest::addRow("%s", qPrintable(text)) << text << t.same(value);
        }
    }
    QTest::newRow("blanks after the text")
        << QStringLiteral("select * from chat order by chatinfo asc   ") << Statements::allChat();
}

void TestJetStore::designTexts()
{
    // The design's own statements, with a value written in as the design
    // writes it, are the program's statements: the same rows in the same
    // order, whoever answers (SQLite, the store's tables in memory, the Jet
    // file).
    QFETCH(QString, text);
    QFETCH(Query, same);
    const Result expected = resultOf(DataBase(m_sqlite).direct(), same, {});
    QVERIFY2(expected.found, qPrintable(expected.status));
    for (const DataBase &db : answerers()) {
        const Result got = resultOf(db, Query{text, {}}, {});
        QVERIFY2(got.found, qPrintable(got.status));
        QCOMPARE(got.bof, expected.bof);
        QCOMPARE(describe(got), describe(expected));
    }
}

void TestJetStore::quoteInAWrittenValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a name: a quote") << "select * from chat where chatinfo='it's'";
    QTest::newRow("a name: a quote written twice") << "select * from chat where chatinfo='it''s'";
    QTest::newRow("a name: a quote alone") << "select * from chat where chatinfo='''";
    QTest::newRow("a map: a quote written twice")
        << "select * from MapEmendation where MapName='''落霞渡'";
    QTest::newRow("chat letters: a quote written twice")
        << "select * from chat where chatpy like'it''%' order by chatinfo asc";
    QTest::newRow("a question: a quote written twice")
        << "select * from exam where ExamQuestion ='it''s'";
    QTest::newRow("exam letters: a quote")
        << "select * from exam where exampy like'it'%' order by ExamQuestion asc";
}

void TestJetStore::quoteInAWrittenValue()
{
    // A value with a quote makes the design's statement invalid, a quote
    // written twice (as SQL would read one) too: no rows and the failure
    // status, from either format.
    QFETCH(QString, text);
    for (const DataBase &db : answerers()) {
        QString status;
        QVERIFY2(!db.RunQuery(text, status), qPrintable(status));
        QVERIFY2(status.startsWith(QStringLiteral("查询错误:")), qPrintable(status));
    }
}

void TestJetStore::newEntryAnsweredByEitherFormat_data()
{
    QTest::addColumn<const Statements::Statement *>("entry");
    QTest::addColumn<QString>("value");
    using Op = Statements::Operation;
    using Role = Schema::Role;
    using Table = Schema::TableId;
    using Value = Statements::Value;
    // Entries the program does not have, each saying no more than the
    // program's own do: an "=" on the value and on the letters column (each
    // compared as its role has it), LIKE on the names and on the values, and
    // every row of the table that is only looked up.
    static const Statements::Statement byCode =
        {"select * from chat where chatcode=? order by rowid asc", Table::Chat, Op::Equal,
         Role::Value, Value::AsGiven};
    static const Statements::Statement byLetters =
        {"select * from chat where chatpy=? order by rowid asc", Table::Chat, Op::Equal,
         Role::Letters, Value::AsGiven};
    static const Statements::Statement namesBeginning =
        {"select * from chat where chatinfo like? "
         "order by chatinfo asc, chatcode asc, chatpy asc, rowid asc",
         Table::Chat, Op::Like, Role::Name, Value::Prefix};
    static const Statements::Statement answersLike =
        {"select * from exam where ExamAnswer like? "
         "order by ExamQuestion asc, ExamAnswer asc, exampy asc, rowid asc",
         Table::Exam, Op::Like, Role::Value, Value::AsGiven};
    static const Statements::Statement everyScale = {"select * from MapEmendation",
                                                     Table::MapEmendation, Op::EveryRow, Role::Name,
                                                     Value::None};
    for (const char *code : {"/a", "/A", "", "/一"})
        QTest::addRow("code '%s'", code) << &byCode << QString::fromUtf8(code);
    for (const char *letters : {"ab", "AB", "hs", "it's"})
        QTest::addRow("letters '%s'", letters) << &byLetters << QString::fromUtf8(letters);
    for (const char *name : {"a", "挥手", "百分%", "下划_"})
        QTest::addRow("names beginning '%s'", name) << &namesBeginning << QString::fromUtf8(name);
    for (const char *pattern : {"/_", "%一", "/A"})
        QTest::addRow("answers like '%s'", pattern) << &answersLike << QString::fromUtf8(pattern);
    QTest::newRow("every scale") << &everyScale << QString();
}

void TestJetStore::newEntryAnsweredByEitherFormat()
{
    // An entry added to the catalogue is answered by what it says: SQLite by
    // its text, the tables in memory of either format by its table,
    // operation, column and value, with the same rows in the same order,
    // and nothing else made for it.
    QFETCH(const Statements::Statement *, entry);
    QFETCH(QString, value);
    const Query query = Statements::query(*entry, value);
    const Result expected = resultOf(DataBase(m_sqlite).direct(), query, {});
    QVERIFY2(expected.found, qPrintable(expected.status));
    QVERIFY(!expected.rows.isEmpty());
    // The tables in memory of either format (the answerers after SQLite).
    const std::vector<DataBase> all = answerers();
    for (auto db = all.begin() + 1; db != all.end(); ++db) {
        const Result got = resultOf(*db, query, {});
        QVERIFY2(got.found, qPrintable(got.status));
        QCOMPARE(describe(got), describe(expected));
    }
}

void TestJetStore::otherStatementsFail_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("status");
    const QString notOurs = QStringLiteral("查询错误:数据文件不支持这条查询");
    QTest::newRow("no order") << "select * from chat" << notOurs;
    QTest::newRow("other table") << "select * from MSysObjects" << notOurs;
    QTest::newRow("quote in a written value")
        << "select * from chat where chatinfo='it's'" << notOurs;
    QTest::newRow("statement added")
        << "select * from chat where chatinfo='a'; drop table chat" << notOurs;
    QTest::newRow("capitals") << "SELECT * FROM chat ORDER BY chatinfo ASC" << notOurs;
    // The design's texts are taken byte for byte: a blank more or less is
    // another text.
    QTest::newRow("no blank before =") << "select * from exam where ExamQuestion='AB'" << notOurs;
    QTest::newRow("a blank after like")
        << "select * from chat where chatpy like 'h%' order by chatinfo asc" << notOurs;
    QTest::newRow("two blanks inside") << "select * from chat  order by chatinfo asc" << notOurs;
    // An empty first word is taken for an action statement.
    QTest::newRow("empty") << "" << QStringLiteral("查询错误:数据文件是只读的");
    QTest::newRow("insert") << "insert into chat values('a','b','c')"
                            << QStringLiteral("查询错误:数据文件是只读的");
    QTest::newRow("update written small")
        << "update chat set chatcode=''" << QStringLiteral("查询错误:数据文件是只读的");
}

void TestJetStore::otherStatementsFail()
{
    QFETCH(QString, sql);
    QFETCH(QString, status);
    QString text;
    QVERIFY(!DataBase(m_jet).RunQuery(sql, text));
    QCOMPARE(text, status);
}

namespace {

// Writes a file at `path`; false (with a test failure) when it could not.
using MakeFile = std::function<bool(const QString &path)>;

FixtureData oneAction()
{
    FixtureData data;
    data.chat = {{QStringLiteral("挥手"), QStringLiteral("/hs"), QStringLiteral("hs")}};
    return data;
}

// A file that Access made, from tests/data/jet.
MakeFile accessFile(const char *name)
{
    return [name](const QString &path) {
        return QFile::copy(QStringLiteral(MARSHVEIL_TEST_DATA "/jet/") + QString::fromLatin1(name), path);
    };
}

// The fixture file, then `damage` done to it.
MakeFile damaged(const std::function<bool(QFile &)> &damage)
{
    return [damage](const QString &path) {
        QFile file(path);
        return writeJetFixtureFile(path, oneAction()) && file.open(QIODevice::ReadWrite) && damage(file);
    };
}

// The fixture file with a page overwritten, all but its first eight bytes.
MakeFile pageOverwritten(qint64 page)
{
    return damaged([page](QFile &file) {
        return file.seek(page * 4096 + 8) && file.write(QByteArray(4088, '\xFF')) == 4088;
    });
}

} // namespace

Q_DECLARE_METATYPE(MakeFile)

void TestJetStore::filesThatCannotBeRead_data()
{
    QTest::addColumn<MakeFile>("make");
    QTest::addColumn<QString>("status");
    const QString damagedFile = QStringLiteral("查询错误:数据文件已损坏");
    const QString unsupported = QStringLiteral("查询错误:不支持的数据文件格式");
    QTest::newRow("wrong password") << MakeFile([](const QString &path) {
        JetFixtureOptions options;
        options.password = QStringLiteral("another");
        return writeJetFixtureFile(path, oneAction(), options);
    }) << QStringLiteral("查询错误:数据文件密码不正确");
    QTest::newRow("Jet 3 (Access 97)") << accessFile("V1997_no-password.mdb") << unsupported;
    QTest::newRow("ACE (Access 2010)") << accessFile("V2010_with-password.accdb") << unsupported;
    QTest::newRow("cut short") << damaged([](QFile &file) { return file.resize(4096 * 2 + 100); })
                               << damagedFile;
    // Page 2 is the catalogue's definition; the table's follows.
    QTest::newRow("catalogue overwritten") << pageOverwritten(2) << damagedFile;
    QTest::newRow("table definition overwritten") << pageOverwritten(3) << damagedFile;
    QTest::newRow("no chat table") << MakeFile([](const QString &path) {
        JetWriter::Table other{QStringLiteral("other"), {{QStringLiteral("x")}}, {}};
        JetWriter::Options options;
        options.password = QString::fromUtf8(DatabaseKey::password());
        return JetWriter::write(path, {other}, options);
    }) << QStringLiteral("查询错误:数据文件中没有表 chat");
}

void TestJetStore::filesThatCannotBeRead()
{
    QFETCH(MakeFile, make);
    QFETCH(QString, status);
    QTemporaryDir dir;
    QVERIFY(make(dir.filePath(QStringLiteral("info.mvd"))));
    QString text;
    QVERIFY(!DataBase(dir.path()).RunQuery(Statements::allChat(), text));
    QCOMPARE(text, status);
}

namespace {

constexpr int kPage = 4096;

quint32 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void setWord(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

// The first page of a kind: a table definition other than the catalogue's,
// a data page of a table, a long-value page.
qsizetype firstPage(const QByteArray &bytes, const char *kind)
{
    for (qsizetype page = 3; (page + 1) * kPage <= bytes.size(); ++page) {
        const char *p = bytes.constData() + page * kPage;
        const bool longValues = p[0] == 0x01 && QByteArray(p + 4, 4) == "LVAL";
        if ((qstrcmp(kind, "definition") == 0 && p[0] == 0x02)
            || (qstrcmp(kind, "data") == 0 && p[0] == 0x01 && !longValues)
            || (qstrcmp(kind, "long values") == 0 && longValues))
            return page;
    }
    return -1;
}

// A fixture file's bytes, with the places that craftedFiles() changes: the
// exam table's definition and its data page (the tables are written in the
// order chat, exam, MapEmendation; chat's has no rows), and the first row
// on that page.
struct ExamTable {
    QByteArray bytes;
    qsizetype definition = -1; // pages
    qsizetype data = -1;
    qsizetype longValues = -1;
    quint32 pages = 0;         // in the file
    qsizetype d = 0;           // where the definition page starts
    qsizetype row0 = 0;        // where the first row of the data page starts
};

ExamTable examTable(const QByteArray &bytes)
{
    ExamTable t;
    t.bytes = bytes;
    t.pages = quint32(bytes.size() / kPage);
    qsizetype definition = firstPage(bytes, "definition");
    for (; definition > 0 && definition * kPage < bytes.size(); ++definition) {
        const char *p = bytes.constData() + definition * kPage;
        if (p[0] == 0x02 && word(bytes, definition * kPage + 16) == 1)
            break;
    }
    t.definition = definition;
    for (qsizetype page = 3; (page + 1) * kPage <= bytes.size(); ++page) {
        if (bytes[page * kPage] == 0x01 && word(bytes, page * kPage + 4) == quint32(definition))
            t.data = page;
    }
    t.longValues = firstPage(bytes, "long values");
    t.d = definition * kPage;
    if (t.data > 0)
        t.row0 = t.data * kPage + (qFromLittleEndian<quint16>(bytes.constData() + t.data * kPage + 14) & 0x1FFF);
    return t;
}

// The question's field in the exam row: its length, the layout (chained:
// 00) and the first row of the chain, on a long-value page; and where that
// first row starts.
struct LongValue {
    qsizetype field = -1;
    quint32 first = 0;
    qsizetype firstRow = 0;
};

LongValue questionValue(const ExamTable &t)
{
    LongValue value;
    const QByteArray &bytes = t.bytes;
    for (qsizetype at = t.row0; at + 12 <= t.data * kPage + kPage && value.field < 0; ++at) {
        const quint32 pointer = word(bytes, at + 4);
        const qsizetype page = qsizetype(pointer >> 8);
        if (bytes[at + 3] == 0 && page > 2 && page < t.pages
            && QByteArray(bytes.constData() + page * kPage + 4, 4) == "LVAL")
            value.field = at;
    }
    if (value.field < 0)
        return value;
    value.first = word(bytes, value.field + 4);
    const qsizetype firstPageAt = qsizetype(value.first >> 8) * kPage;
    value.firstRow = firstPageAt
        + (qFromLittleEndian<quint16>(bytes.constData() + firstPageAt + 14 + 2 * (value.first & 0xFF)) & 0x1FFF);
    return value;
}

// What makes the file no longer hold together.
using Craft = std::function<void(ExamTable &)>;

// A change to the question's long value.
Craft onQuestionValue(const std::function<void(ExamTable &, const LongValue &)> &change)
{
    return [change](ExamTable &t) {
        const LongValue value = questionValue(t);
        QVERIFY(value.field > 0);
        change(t, value);
    };
}

} // namespace

Q_DECLARE_METATYPE(Craft)

void TestJetStore::craftedFiles_data()
{
    QTest::addColumn<Craft>("craft");
    QTest::newRow("definition chain in a loop")
        << Craft([](ExamTable &t) { setWord(t.bytes, t.d + 4, quint32(t.definition)); });
    QTest::newRow("definition chain past the end")
        << Craft([](ExamTable &t) { setWord(t.bytes, t.d + 4, t.pages + 7); });
    QTest::newRow("columns past the definition")
        << Craft([](ExamTable &t) { qToLittleEndian<quint16>(0xFFFF, t.bytes.data() + t.d + 45); });
    QTest::newRow("usage map row missing") << Craft([](ExamTable &t) {
        setWord(t.bytes, t.d + 55, (word(t.bytes, t.d + 55) & ~0xFFu) | 0xF0u);
    });
    QTest::newRow("usage map of an unknown kind") << Craft([](ExamTable &t) {
        const quint32 map = word(t.bytes, t.d + 55);
        const qsizetype mapPage = qsizetype(map >> 8) * kPage;
        const qsizetype at = qFromLittleEndian<quint16>(t.bytes.constData() + mapPage + 14 + 2 * (map & 0xFF)) & 0x1FFF;
        t.bytes[mapPage + at] = char(0x07);
    });
    QTest::newRow("rows past the page")
        << Craft([](ExamTable &t) { qToLittleEndian<quint16>(0xFFFF, t.bytes.data() + t.data * kPage + 12); });
    QTest::newRow("row past its page")
        << Craft([](ExamTable &t) { qToLittleEndian<quint16>(0x0001, t.bytes.data() + t.data * kPage + 14); });
    QTest::newRow("long values in a loop") << onQuestionValue([](ExamTable &t, const LongValue &value) {
        setWord(t.bytes, value.firstRow, value.first);
    });
    QTest::newRow("long value chain past the end") << onQuestionValue([](ExamTable &t, const LongValue &value) {
        setWord(t.bytes, value.firstRow, (t.pages + 3) << 8);
    });
    // Said to be in one long-value row, which is shorter than the value.
    QTest::newRow("long value longer than its one row")
        << onQuestionValue([](ExamTable &t, const LongValue &value) { t.bytes[value.field + 3] = char(0x40); });
    QTest::newRow("variable columns past the row") << Craft([](ExamTable &t) {
        const qsizetype end = t.data * kPage + kPage; // the first row ends the page
        qToLittleEndian<quint16>(0x7FFF, t.bytes.data() + end - 1 - 2);
    });
}

void TestJetStore::craftedFiles()
{
    // Each a file that does not hold together: the query fails with the
    // damaged status, and nothing is read past the end or forever.
    QFETCH(Craft, craft);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    FixtureData data;
    data.exam = {{QStringLiteral("长") + QString(5000, QChar(0x95EE)), QStringLiteral("是"),
                  QStringLiteral("c")}};
    JetFixtureOptions options;
    options.memoLayout = JetWriter::MemoLayout::Chained;
    QVERIFY(writeJetFixtureFile(path, data, options));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    ExamTable table = examTable(file.readAll());
    QVERIFY(table.definition > 0 && table.data > 0 && table.longValues > 0);
    craft(table);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(file.seek(0));
    QVERIFY(file.write(table.bytes) == table.bytes.size());
    file.close();

    QString status;
    QVERIFY(!DataBase(dir.path()).RunQuery(Statements::allExam(), status));
    QCOMPARE(status, QStringLiteral("查询错误:数据文件已损坏"));
}

void TestJetStore::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray base = HostileJet::threeTables();
    QVERIFY(!base.isEmpty());

    // Each definition page belongs to one table: a file with thousands of
    // catalogue entries on one long definition took gigabytes to open.
    QByteArray shared = base;
    HostileJet::setDefinitionOf(shared, 2, 3);
    QTest::newRow("two tables on one definition page") << shared;
    QByteArray intoCatalogue = base;
    HostileJet::put32(intoCatalogue, 3 * HostileJet::kPage + 4, 2);
    QTest::newRow("a table's definition going on into the catalogue's") << intoCatalogue;

    // Access allows 255 columns.
    QByteArray wide = base;
    HostileJet::wideDefinition(wide, 3, 256);
    QTest::newRow("256 columns") << wide;

    // Forty pages of rows of no columns, in a table of 255: 2.6 million
    // values, 42 MB as the store keeps them, from a file of 220 KB.
    QByteArray values = base;
    HostileJet::wideDefinition(values, 3, 255);
    HostileJet::addRows(values, 3, QByteArray(2, '\0'), 40);
    QTest::newRow("more values than the file could hold") << values;

    // A row's number is a byte: rows past the 256th of a page cannot be
    // pointed at, and were read from the pages after it.
    QByteArray crowded = base;
    // Rows of no values: the column count, the start and count of none.
    HostileJet::addRows(crowded, 3, QByteArray::fromHex("000002000000"), 1, 300);
    QTest::newRow("a page of 300 rows") << crowded;
}

void TestJetStore::hostileFiles()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("info.mvd")));
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    out.close();
    QString status;
    const auto records = DataBase(dir.path()).RunQuery(Statements::allChat(), status);
    QVERIFY2(!records, qPrintable(status));
    QCOMPARE(status, QStringLiteral("查询错误:数据文件已损坏"));
}

void TestJetStore::tableReadOnceWhileTheFileStays_data()
{
    QTest::addColumn<bool>("jet");
    QTest::newRow("Jet") << true;
    QTest::newRow("SQLite") << false;
}

void TestJetStore::tableReadOnceWhileTheFileStays()
{
    QFETCH(bool, jet);
    TableCache::forget();
    const DataBase db(jet ? m_jet : m_sqlite);
    const int before = TableCache::tablesRead();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(db.RunQuery(Statements::allChat()));
        QVERIFY(db.RunQuery(Statements::chatByInitials(QStringLiteral("h"))));
    }
    QCOMPARE(TableCache::tablesRead() - before, 1);
    QVERIFY(db.RunQuery(Statements::allExam()));
    QCOMPARE(TableCache::tablesRead() - before, 2);
}

void TestJetStore::replacedFileSeenByNextQuery()
{
    QTemporaryDir dir;
    FixtureData data;
    data.chat = {{QStringLiteral("旧的"), QStringLiteral("/old"), QStringLiteral("jd")}};
    QVERIFY(writeJetFixtureDatabase(dir.path(), data));
    const DataBase db(dir.path());
    QString status;
    auto old = db.RunQuery(Statements::allChat(), status);
    QVERIFY2(old, qPrintable(status));
    QCOMPARE(old->Fields(QStringLiteral("chatinfo"))->toDisplayText(), QStringLiteral("旧的"));

    // Same size, same time of change (a file system's clock moves in steps):
    // only the contents differ.
    data.chat = {{QStringLiteral("新的"), QStringLiteral("/new"), QStringLiteral("xd")}};
    const QString next = dir.filePath(QStringLiteral("next.mvd"));
    QVERIFY(writeJetFixtureFile(next, data));
    QCOMPARE(QFileInfo(next).size(), QFileInfo(dir.filePath(QStringLiteral("info.mvd"))).size());
    std::filesystem::last_write_time(
        std::filesystem::path(next.toStdU16String()),
        std::filesystem::last_write_time(
            std::filesystem::path(dir.filePath(QStringLiteral("info.mvd")).toStdU16String())));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("info.mvd"))));
    QVERIFY(QFile::rename(next, dir.filePath(QStringLiteral("info.mvd"))));
    auto replaced = db.RunQuery(Statements::allChat(), status);
    QVERIFY2(replaced, qPrintable(status));
    QCOMPARE(replaced->Fields(QStringLiteral("chatinfo"))->toDisplayText(), QStringLiteral("新的"));
    // The earlier record set still has the rows it was given.
    QCOMPARE(old->Fields(QStringLiteral("chatinfo"))->toDisplayText(), QStringLiteral("旧的"));

    // A SQLCipher store put in its place is read as one.
    QVERIFY(replaceFixtureDatabase(dir.path(), data));
    QCOMPARE(db.RunQuery(Statements::allChat(), status)->RecordCount(), 1L);
    QCOMPARE(status, QStringLiteral("查询到1 条记录"));
}

void TestJetStore::recordSetKeepsItsRows()
{
    // Statuses and record-set behaviour as from the other store.
    const DataBase db(m_jet);
    QString status;
    auto none = db.RunQuery(Statements::chatByInitials(QStringLiteral("qqq")), status);
    QVERIFY(none);
    QVERIFY(none->isBOF() && none->isEOF());
    QCOMPARE(status, QStringLiteral("查询到0 条记录"));
    auto some = db.RunQuery(Statements::chatByName(QStringLiteral("ab")), status);
    QVERIFY(some && !some->isBOF() && !some->isEOF());
    QVERIFY(status.startsWith(QStringLiteral("查询到")));
    const long count = some->RecordCount();
    long seen = 0;
    for (; !some->isEOF(); some->MoveNext())
        ++seen;
    QCOMPARE(seen, count);
    QVERIFY(!some->Fields(QStringLiteral("chatinfo")));
    some->Close();
    QVERIFY(some->isEOF());
}

void TestJetStore::otherColumnsInAnyOrder()
{
    // A player's table may have columns of its own (a numbered key, a
    // note) and its columns in another order.
    using T = JetWriter::ColumnType;
    JetWriter::Table chat{QStringLiteral("chat"),
                          {{QStringLiteral("ID"), T::Long},
                           {QStringLiteral("chatpy"), T::Text},
                           {QStringLiteral("备注"), T::Memo},
                           {QStringLiteral("CHATINFO"), T::Text},
                           {QStringLiteral("chatcode"), T::Text}},
                          {}};
    chat.rows.push_back({{qint64(1), QStringLiteral("hs"), QStringLiteral("说明"),
                          QStringLiteral("挥手"), QStringLiteral("/hs")}});
    chat.rows.push_back({{qint64(2), QStringLiteral("jg"), std::monostate(),
                          QStringLiteral("鞠躬"), QStringLiteral("/jg")}});
    QTemporaryDir dir;
    JetWriter::Options options;
    options.password = QString::fromUtf8(DatabaseKey::password());
    QVERIFY(JetWriter::write(dir.filePath(QStringLiteral("info.mvd")), {chat}, options));
    const Result result =
        resultOf(DataBase(dir.path()), Statements::chatByInitials(QStringLiteral("")),
                 {QStringLiteral("chatinfo"), QStringLiteral("chatcode"), QStringLiteral("chatpy")});
    QCOMPARE(describe(result),
             QStringLiteral("查询到2 条记录\n挥手|/hs|hs\n鞠躬|/jg|jg"));
}

void TestJetStore::fileWithoutPasswordOpens()
{
    // A file that no one protected is read whatever the program's password.
    using T = JetWriter::ColumnType;
    JetWriter::Table chat{QStringLiteral("chat"),
                          {{QStringLiteral("chatinfo"), T::Text},
                           {QStringLiteral("chatcode"), T::Text},
                           {QStringLiteral("chatpy"), T::Text}},
                          {}};
    chat.rows.push_back({{QStringLiteral("挥手"), QStringLiteral("/hs"), QStringLiteral("hs")}});
    QTemporaryDir dir;
    JetWriter::Options options;
    options.password = QString();
    QVERIFY(JetWriter::write(dir.filePath(QStringLiteral("info.mvd")), {chat}, options));
    const Result result =
        resultOf(DataBase(dir.path()), Statements::allChat(),
                 {QStringLiteral("chatinfo"), QStringLiteral("chatcode"), QStringLiteral("chatpy")});
    QCOMPARE(describe(result), QStringLiteral("查询到1 条记录\n挥手|/hs|hs"));
}

QTEST_APPLESS_MAIN(TestJetStore)
#include "tst_jetstore.moc"
