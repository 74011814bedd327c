#include "Recordset.h"

#include "Connection.h"
#include "core/Numbers.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>

FieldValue FieldValue::integer(std::int64_t v)
{
    FieldValue f;
    f.m_type = Type::Integer;
    f.m_integer = v;
    return f;
}

FieldValue FieldValue::real(double v)
{
    FieldValue f;
    f.m_type = Type::Real;
    f.m_real = v;
    return f;
}

FieldValue FieldValue::text(const char *utf8, int length, Type type)
{
    FieldValue f;
    f.m_type = type;
    f.m_text = utf8;
    f.m_length = length;
    return f;
}

std::optional<QString> FieldValue::toText() const
{
    switch (m_type) {
    case Type::Null:
        return std::nullopt;
    case Type::Integer:
        return QString::number(m_integer);
    case Type::Real:
        return Numbers::formatGeneral(m_real);
    case Type::Text:
    case Type::Blob:
        return QString::fromUtf8(m_text, m_length);
    }
    return std::nullopt;
}

QString FieldValue::toDisplayText() const
{
    return toText().value_or(QString());
}

char *Recordset::allocate(std::size_t size)
{
    constexpr std::size_t kBlockSize = std::size_t(64) * 1024;
    if (size > m_freeSize) {
        const std::size_t blockSize = std::max(size, kBlockSize);
        m_storage->blocks.emplace_back(new char[blockSize]);
        m_free = m_storage->blocks.back().get();
        m_freeSize = blockSize;
    }
    char *room = m_free;
    m_free += size;
    m_freeSize -= size;
    return room;
}

void Recordset::append(const Cell &value)
{
    const std::size_t chunkSize = std::size_t(1) << kChunkBits;
    if (m_cellCount % chunkSize == 0)
        m_cells.emplace_back(new Cell[chunkSize]);
    m_cells.back()[m_cellCount % chunkSize] = value;
    ++m_cellCount;
}

bool Recordset::load(sqlite3_stmt *statement, QString &error)
{
    const int columns = sqlite3_column_count(statement);
    m_names.reserve(std::size_t(columns));
    for (int c = 0; c < columns; ++c)
        m_names.push_back(QString::fromUtf8(sqlite3_column_name(statement, c)));

    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
            return false;
        }
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *value = sqlite3_column_value(statement, c);
            Cell cell{nullptr, 0, FieldValue::Type::Null};
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER: {
                cell.type = FieldValue::Type::Integer;
                const std::int64_t v = sqlite3_value_int64(value);
                cell.data = static_cast<const char *>(std::memcpy(allocate(sizeof v), &v, sizeof v));
                break;
            }
            case SQLITE_FLOAT: {
                cell.type = FieldValue::Type::Real;
                const double v = sqlite3_value_double(value);
                cell.data = static_cast<const char *>(std::memcpy(allocate(sizeof v), &v, sizeof v));
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool blob = sqlite3_value_type(value) == SQLITE_BLOB;
                cell.type = blob ? FieldValue::Type::Blob : FieldValue::Type::Text;
                const void *bytes = blob ? sqlite3_value_blob(value) : sqlite3_value_text(value);
                cell.length = std::uint32_t(sqlite3_value_bytes(value));
                char *room = allocate(cell.length);
                if (cell.length > 0)
                    std::memcpy(room, bytes, cell.length);
                cell.data = room;
                break;
            }
            default:
                break;
            }
            append(cell);
        }
        ++m_rows;
    }
    return true;
}

void Recordset::MoveNext()
{
    if (m_open && m_position < m_rows)
        ++m_position;
}

void Recordset::Close()
{
    m_open = false;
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
    if (!m_open || isBOF() || isEOF() || column < 0 || column >= columnCount())
        return std::nullopt;
    const Cell &value = cell(std::size_t(m_position) * m_names.size() + std::size_t(column));
    const char *bytes = value.data;
    switch (value.type) {
    case FieldValue::Type::Null:
        return FieldValue();
    case FieldValue::Type::Integer: {
        std::int64_t v;
        std::memcpy(&v, bytes, sizeof v);
        return FieldValue::integer(v);
    }
    case FieldValue::Type::Real: {
        double v;
        std::memcpy(&v, bytes, sizeof v);
        return FieldValue::real(v);
    }
    case FieldValue::Type::Text:
    case FieldValue::Type::Blob:
        return FieldValue::text(bytes, int(value.length), value.type);
    }
    return std::nullopt;
}
