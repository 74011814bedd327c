#include "store/runner/DataBase.h"

#include "store/DatabaseKey.h"
#include "store/MemoryBudget.h"
#include "store/jet/JetFile.h"
#include "store/sqlite/CipherKey.h"
#include "store/sqlite/Connection.h"
#include "store/sqlite/SqliteRows.h"
#include "store/sqlite/SqliteTables.h"
#include "store/tables/JetStore.h"
#include "store/tables/TableCache.h"

#include <QFileInfo>

namespace {

// Whether the first word makes the text an action statement: found, as
// written in upper case, anywhere in "INSERT,DELETE,UPDATE" (an empty word
// is found too).
bool isAction(const QString &sql)
{
    return QStringLiteral("INSERT,DELETE,UPDATE")
        .contains(sql.section(QLatin1Char(' '), 0, 0).toUpper());
}

// The failure of a design's text whose value holds a quote, where SQLite
// would read the text (the quote written twice).
const char16_t kQuoteInValue[] = u"语句的值中有单引号";

} // namespace

DataBase::ConnectionString DataBase::BuildConnectionString() const
{
    return {m_folder + QStringLiteral("/info.mvd"), DatabaseKey::password()};
}

RecordsetPtr DataBase::RunQuery(const Query &query, QueryStatus &status) const
{
    // The first word decides the branch; then which of the program's
    // statements the query is, if any.
    const bool action = isAction(query.sql);
    const std::optional<Statements::Call> call = action ? std::nullopt : Statements::callOf(query);
    const ConnectionString target = BuildConnectionString();
    if (Jet::isJetFile(target.path))
        return RunJetQuery(target, action, call, status);
    return RunSqliteQuery(target, query, action, call, status);
}

RecordsetPtr DataBase::RunSqliteQuery(const ConnectionString &target, const Query &query,
                                      bool action, const std::optional<Statements::Call> &call,
                                      QueryStatus &status) const
{
    const OpenConnection openConnection = [&](QString &error) {
        return m_plain
            ? Connection::openPlain(target.path, error)
            : Connection::open(target.path, CipherKey::rawKeyHex(target.password), error);
    };
    if (call && !call->quoteInValue && m_inMemory) {
        if (RecordsetPtr records = RunInMemory(target, *call, openConnection, status))
            return records;
    }
    QString error;
    auto connection = openConnection(error);
    if (!connection) {
        status.fail(error);
        return nullptr;
    }

    if (action) {
        if (!connection->execute(query.sql, query.parameters, error)) {
            status.fail(error);
            return nullptr;
        }
        status.set(query.sql.section(QLatin1Char(' '), 0, 0) + QStringLiteral("query successful"));
        return nullptr;
    }

    // One of the program's statements by its own text and its value bound;
    // any other text as it is.
    QString sql = query.source();
    QStringList parameters = query.parameters;
    if (call && !call->quoteInValue) {
        sql = QString::fromLatin1(call->statement->sql);
        parameters.clear();
        if (call->statement->value != Statements::Value::None)
            parameters << call->value;
    }
    auto rows = SqliteRows::open(std::move(connection), sql, parameters, error);
    RecordsetPtr records = rows ? Recordset::open(std::move(rows), error) : nullptr;
    if (!records) {
        status.fail(error);
        return nullptr;
    }
    if (call && call->quoteInValue) {
        // SQLite reads a quote written twice as one; the design's statement
        // is invalid all the same.
        status.fail(QString::fromUtf16(kQuoteInValue));
        return nullptr;
    }
    // A list reads its rows into memory within the budget, so as not to
    // hold the file open (Recordset::letGoOfFile).
    records->setKeepBudget(MemoryBudget::sqliteRows(QFileInfo(target.path).size()));
    status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunInMemory(const ConnectionString &target, const Statements::Call &call,
                                   const OpenConnection &openConnection, QueryStatus &status) const
{
    const auto reader = [&](const Schema::Table &table, const std::function<QByteArray()> &) {
        TableCache::Read sqliteAnswers;
        sqliteAnswers.fileAnswers = true;
        if (!table.inOrder)
            return sqliteAnswers;
        QString error;
        const auto connection = openConnection(error);
        if (!connection)
            return sqliteAnswers;
        return SqliteTables::read(*connection, table.tableName(),
                                  MemoryBudget::sqliteRows(QFileInfo(target.path).size()));
    };
    const QString how = m_plain ? QStringLiteral("sqlite")
                                : QStringLiteral("sqlcipher:") + QString::fromUtf8(target.password);
    TableCache::Answer answer = TableCache::answer({target.path, how}, call, reader);
    if (!answer.rows)
        return nullptr;
    QString error;
    RecordsetPtr records = Recordset::open(std::move(answer.rows), error);
    if (records)
        status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunJetQuery(const ConnectionString &target, bool action,
                                   const std::optional<Statements::Call> &call,
                                   QueryStatus &status) const
{
    if (action) {
        status.fail(QStringLiteral("数据文件是只读的"));
        return nullptr;
    }
    // The Jet reader is no SQL engine: it answers the program's statements.
    if (!call || call->quoteInValue) {
        status.fail(QStringLiteral("数据文件不支持这条查询"));
        return nullptr;
    }
    QString error;
    auto rows = JetStore::run(target.path, QString::fromUtf8(target.password), *call, error);
    RecordsetPtr records = rows ? Recordset::open(std::move(rows), error) : nullptr;
    if (!records) {
        status.fail(error);
        return nullptr;
    }
    status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunQuery(const Query &query, QString &status) const
{
    QueryStatus queryStatus;
    RecordsetPtr records = RunQuery(query, queryStatus);
    status = queryStatus.text();
    return records;
}
