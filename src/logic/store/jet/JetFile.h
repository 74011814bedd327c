// A read-only reader of Jet 4.0 database files (the .mdb files of Access
// 2000 to 2003), as far as the program needs: the header and its database
// password, the catalogue of tables, table definitions, the pages a table
// owns, its rows and their values.
//
// The file may come from anyone, so every offset, count, length and page
// pointer is checked against the bytes there are: a file that does not hold
// together is refused as damaged, never read past its end, and every chain
// of pages is followed at most once.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Jet {

// Jet's own limit on a file's size: no larger file is read.
constexpr std::int64_t kLargestFile = std::int64_t(2) << 30;

// Whether the file at `path` is a Jet or ACE database, by its first bytes
// (see File::looksLikeJet); false for one that cannot be read.
bool isJetFile(const QString &path);

// Why a file or a table cannot be read.
enum class Fault : std::uint8_t {
    NotJet,        // not a Jet database at all
    Unsupported,   // Jet 3 (Access 97) or ACE (Access 2007 and later)
    WrongPassword, // the database password is not the program's
    Damaged,       // the bytes do not hold together
    NoSuchTable,
    NoSuchColumn,
};

struct Error {
    Fault fault = Fault::Damaged;
    QString detail; // where, for the data tool and for tests

    // What the player reads, in Chinese.
    QString description() const;
};

// The column types of Jet 4.0 (the byte in the table definition).
enum class Type : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
};

struct Column {
    QString name;
    std::uint8_t type = 0;
    std::uint16_t number = 0;      // its bit in a row's null mask
    std::uint16_t varIndex = 0;    // its entry in a row's table of variable columns
    std::uint16_t fixedOffset = 0; // where its bytes lie among the fixed columns
    std::uint16_t length = 0;
    bool fixed = false;
    int fixedOrdinal = 0; // how many fixed columns come before it

    // A type whose values this reader gives (the others read as null).
    bool readable() const;
};

struct Table {
    QString name;
    std::uint32_t definitionPage = 0;
    std::uint16_t varColumnCount = 0;
    std::uint32_t usageMap = 0; // row pointer of the map of the pages it owns
    std::vector<Column> columns; // in column-number order

    // The column's index by name, ignoring case; -1 when there is none.
    int columnIndex(const QString &name) const;
};

// One value of a row.
struct Value {
    enum class Kind : std::uint8_t {
        Null,
        Boolean,  // integer: 0 or 1
        Integer,  // Byte, Integer, Long
        Currency, // integer: ten-thousandths
        Single,   // real: the single widened exactly
        Double,
        DateTime, // real: days since 1899-12-30, the time as its fraction
        Text,     // Text and Memo
    };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    QString text;

    bool isNull() const { return kind == Kind::Null; }
};

class File;

// One row while it is being read: its values are decoded as they are asked.
class Row {
public:
    // The value of the table's column at `column` (an index into
    // Table::columns). False, with `error` set, when the row does not hold
    // together (a long value is read from other pages).
    bool value(int column, Value &out, Error &error) const;

private:
    friend class File;
    Row(const File &file, const Table &table) : m_file(file), m_table(table) {}

    bool isNull(const Column &column) const;
    bool locate(const Column &column, const unsigned char *&bytes, int &length) const;

    const File &m_file;
    const Table &m_table;
    const unsigned char *m_row = nullptr; // the row's bytes on its page
    int m_length = 0;
    int m_columnCount = 0; // columns stored in the row
    int m_varCount = 0;    // variable columns stored in the row
    std::vector<std::uint16_t> m_varOffsets; // start of each, and the end
};

class File {
public:
    // Opens the file whose bytes are `data` (which must outlive the File),
    // checking its database password against `password`; a file without a
    // password opens with any. Nothing, with `error` set, when it is not a
    // Jet 4.0 file, is damaged, or the password differs.
    static std::unique_ptr<File> open(const char *data, std::int64_t size,
                                      const QString &password, Error &error);

    // Whether `head` (the first bytes of a file, at least 21 of them) starts
    // like a Jet or ACE database file of any version.
    static bool looksLikeJet(const QByteArray &head);

    // The user tables, in catalogue order.
    const std::vector<Table> &tables() const { return m_tables; }
    // A table by name, ignoring case; nothing when there is none.
    const Table *table(const QString &name) const;

    // Calls `visit` for each row of `table` in file order (pages in the order
    // of its usage map, rows in their order on the page), deleted rows left
    // out; stops when `visit` returns false. False, with `error` set, when
    // the table's pages or rows do not hold together.
    bool forEachRow(const Table &table, const std::function<bool(const Row &)> &visit,
                    Error &error) const;

    // The file's pages, the header included.
    std::uint32_t pageCount() const { return m_pageCount; }

private:
    friend class Row;
    File() = default;

    // The page's bytes (decoded when the file is encoded), or nothing when
    // there is no such page.
    const unsigned char *page(std::uint32_t number) const;
    // The bytes of row `pointer` (page << 8 | row) as stored, or false.
    bool rowAt(std::uint32_t pointer, const unsigned char *&bytes, int &length) const;
    // Reads the definition that starts at `page`, marking its pages in
    // `taken` (one flag a page of the file); a page already taken is damage.
    bool readDefinition(std::uint32_t page, Table &table, std::vector<bool> &taken,
                        Error &error) const;
    bool ownedPages(const Table &table, std::vector<std::uint32_t> &pages, Error &error) const;
    bool readCatalogue(Error &error);
    bool longValue(const unsigned char *field, int length, QByteArray &out, Error &error) const;

    const unsigned char *m_data = nullptr;
    std::int64_t m_size = 0;
    std::uint32_t m_pageCount = 0;
    QByteArray m_header;  // page 0 with its encrypted part decrypted
    QByteArray m_pageKey; // 4 bytes when the pages are encoded, else empty
    mutable std::vector<QByteArray> m_decoded; // decoded pages, when encoded
    std::vector<Table> m_tables;
    // Long-value bytes that may still be read, against files whose rows all
    // point at one long chain.
    mutable std::int64_t m_longValueBudget = 0;
    // Row bytes and values that may still be read, against files whose rows
    // all move to one long row or hold none of a wide table's columns.
    mutable std::int64_t m_rowBudget = 0;
};

} // namespace Jet
