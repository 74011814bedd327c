#include "Recordset.h"

#include "Connection.h"
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

std::unique_ptr<Recordset> Recordset::open(std::shared_ptr<Connection> connection,
                                           const QString &sql, const QStringList &parameters,
                                           QString &error)
{
    std::unique_ptr<Recordset> records(new Recordset);
    records->m_connection = std::move(connection);
    records->m_statement = std::make_unique<PreparedStatement>(records->m_connection->handle());
    records->m_sql = sql;
    records->m_parameters = parameters;
    if (!records->m_statement->prepare(sql, parameters, error))
        return nullptr;
    sqlite3_stmt *statement = records->m_statement->handle();
    const int columns = sqlite3_column_count(statement);
    records->m_names.reserve(std::size_t(columns));
    for (int c = 0; c < columns; ++c)
        records->m_names.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));

    if (!sqlite3_stmt_readonly(statement)) {
        // It changes the database (a statement that no first word marks as
        // an action): it runs once, here, to its end, and gives no rows.
        long rows = 0;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE) {
            error = records->m_connection->lastError();
            return nullptr;
        }
        records->m_count = rows;
        records->m_empty = records->m_atEnd = true;
        records->m_pending->records = records.get();
        return records;
    }
    if (sqlite3_exec(records->m_connection->handle(), "BEGIN", nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        // One read transaction for the rows and their count.
        error = records->m_connection->lastError();
        return nullptr;
    }

    if (!records->step() && records->m_stepFailed) {
        // A first row that cannot be read is a failed query, not an empty one.
        error = records->m_connection->lastError();
        return nullptr;
    }
    records->m_empty = records->m_atEnd;
    records->m_pending->records = records.get();
    return records;
}

Recordset::~Recordset()
{
    Close();
}

bool Recordset::step()
{
    const int rc = sqlite3_step(m_statement->handle());
    m_atEnd = rc != SQLITE_ROW;
    m_stepFailed = m_atEnd && rc != SQLITE_DONE;
    if (m_atEnd) {
        if (!m_count && !m_stepFailed)
            m_count = m_rowsRead;
        return false;
    }
    ++m_rowsRead;
    return true;
}

void Recordset::MoveNext()
{
    if (m_open && !m_atEnd)
        step();
}

std::optional<long> Recordset::countRemaining()
{
    // Another pass of the same read-only statement, in the same read
    // transaction, stepped without reading a column.
    PreparedStatement copy(m_connection->handle());
    if (!copy.prepare(m_sql, m_parameters, m_countError))
        return std::nullopt;
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(copy.handle())) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_DONE) {
        m_countError = m_connection->lastError();
        return std::nullopt;
    }
    return rows;
}

long Recordset::RecordCount()
{
    if (!m_count && m_open)
        m_count = countRemaining();
    return m_count.value_or(-1);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    if (m_pending.use_count() > 1 && !m_pending->count) {
        // A status still waits for the count: it can only be taken now.
        const long count = RecordCount();
        if (count >= 0)
            m_pending->count = count;
        else
            m_pending->error = m_countError;
    }
    m_pending->records = nullptr;
    m_open = false;
    m_atEnd = true;
    m_statement.reset();
    m_connection.reset();
}

int Recordset::columnIndex(const QString &name) const
{
    for (std::size_t c = 0; c < m_names.size(); ++c) {
        if (m_names[c].compare(name, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

std::optional<FieldValue> Recordset::Fields(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        return std::nullopt;
    return Fields(column);
}

std::optional<FieldValue> Recordset::Fields(int column) const
{
    if (!m_open || m_atEnd || column < 0 || column >= columnCount())
        return std::nullopt;
    sqlite3_stmt *statement = m_statement->handle();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return FieldValue::integer(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return FieldValue::real(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return FieldValue::text(text, sqlite3_column_bytes(statement, column));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return FieldValue::text(blob, sqlite3_column_bytes(statement, column),
                                FieldValue::Type::Blob);
    }
    default:
        return FieldValue();
    }
}
