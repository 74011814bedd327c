#include "Recordset.h"

#include "Connection.h"
#include "core/Numbers.h"

#include <sqlcipher/sqlite3.h>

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
            Cell cell;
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
                const bool blob = sqlite3_column_type(statement, c) == SQLITE_BLOB;
                const char *data = blob
                    ? static_cast<const char *>(sqlite3_column_blob(statement, c))
                    : reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                const int length = sqlite3_column_bytes(statement, c);
                cell.type = blob ? FieldValue::Type::Blob : FieldValue::Type::Text;
                cell.offset = std::uint32_t(m_text.size());
                cell.length = std::uint32_t(length);
                if (length > 0)
                    m_text.append(data, std::size_t(length));
                break;
            }
            default:
                break;
            }
            m_cells.push_back(cell);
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
    const Cell &cell = m_cells[std::size_t(m_position) * m_names.size() + std::size_t(column)];
    switch (cell.type) {
    case FieldValue::Type::Null:
        return FieldValue();
    case FieldValue::Type::Integer:
        return FieldValue::integer(cell.integer);
    case FieldValue::Type::Real:
        return FieldValue::real(cell.real);
    case FieldValue::Type::Text:
    case FieldValue::Type::Blob:
        return FieldValue::text(m_text.data() + cell.offset, int(cell.length), cell.type);
    }
    return std::nullopt;
}
