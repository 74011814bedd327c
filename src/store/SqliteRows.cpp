/*
 * Runs one SQL statement as a row source. open prepares the statement, binds its text parameters
 * and reads its column names. A statement that changes the database is stepped to its end at once,
 * and the number of rows it gave is kept. A read-only statement instead opens a read transaction
 * with BEGIN and is stepped one row at a time through step, with field reading the current row's
 * columns. count answers the kept number, or counts the rows with a second pass of the same SQL.
 */
#include "SqliteRows.h"

#include "Connection.h"
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

namespace SqliteRows {

namespace {

class Rows : public RowSource {
public:
    // m_statement is built from m_connection's handle, so m_connection must be set first. Members
    // are initialised in declaration order, and m_connection is declared first.
    Rows(std::shared_ptr<Connection> connection, QString sql, QStringList parameters)
        : m_connection(std::move(connection)),
          m_statement(m_connection->handle()),
          m_sql(std::move(sql)),
          m_parameters(std::move(parameters))
    {
    }

    bool prepare(QString &error)
    {
        if (!m_statement.prepare(m_sql, m_parameters, error))
            return false;
        sqlite3_stmt *statement = m_statement.handle();
        const int columns = sqlite3_column_count(statement);
        m_names.reserve(std::size_t(columns));
        // The names are read once here, and their count is the column range that field checks
        // against.
        for (int c = 0; c < columns; ++c)
            m_names.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));
        return true;
    }

    // sqlite3_stmt_readonly is nonzero for a statement that writes nothing, so a SELECT takes the
    // transaction path in open.
    bool changesDatabase() const { return !sqlite3_stmt_readonly(m_statement.handle()); }

    // For a statement that changes the database: runs it to its end.
    bool runToEnd(QString &error)
    {
        long rows = 0;
        int rc;
        // Any rows the statement yields are counted and not read. A statement that yields none
        // gives a count of 0.
        while ((rc = sqlite3_step(m_statement.handle())) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE) {
            error = m_connection->lastError();
            return false;
        }
        // From here on, step answers false without stepping and field answers nothing, because
        // this statement has no current row.
        m_done = true;
        m_fixedCount = rows;
        return true;
    }

    bool begin(QString &error)
    {
        // One read transaction for the rows and their count.
        if (sqlite3_exec(m_connection->handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = m_connection->lastError();
            return false;
        }
        return true;
    }

    const std::vector<QString> &names() const override { return m_names; }

    bool step(bool &failed, QString &error) override
    {
        failed = false;
        if (m_done)
            return false;
        const int rc = sqlite3_step(m_statement.handle());
        if (rc == SQLITE_ROW)
            return true;
        // Set on end and on failure alike, so a failed statement is not stepped again.
        m_done = true;
        if (rc != SQLITE_DONE) {
            failed = true;
            error = m_connection->lastError();
        }
        return false;
    }

    std::optional<FieldValue> field(int column) const override
    {
        // Once the statement has finished, there is no current row to read.
        if (m_done || column < 0 || column >= int(m_names.size()))
            return std::nullopt;
        sqlite3_stmt *statement = m_statement.handle();
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return FieldValue::integer(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return FieldValue::real(sqlite3_column_double(statement, column));
        case SQLITE_TEXT: {
            const auto *text =
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            return FieldValue::text(text, sqlite3_column_bytes(statement, column));
        }
        case SQLITE_BLOB: {
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(statement, column));
            return FieldValue::text(blob, sqlite3_column_bytes(statement, column),
                                    FieldValue::Type::Blob);
        }
        // SQLITE_NULL ends up here, and the default FieldValue is of type Null.
        default:
            return FieldValue();
        }
    }

    std::optional<long> count(QString &error) override
    {
        // A changing statement's count, known from runToEnd, is answered even when it is 0.
        if (m_fixedCount)
            return m_fixedCount;
        // Another pass of the same read-only statement, in the same read
        // transaction, stepped without reading a column.
        PreparedStatement copy(m_connection->handle());
        if (!copy.prepare(m_sql, m_parameters, error))
            return std::nullopt;
        long rows = 0;
        int rc;
        while ((rc = sqlite3_step(copy.handle())) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE) {
            error = m_connection->lastError();
            return std::nullopt;
        }
        return rows;
    }

private:
    std::shared_ptr<Connection> m_connection;
    // Declared after the connection: finalized before it closes.
    PreparedStatement m_statement;
    QString m_sql;
    QStringList m_parameters;
    std::vector<QString> m_names;
    std::optional<long> m_fixedCount;
    bool m_done = false;
};

} // namespace

std::unique_ptr<RowSource> open(std::shared_ptr<Connection> connection, const QString &sql,
                                const QStringList &parameters, QString &error)
{
    auto rows = std::make_unique<Rows>(std::move(connection), sql, parameters);
    if (!rows->prepare(error))
        return nullptr;
    // A changing statement has already finished here. Only a read-only one is left open in a
    // transaction for stepping.
    if (rows->changesDatabase() ? !rows->runToEnd(error) : !rows->begin(error))
        return nullptr;
    return rows;
}

} // namespace SqliteRows
