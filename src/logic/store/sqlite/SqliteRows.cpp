#include "store/sqlite/SqliteRows.h"

#include "store/sqlite/Connection.h"
#include "store/sqlite/PreparedStatement.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace SqliteRows {

namespace {

// Rows read into memory (while counting them, or to let go of the file), one
// row after another in blocks of memory that are filled and never moved: per
// column a type byte, then a number's 8 bytes, or a text's or blob's length
// (4 bytes) and bytes.
struct RowBuffer {
    // Adds the statement's current row.
    void add(sqlite3_stmt *statement, int columns)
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
        m_bytes += qint64(size + sizeof(const char *));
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
    // The memory the rows take.
    qint64 bytes() const { return m_bytes; }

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

    explicit RowBuffer(int columns) : m_values(std::size_t(columns)) {}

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
    qint64 m_bytes = 0;
};

class Rows : public RowSource {
public:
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
        for (int c = 0; c < columns; ++c)
            m_names.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));
        return true;
    }

    bool changesDatabase() const { return !sqlite3_stmt_readonly(m_statement.handle()); }

    // For a statement that changes the database: runs it to its end.
    bool runToEnd(QString &error)
    {
        m_fixedCount = stepToEnd(m_statement.handle(), 0, error);
        m_done = true;
        return m_fixedCount.has_value();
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
        if (m_buffer) {
            if (++m_bufferedRow < m_buffer->rows())
                return true;
            if (m_bufferFailed) {
                // The row after those read into memory could not be read.
                m_done = true;
                failed = true;
                error = m_bufferError;
                return false;
            }
            if (m_bufferedToEnd) {
                m_done = true;
                return false;
            }
            // Past the rows read into memory within the budget: on from the
            // file, where the statement stands (on the last row read).
            m_buffer.reset();
        }
        if (m_done)
            return false;
        const int rc = sqlite3_step(m_statement.handle());
        if (rc == SQLITE_ROW) {
            ++m_stepped;
            return true;
        }
        m_done = true;
        if (rc == SQLITE_DONE) {
            m_fixedCount = m_stepped;
        } else {
            failed = true;
            error = m_connection->lastError();
        }
        return false;
    }

    std::optional<FieldValue> field(int column) const override
    {
        if (m_done || column < 0 || column >= int(m_names.size()))
            return std::nullopt;
        if (m_buffer)
            return m_buffer->value(m_bufferedRow, column);
        sqlite3_stmt *statement = m_statement.handle();
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return FieldValue::integer(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return FieldValue::real(sqlite3_column_double(statement, column));
        case SQLITE_TEXT: {
            // The bytes where they lie: asking for them as a C string would
            // copy them to add a terminating NUL, which a FieldValue does
            // not need.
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

    std::optional<long> count(QString &error) override
    {
        if (m_fixedCount)
            return m_fixedCount;
        if (m_buffer && m_bufferedToEnd)
            return m_bufferedCount;
        if (m_buffer && m_bufferFailed) {
            error = m_bufferError; // counting failed while reading them in
            return std::nullopt;
        }
        // A sorted result was sorted in full before its first row came:
        // passing its rows costs little, and they are read into memory so
        // that it is not sorted again (and the file is let go). Rows that
        // come straight from a table or an index in their order are counted by a second pass of the same
        // statement, in the same read transaction, stepped without reading
        // a column: cheaper than holding every value of every row. So is a
        // result whose rows are read into memory only in part (over the
        // budget).
        if (!m_buffer && sqlite3_stmt_status(m_statement.handle(), SQLITE_STMTSTATUS_SORT, 0) > 0) {
            readIntoMemory(std::numeric_limits<qint64>::max());
            if (m_bufferFailed)
                error = m_bufferError;
            return m_bufferedCount;
        }
        return countAgain(error);
    }

    std::optional<long> countToEnd(QString &error) override
    {
        if (m_fixedCount)
            return m_fixedCount;
        if (m_buffer && m_bufferedToEnd)
            return m_bufferedCount;
        if (m_bufferFailed) {
            error = m_bufferError;
            return std::nullopt;
        }
        m_done = true;
        return stepToEnd(m_statement.handle(), m_stepped, error);
    }

    bool holdsFile() const override { return m_connection != nullptr; }

    bool readRestIntoMemory(qint64 budget) override
    {
        if (!m_connection)
            return true;
        if (!m_buffer && !m_done && budget > 0)
            readIntoMemory(budget);
        // Every row still to be given is in memory, or none is left.
        if (m_buffer ? m_bufferedToEnd : m_fixedCount.has_value()) {
            letGoOfFile();
            return true;
        }
        return false;
    }

    bool canMove() const override { return m_buffer && m_bufferedToEnd && m_bufferedFirst == 0; }

    std::optional<bool> moveTo(long index) override
    {
        if (!canMove() || index < 0)
            return std::nullopt;
        m_bufferedRow = std::min(index, m_buffer->rows());
        m_done = m_bufferedRow >= m_buffer->rows();
        return !m_done;
    }

private:
    // Reads the rows from the current one on into memory, stepping the
    // statement, while they take no more than `budget` bytes (the row that
    // goes past it is read in too). When that reaches the end, every row is
    // counted and nothing of the file is needed any more: it is let go.
    // Otherwise the statement stands on the last row read in, and the rows
    // after it are read from it once those in memory are passed.
    void readIntoMemory(qint64 budget)
    {
        const int columns = int(m_names.size());
        auto buffer = std::make_unique<RowBuffer>(columns);
        sqlite3_stmt *statement = m_statement.handle();
        m_bufferedFirst = m_stepped - 1;
        buffer->add(statement, columns);
        int rc = SQLITE_ROW;
        while (buffer->bytes() <= budget) {
            rc = sqlite3_step(statement);
            if (rc != SQLITE_ROW)
                break;
            ++m_stepped;
            buffer->add(statement, columns);
        }
        if (rc == SQLITE_DONE) {
            m_bufferedToEnd = true;
            m_bufferedCount = m_bufferedFirst + buffer->rows();
        } else if (rc != SQLITE_ROW) {
            m_bufferFailed = true;
            m_bufferError = m_connection->lastError();
        }
        m_buffer = std::move(buffer);
        m_bufferedRow = 0;
        if (m_bufferedToEnd)
            letGoOfFile();
    }

    // Ends the statement and closes the connection (and with it the read
    // transaction): the rows still to be given are all in memory.
    void letGoOfFile()
    {
        m_statement.finalize();
        m_connection.reset();
    }

    // Steps `statement` to its end, reading no column: `rows` and the rows
    // it passes.
    std::optional<long> stepToEnd(sqlite3_stmt *statement, long rows, QString &error) const
    {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE) {
            error = m_connection->lastError();
            return std::nullopt;
        }
        return rows;
    }

    std::optional<long> countAgain(QString &error)
    {
        PreparedStatement copy(m_connection->handle());
        if (!copy.prepare(m_sql, m_parameters, error))
            return std::nullopt;
        return stepToEnd(copy.handle(), 0, error);
    }

    std::shared_ptr<Connection> m_connection;
    // Declared after the connection: finalized before it closes.
    PreparedStatement m_statement;
    QString m_sql;
    QStringList m_parameters;
    std::vector<QString> m_names;
    std::optional<long> m_fixedCount;
    bool m_done = false;
    long m_stepped = 0;               // rows stepped to, the current one included
    // Once counted, or read to let go of the file: the rows from then on,
    // to the end or (over the budget) to the statement's current row.
    std::unique_ptr<RowBuffer> m_buffer;
    long m_bufferedRow = 0;   // the current one among them
    long m_bufferedFirst = 0; // the first one's place in the result
    bool m_bufferedToEnd = false;
    bool m_bufferFailed = false; // the row after those read in cannot be read
    QString m_bufferError;
    std::optional<long> m_bufferedCount;
};

} // namespace

std::unique_ptr<RowSource> open(std::shared_ptr<Connection> connection, const QString &sql,
                                const QStringList &parameters, QString &error)
{
    auto rows = std::make_unique<Rows>(std::move(connection), sql, parameters);
    if (!rows->prepare(error))
        return nullptr;
    if (rows->changesDatabase() ? !rows->runToEnd(error) : !rows->begin(error))
        return nullptr;
    return rows;
}

} // namespace SqliteRows
