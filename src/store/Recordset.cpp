#include "Recordset.h"

#include "Connection.h"
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>

// The values of the rows passed while counting, one after another: texts
// and blobs as their bytes in one buffer, numbers as they are.
struct Recordset::KeptRows {
    struct Cell {
        FieldValue::Type type;
        int length;
        union {
            std::int64_t integer;
            double real;
            qsizetype offset;
        };
    };

    void keep(sqlite3_stmt *statement, int columns)
    {
        for (int c = 0; c < columns; ++c) {
            Cell cell{FieldValue::Type::Null, 0, {0}};
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                cell.type = FieldValue::Type::Integer;
                cell.integer = sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                cell.type = FieldValue::Type::Real;
                cell.real = sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                cell.type = sqlite3_column_type(statement, c) == SQLITE_TEXT ? FieldValue::Type::Text
                                                                             : FieldValue::Type::Blob;
                // The bytes as they lie (a text needs no terminating NUL here).
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, c));
                cell.length = sqlite3_column_bytes(statement, c);
                cell.offset = m_bytes.size();
                m_bytes.append(bytes, cell.length);
                break;
            }
            default:
                break;
            }
            m_cells.push_back(cell);
        }
        ++rows;
    }

    FieldValue value(long row, int column, int columns) const
    {
        const Cell &cell = m_cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
        switch (cell.type) {
        case FieldValue::Type::Integer:
            return FieldValue::integer(cell.integer);
        case FieldValue::Type::Real:
            return FieldValue::real(cell.real);
        case FieldValue::Type::Text:
        case FieldValue::Type::Blob:
            return FieldValue::text(m_bytes.constData() + cell.offset, cell.length, cell.type);
        case FieldValue::Type::Null:
            break;
        }
        return FieldValue();
    }

    long rows = 0;

private:
    std::vector<Cell> m_cells;
    QByteArray m_bytes;
};

std::unique_ptr<Recordset> Recordset::open(std::shared_ptr<Connection> connection,
                                           const QString &sql, const QStringList &parameters,
                                           QString &error)
{
    std::unique_ptr<Recordset> records(new Recordset);
    records->m_connection = std::move(connection);
    records->m_statement = std::make_unique<PreparedStatement>(records->m_connection->handle());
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
    if (!m_open || m_atEnd)
        return;
    if (m_kept) {
        m_atEnd = ++m_keptRow >= m_kept->rows;
        return;
    }
    step();
}

void Recordset::keepTheRest()
{
    // The rows before the current one were passed already; the current one
    // and the rest are kept as they are passed.
    auto kept = std::make_unique<KeptRows>();
    sqlite3_stmt *statement = m_statement->handle();
    const int columns = columnCount();
    const long before = m_rowsRead - 1;
    kept->keep(statement, columns);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        kept->keep(statement, columns);
    if (rc == SQLITE_DONE)
        m_count = before + kept->rows;
    else
        m_countError = m_connection->lastError();
    m_rowsRead = before + kept->rows;
    m_kept = std::move(kept);
    m_keptRow = 0;
}

std::optional<long> Recordset::countToEnd()
{
    if (m_kept)
        return std::nullopt; // counting failed while keeping them
    long rows = m_rowsRead;
    int rc;
    while ((rc = sqlite3_step(m_statement->handle())) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_DONE) {
        m_countError = m_connection->lastError();
        return std::nullopt;
    }
    return rows;
}

long Recordset::RecordCount()
{
    if (!m_count && m_open && !m_atEnd && !m_kept)
        keepTheRest();
    return m_count.value_or(-1);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    if (m_pending.use_count() > 1 && !m_pending->count) {
        // A status still waits for the count: it can only be taken now, and
        // the rows need not be kept for it.
        if (!m_count && !m_atEnd)
            m_count = countToEnd();
        if (m_count)
            m_pending->count = *m_count;
        else
            m_pending->error = m_countError;
    }
    m_pending->records = nullptr;
    m_open = false;
    m_atEnd = true;
    m_kept.reset();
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
    if (m_kept)
        return m_kept->value(m_keptRow, column, columnCount());
    sqlite3_stmt *statement = m_statement->handle();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return FieldValue::integer(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return FieldValue::real(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The bytes where they lie: asking for them as a C string would copy
        // them to add a terminating NUL, which a FieldValue does not need.
        const auto *text = static_cast<const char *>(sqlite3_column_blob(statement, column));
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
