#include "Recordset.h"

#include "Connection.h"
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>

// The values of the rows passed while counting, one row after another in
// blocks of memory that are filled and never moved: per column a type byte,
// then a number's 8 bytes, or a text's or blob's length (4 bytes) and bytes.
struct Recordset::KeptRows {
    void keep(sqlite3_stmt *statement, int columns)
    {
        // The row's size first, so that it fits whole in a block.
        std::size_t size = 0;
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *value = sqlite3_column_value(statement, c);
            m_values[std::size_t(c)] = value;
            const int type = sqlite3_value_type(value);
            size += 1
                + (type == SQLITE_TEXT || type == SQLITE_BLOB ? 4 + std::size_t(sqlite3_value_bytes(value))
                   : type == SQLITE_NULL                      ? 0
                                                              : 8);
        }
        char *row = room(size);
        m_rows.push_back(row);
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *value = m_values[std::size_t(c)];
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER: {
                *row++ = char(FieldValue::Type::Integer);
                const std::int64_t v = sqlite3_value_int64(value);
                std::memcpy(row, &v, 8);
                row += 8;
                break;
            }
            case SQLITE_FLOAT: {
                *row++ = char(FieldValue::Type::Real);
                const double v = sqlite3_value_double(value);
                std::memcpy(row, &v, 8);
                row += 8;
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                *row++ = char(sqlite3_value_type(value) == SQLITE_TEXT ? FieldValue::Type::Text
                                                                       : FieldValue::Type::Blob);
                // The bytes as they lie (a text needs no terminating NUL here).
                const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
                const std::int32_t length = sqlite3_value_bytes(value);
                std::memcpy(row, &length, 4);
                if (length > 0)
                    std::memcpy(row + 4, bytes, std::size_t(length));
                row += 4 + length;
                break;
            }
            default:
                *row++ = char(FieldValue::Type::Null);
                break;
            }
        }
    }

    long rows() const { return long(m_rows.size()); }

    FieldValue value(long row, int column) const
    {
        const char *p = m_rows[std::size_t(row)];
        for (int c = 0;; ++c) {
            const auto type = FieldValue::Type(*p++);
            std::size_t size = 0;
            if (type == FieldValue::Type::Text || type == FieldValue::Type::Blob) {
                std::int32_t length;
                std::memcpy(&length, p, 4);
                if (c == column)
                    return FieldValue::text(p + 4, length, type);
                size = 4 + std::size_t(length);
            } else if (type != FieldValue::Type::Null) {
                if (c == column) {
                    if (type == FieldValue::Type::Integer) {
                        std::int64_t v;
                        std::memcpy(&v, p, 8);
                        return FieldValue::integer(v);
                    }
                    double v;
                    std::memcpy(&v, p, 8);
                    return FieldValue::real(v);
                }
                size = 8;
            } else if (c == column) {
                return FieldValue();
            }
            p += size;
        }
    }

    explicit KeptRows(int columns) : m_values(std::size_t(columns)) {}

private:
    // Blocks small enough to come from the heap that the process keeps,
    // rather than from pages the system has to clear each time.
    static constexpr std::size_t kBlock = 64 * 1024;

    char *room(std::size_t size)
    {
        if (m_blocks.empty() || m_free + size > m_blocks.back().size) {
            const std::size_t blockSize = std::max(size, kBlock);
            m_blocks.push_back({std::make_unique<char[]>(blockSize), blockSize});
            m_free = 0;
        }
        char *at = m_blocks.back().bytes.get() + m_free;
        m_free += size;
        return at;
    }

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::size_t m_free = 0;
    std::vector<const char *> m_rows;
    std::vector<sqlite3_value *> m_values;
};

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
    if (!m_open || m_atEnd)
        return;
    if (m_kept) {
        m_atEnd = ++m_keptRow >= m_kept->rows();
        return;
    }
    step();
}

void Recordset::keepTheRest()
{
    // The rows before the current one were passed already; the current one
    // and the rest are kept as they are passed.
    const int columns = columnCount();
    auto kept = std::make_unique<KeptRows>(columns);
    sqlite3_stmt *statement = m_statement->handle();
    const long before = m_rowsRead - 1;
    kept->keep(statement, columns);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        kept->keep(statement, columns);
    if (rc == SQLITE_DONE)
        m_count = before + kept->rows();
    else
        m_countError = m_connection->lastError();
    m_rowsRead = before + kept->rows();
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
    if (!m_count && m_open && !m_atEnd && !m_kept) {
        // A sorted result was sorted in full before its first row came:
        // passing its rows costs little, and they are kept so that it is
        // not sorted again. Rows that come straight from a table or an
        // index in their order are counted by a second pass of the same
        // statement, in the same read transaction, stepped without reading
        // a column: cheaper than keeping every value of every row.
        if (sqlite3_stmt_status(m_statement->handle(), SQLITE_STMTSTATUS_SORT, 0) > 0)
            keepTheRest();
        else
            m_count = countAgain();
    }
    return m_count.value_or(-1);
}

std::optional<long> Recordset::countAgain()
{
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
        return m_kept->value(m_keptRow, column);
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
