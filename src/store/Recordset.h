// The rows of one query, read in full when the query runs, positioned on the
// first row. It keeps its connection open until it is closed or dropped.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Connection;
struct sqlite3_stmt;

// One column value of the current row. A null value is told apart from an
// empty text.
class FieldValue {
public:
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };

    FieldValue() = default;
    static FieldValue integer(std::int64_t v);
    static FieldValue real(double v);
    static FieldValue text(const char *utf8, int length, Type type = Type::Text);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    // The value in its text form: texts as they are, numbers in the
    // program's general form (12.5 -> "12.5", 25 -> "25"). Nothing for null.
    std::optional<QString> toText() const;
    // The text form, or an empty text for null.
    QString toDisplayText() const;
    // A text's UTF-8 bytes where they lie (nothing for other types).
    const char *utf8() const { return m_type == Type::Text ? m_text : nullptr; }
    int utf8Length() const { return m_type == Type::Text ? m_length : 0; }

private:
    Type m_type = Type::Null;
    std::int64_t m_integer = 0;
    double m_real = 0.0;
    const char *m_text = nullptr;
    int m_length = 0;
};

// Where a record set keeps its values' bytes. It may outlive the record set
// (a list that shows texts straight from it keeps it).
struct RecordStorage {
    std::vector<std::unique_ptr<char[]>> blocks;
};

class Recordset {
public:
    // Reads every row of a stepped-once-not-yet statement. `error` is set
    // and false returned when stepping fails.
    bool load(sqlite3_stmt *statement, QString &error);
    void attach(std::shared_ptr<Connection> connection) { m_connection = std::move(connection); }

    // Before the first row, and past the last (EOF is a C macro).
    bool isBOF() const { return m_position < 0 || m_rows == 0; }
    bool isEOF() const { return m_position >= m_rows || m_rows == 0; }
    long RecordCount() const { return m_rows; }
    void MoveNext();
    void Close();

    int columnCount() const { return int(m_names.size()); }
    // The column's index by name, ignoring case; -1 when there is none.
    int columnIndex(const QString &name) const;
    // The value of a column of the current row. Nothing when the record set
    // is closed, has no current row or no such column.
    std::optional<FieldValue> Fields(const QString &name) const;
    std::optional<FieldValue> Fields(int column) const;

    // The bytes behind the values, kept alive by whoever holds them.
    std::shared_ptr<const RecordStorage> storage() const { return m_storage; }

private:
    // A value of the current row: its type and its bytes, which lie in one
    // of m_blocks (numbers are kept there too, as 8 bytes).
    // Left uninitialised in bulk: every cell is written before it is read.
    struct Cell {
        const char *data;
        std::uint32_t length;
        FieldValue::Type type;
    };
    // Room for `size` bytes that never moves.
    char *allocate(std::size_t size);

    std::shared_ptr<Connection> m_connection;
    std::vector<QString> m_names;
    // Cells in fixed chunks, so that growing never copies them.
    static constexpr int kChunkBits = 12;
    const Cell &cell(std::size_t index) const
    {
        return m_cells[index >> kChunkBits][index & ((std::size_t(1) << kChunkBits) - 1)];
    }
    void append(const Cell &cell);
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    std::size_t m_cellCount = 0;
    std::shared_ptr<RecordStorage> m_storage = std::make_shared<RecordStorage>();
    char *m_free = nullptr;
    std::size_t m_freeSize = 0;
    long m_rows = 0;
    long m_position = 0;
    bool m_open = true;
};

using RecordsetPtr = std::unique_ptr<Recordset>;
