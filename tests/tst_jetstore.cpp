// info.mvd as a Jet 4.0 file, as players have it: the program's statements
// give the same rows in the same order as from the SQLCipher store built from
// the same rows; files that cannot be read fail with a status the player
// understands; a table is read once while the file stays the same.
#include "Fixtures.h"
#include "store/DataBase.h"
#include "store/DatabaseKey.h"
#include "store/JetStore.h"
#include "store/SqlLike.h"
#include "store/Statements.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

Q_DECLARE_METATYPE(Query)

namespace {

// A result as the windows could see it: its status, and for each row the
// text of each column, a null shown as "<null>".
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
    for (; !records->isEOF(); records->MoveNext()) {
        QStringList row;
        for (const QString &column : columns) {
            const auto value = records->Fields(column);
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
    void otherStatementsFail_data();
    void otherStatementsFail();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void craftedFiles_data();
    void craftedFiles();
    void tableReadOnceWhileTheFileStays();
    void replacedFileSeenByNextQuery();
    void recordSetKeepsItsRows();
    void otherColumnsInAnyOrder();

private:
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
        << Query{QStringLiteral("select * from chat where chatinfo='ab' "
                                "order by chatcode asc, chatpy asc, rowid asc"),
                 {}}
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
    const Result fromSqlite = resultOf(DataBase(m_sqlite), query, columns);
    const Result fromJet = resultOf(DataBase(m_jet), query, columns);
    QVERIFY2(fromSqlite.found, qPrintable(fromSqlite.status));
    QVERIFY2(fromJet.found, qPrintable(fromJet.status));
    QCOMPARE(fromJet.bof, fromSqlite.bof);
    QCOMPARE(describe(fromJet), describe(fromSqlite));
}

void TestJetStore::otherStatementsFail_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("status");
    const QString notOurs = QStringLiteral("查询错误:数据文件不支持这条查询");
    QTest::newRow("no order") << "select * from chat" << notOurs;
    QTest::newRow("an order of its own")
        << "select * from chat order by chatinfo asc" << notOurs;
    QTest::newRow("other table") << "select * from MSysObjects" << notOurs;
    QTest::newRow("quote in a written value")
        << "select * from chat where chatinfo='it's'" << notOurs;
    QTest::newRow("statement added")
        << "select * from chat where chatinfo='a'; drop table chat" << notOurs;
    QTest::newRow("capitals") << "SELECT * FROM chat ORDER BY chatinfo ASC" << notOurs;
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

void TestJetStore::filesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    const QString damaged = QStringLiteral("查询错误:数据文件已损坏");
    const QString unsupported = QStringLiteral("查询错误:不支持的数据文件格式");
    QTest::newRow("wrong password") << "password" << QStringLiteral("查询错误:数据文件密码不正确");
    QTest::newRow("Jet 3 (Access 97)") << "jet3" << unsupported;
    QTest::newRow("ACE (Access 2010)") << "ace" << unsupported;
    QTest::newRow("cut short") << "short" << damaged;
    QTest::newRow("catalogue overwritten") << "catalogue" << damaged;
    QTest::newRow("table definition overwritten") << "definition" << damaged;
    QTest::newRow("no chat table") << "nochat" << QStringLiteral("查询错误:数据文件中没有表 chat");
}

void TestJetStore::filesThatCannotBeRead()
{
    QFETCH(QString, file);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    FixtureData data;
    data.chat = {{QStringLiteral("挥手"), QStringLiteral("/hs"), QStringLiteral("hs")}};
    if (file == QLatin1String("password")) {
        JetFixtureOptions options;
        options.password = QStringLiteral("another");
        QVERIFY(writeJetFixtureFile(path, data, options));
    } else if (file == QLatin1String("jet3") || file == QLatin1String("ace")) {
        const QString source = file == QLatin1String("jet3")
            ? QStringLiteral(MARSHVEIL_TEST_DATA "/jet/V1997_no-password.mdb")
            : QStringLiteral(MARSHVEIL_TEST_DATA "/jet/V2010_with-password.accdb");
        QVERIFY(QFile::copy(source, path));
    } else if (file == QLatin1String("nochat")) {
        JetWriter::Table other{QStringLiteral("other"), {{QStringLiteral("x")}}, {}};
        JetWriter::Options options;
        options.password = QString::fromUtf8(DatabaseKey::password());
        QVERIFY(JetWriter::write(path, {other}, options));
    } else {
        QVERIFY(writeJetFixtureFile(path, data));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (file == QLatin1String("short")) {
            QVERIFY(f.resize(4096 * 2 + 100));
        } else {
            // Page 2 is the catalogue's definition; the table's follows.
            const qint64 page = file == QLatin1String("catalogue") ? 2 : 3;
            QVERIFY(f.seek(page * 4096 + 8));
            QVERIFY(f.write(QByteArray(4088, '\xFF')) == 4088);
        }
    }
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

} // namespace

void TestJetStore::craftedFiles_data()
{
    QTest::addColumn<QString>("craft");
    for (const char *craft :
         {"definition chain in a loop", "definition chain past the end", "columns past the definition",
          "usage map row missing", "usage map of an unknown kind", "rows past the page",
          "row past its page", "long values in a loop", "long value chain past the end",
          "long value longer than its one row", "variable columns past the row"})
        QTest::newRow(craft) << QString::fromLatin1(craft);
}

void TestJetStore::craftedFiles()
{
    // Each a file that does not hold together: the query fails with the
    // damaged status, and nothing is read past the end or forever.
    QFETCH(QString, craft);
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
    QByteArray bytes = file.readAll();

    // The exam table's definition and data page (the tables are written in
    // the order chat, exam, MapEmendation; chat's has no rows).
    qsizetype definition = firstPage(bytes, "definition");
    for (; definition > 0 && definition * kPage < bytes.size(); ++definition) {
        const char *p = bytes.constData() + definition * kPage;
        if (p[0] == 0x02 && word(bytes, definition * kPage + 16) == 1)
            break;
    }
    qsizetype data_ = -1;
    for (qsizetype page = 3; (page + 1) * kPage <= bytes.size(); ++page) {
        if (bytes[page * kPage] == 0x01 && word(bytes, page * kPage + 4) == quint32(definition))
            data_ = page;
    }
    const qsizetype longValues = firstPage(bytes, "long values");
    QVERIFY(definition > 0 && data_ > 0 && longValues > 0);
    const qsizetype d = definition * kPage;
    const qsizetype row0 = data_ * kPage + (qFromLittleEndian<quint16>(bytes.constData() + data_ * kPage + 14) & 0x1FFF);
    const quint32 pages = quint32(bytes.size() / kPage);
    if (craft == QLatin1String("definition chain in a loop"))
        setWord(bytes, d + 4, quint32(definition));
    else if (craft == QLatin1String("definition chain past the end"))
        setWord(bytes, d + 4, pages + 7);
    else if (craft == QLatin1String("columns past the definition"))
        qToLittleEndian<quint16>(0xFFFF, bytes.data() + d + 45);
    else if (craft == QLatin1String("usage map row missing"))
        setWord(bytes, d + 55, (word(bytes, d + 55) & ~0xFFu) | 0xF0u);
    else if (craft == QLatin1String("usage map of an unknown kind")) {
        const quint32 map = word(bytes, d + 55);
        const qsizetype mapPage = qsizetype(map >> 8) * kPage;
        const qsizetype at = qFromLittleEndian<quint16>(bytes.constData() + mapPage + 14 + 2 * (map & 0xFF)) & 0x1FFF;
        bytes[mapPage + at] = char(0x07);
    } else if (craft == QLatin1String("rows past the page"))
        qToLittleEndian<quint16>(0xFFFF, bytes.data() + data_ * kPage + 12);
    else if (craft == QLatin1String("row past its page"))
        qToLittleEndian<quint16>(0x0001, bytes.data() + data_ * kPage + 14);
    else if (craft.startsWith(QLatin1String("long value"))) {
        // The question's field in the row: its length, the layout (chained:
        // 00) and the first row of the chain, on a long-value page.
        qsizetype field = -1;
        for (qsizetype at = row0; at + 12 <= data_ * kPage + kPage && field < 0; ++at) {
            const quint32 pointer = word(bytes, at + 4);
            const qsizetype page = qsizetype(pointer >> 8);
            if (bytes[at + 3] == 0 && page > 2 && page < pages
                && QByteArray(bytes.constData() + page * kPage + 4, 4) == "LVAL")
                field = at;
        }
        QVERIFY(field > 0);
        const quint32 first = word(bytes, field + 4);
        const qsizetype firstPageAt = qsizetype(first >> 8) * kPage;
        const qsizetype firstRow = firstPageAt
            + (qFromLittleEndian<quint16>(bytes.constData() + firstPageAt + 14 + 2 * (first & 0xFF)) & 0x1FFF);
        if (craft == QLatin1String("long values in a loop"))
            setWord(bytes, firstRow, first);
        else if (craft == QLatin1String("long value chain past the end"))
            setWord(bytes, firstRow, (pages + 3) << 8);
        else // as one long-value row, longer than that row
            bytes[field + 3] = char(0x40);
    } else if (craft == QLatin1String("variable columns past the row")) {
        const qsizetype end = data_ * kPage + kPage; // the first row ends the page
        qToLittleEndian<quint16>(0x7FFF, bytes.data() + end - 1 - 2);
    }
    QVERIFY(file.seek(0));
    QVERIFY(file.write(bytes) == bytes.size());
    file.close();

    QString status;
    QVERIFY(!DataBase(dir.path()).RunQuery(Statements::allExam(), status));
    QCOMPARE(status, QStringLiteral("查询错误:数据文件已损坏"));
}

void TestJetStore::tableReadOnceWhileTheFileStays()
{
    JetStore::forget();
    const DataBase db(m_jet);
    const int before = JetStore::tablesRead();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(db.RunQuery(Statements::allChat()));
        QVERIFY(db.RunQuery(Statements::chatByInitials(QStringLiteral("h"))));
    }
    QCOMPARE(JetStore::tablesRead() - before, 1);
    QVERIFY(db.RunQuery(Statements::allExam()));
    QCOMPARE(JetStore::tablesRead() - before, 2);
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

QTEST_APPLESS_MAIN(TestJetStore)
#include "tst_jetstore.moc"
