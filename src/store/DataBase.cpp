/*
 * Runs one query against info.mvd in the program folder: each call opens its own keyed connection,
 * sends statements whose first word is INSERT, DELETE or UPDATE through Connection::execute, and
 * loads any other statement into a Recordset that then keeps the connection. The status text is
 * set on each path, with a fixed prefix before the error on failure, and nothing is returned
 * except a loaded record set.
 */
#include "DataBase.h"

#include "Connection.h"
#include "DatabaseKey.h"
#include "Statement.h"

namespace {

// Leading and trailing blanks only, as the query text is given.
QString trimBlanks(const QString &text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString failure(const QString &description)
{
    return QStringLiteral("查询错误:") + description;
}

} // namespace

ConnectionString DataBase::BuildConnectionString() const
{
    return {m_folder + QStringLiteral("/info.mvd"), DatabaseKey::password()};
}

RecordsetPtr DataBase::RunQuery(const Query &query, QString &status) const
{
    const QString sql = query.sql;
    // Cut at the first space of the text as given, before trimming; the test below upper-cases it
    // and searches for it inside the comma-separated list.
    const QString firstWord = sql.section(QLatin1Char(' '), 0, 0);

    const ConnectionString target = BuildConnectionString();
    QString error;
    auto connection =
        Connection::open(target.path, DatabaseKey::rawKeyHex(target.password), error);
    if (!connection) {
        status = failure(error);
        return nullptr;
    }

    // An empty first word is found too: the text is searched for it.
    if (QStringLiteral("INSERT,DELETE,UPDATE").contains(firstWord.toUpper())) {
        if (!connection->execute(sql, query.parameters, error)) {
            status = failure(error);
            return nullptr;
        }
        status = firstWord + QStringLiteral("query successful");
        return nullptr;
    }

    PreparedStatement statement(connection->handle());
    // Only this path trims the text; the action path above passes it to execute as it came.
    if (!statement.prepare(trimBlanks(sql), query.parameters, error)) {
        status = failure(error);
        return nullptr;
    }
    auto records = std::make_unique<Recordset>();
    if (!records->load(statement.handle(), error)) {
        status = failure(error);
        return nullptr;
    }
    records->attach(std::move(connection));
    status = QStringLiteral("查询到%1 条记录").arg(records->RecordCount());
    return records;
}
