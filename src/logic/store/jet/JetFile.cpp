/*
 * Reads the tables of a Jet 4.0 (Access) database file that lies in memory, with no database
 * engine. File::open checks the header, decodes page 0's encoded span, checks the password and
 * notes a page key if pages are encoded. It then reads the catalogue on page 2 to learn each
 * table's definition. page() hands out pages, decoding and caching encoded ones; rowAt turns a row
 * pointer (page number in the upper 24 bits, row in the low byte) into bytes; forEachRow walks a
 * table's pages through its usage map and fills one reused Row per row, whose value() decodes a
 * column and reads memo data through longValue. Two budgets in File drop with every row and long
 * value read, which bounds the work a damaged file can cause. Pages are read straight from the
 * caller's data, so that data must outlive the File.
 */
#include "store/jet/JetFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace Jet {

namespace {

// A page's number times this size is its offset in the file; page 2 holds the definition of the
// catalogue table, read first by readCatalogue.
constexpr int kPageSize = 4096;
constexpr std::uint32_t kCataloguePage = 2;

// Page types.
constexpr unsigned char kDataPage = 0x01;
// The first byte of every page gives its kind: definition pages may chain on to further pages, and
// usage map pages hold a bit for each page.
constexpr unsigned char kDefinitionPage = 0x02;
constexpr unsigned char kUsageMapPage = 0x05;

// The header (page 0).
constexpr int kVersionOffset = 0x14;
// The 128 header bytes from 0x18 are stored RC4-encoded with kHeaderKey; the page key, password
// and creation date below all lie inside that span, so they are read only after open decodes it.
constexpr int kEncryptedOffset = 0x18;
constexpr int kEncryptedLength = 128;
constexpr int kPageKeyOffset = 0x3E;
constexpr int kPasswordOffset = 0x42;
constexpr int kPasswordLength = 40;
constexpr int kCreationDateOffset = 0x72;
constexpr unsigned char kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};

// A data page: its row count, then the start of each row with two flags.
constexpr int kRowCountOffset = 12;
// A row pointer holds a row's number in a byte.
constexpr int kMostRows = 256;
// A row pointer entry keeps the row's start in its low 13 bits; its top bit marks a deleted row,
// the next bit a row whose bytes hold only the pointer to where it moved.
constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
constexpr std::uint16_t kDeletedRow = 0x8000;
constexpr std::uint16_t kOverflowRow = 0x4000;

// A table definition.
constexpr int kVarColumnCountOffset = 43;
constexpr int kColumnCountOffset = 45;
constexpr int kRealIndexCountOffset = 51;
constexpr int kUsageMapOffset = 55;
// After the fixed part come 12 bytes per real index, then 25 bytes per column, then the column
// names, each a 2-byte length and its text.
constexpr int kRealIndexesOffset = 63;
constexpr int kRealIndexSize = 12;
constexpr int kColumnEntrySize = 25;
// Access allows 255 columns. (Rows are read column by column: a table of
// thousands of columns would give millions of values from a few pages.)
constexpr int kMostColumns = 255;

// A long value (memo) field in a row: its length with the layout, and where
// it lies.
constexpr int kLongValueHeader = 12;
// The fourth byte of a memo field says where its data lies: inside the row after the 12-byte
// header, in one other row, or in a chain of rows.
constexpr unsigned char kLongValueInRow = 0x80;
constexpr unsigned char kLongValueOneRow = 0x40;
constexpr unsigned char kLongValueChained = 0x00;

// These little-endian readers take unaligned bytes; each caller must make sure the 2, 4 or 8 bytes
// are there.
std::uint16_t u16(const unsigned char *p)
{
    return qFromLittleEndian<quint16>(p);
}

std::uint32_t u32(const unsigned char *p)
{
    return qFromLittleEndian<quint32>(p);
}

double f64(const unsigned char *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    // memcpy reuses the 64 bits as a double without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// RC4 works in place; XORing the same stream twice gives the original back, so one function
// decodes both the header span and each page.
void rc4(const unsigned char *key, int keyLength, unsigned char *data, int length)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    // The key is used cyclically: with a 4-byte key, byte i % 4 feeds step i.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

// Jet 4.0 text: UTF-16LE, or "compressed" when it starts with FF FE: then
// each 00 byte switches between one byte a character (the low byte) and two.
// An odd last byte is no character.
QString decodeText(const unsigned char *bytes, int length)
{
    // Example: the bytes FF FE 41 42 00 2D 4E give "AB", then the 00 switches to two-byte mode and
    // 2D 4E gives U+4E2D, three characters from seven bytes.
    if (length > 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // At most one character a byte.
        QString text(length - 2, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        qsizetype n = 0;
        bool compressed = true;
        for (int i = 2; i < length;) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out[n++] = bytes[i];
                ++i;
            } else if (length - i >= 2) {
                out[n++] = u16(bytes + i);
                i += 2;
            } else {
                break;
            }
        }
        // Only the n characters written are kept, at most length - 2.
        text.truncate(n);
        return text;
    }
    // Plain UTF-16LE: length / 2 characters, so 6 bytes give 3.
    QString text(length / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (int i = 0; i < length / 2; ++i)
        out[i] = u16(bytes + 2 * i);
    return text;
}

// Every failure is an Error of one kind; damaged adds a detail that says where in the file the
// damage was met.
Error fault(Fault kind, QString detail = {})
{
    return Error{kind, std::move(detail)};
}

Error damaged(const QString &detail)
{
    return fault(Fault::Damaged, detail);
}

} // namespace

// NotJet and Unsupported share one message, and only the table and column faults show the detail;
// the detail of the other kinds is not shown.
QString Error::description() const
{
    switch (fault) {
    case Fault::NotJet:
    case Fault::Unsupported:
        return QStringLiteral("不支持的数据文件格式");
    case Fault::WrongPassword:
        return QStringLiteral("数据文件密码不正确");
    case Fault::Damaged:
        return QStringLiteral("数据文件已损坏");
    case Fault::NoSuchTable:
        return QStringLiteral("数据文件中没有表 %1").arg(detail);
    case Fault::NoSuchColumn:
        return QStringLiteral("数据文件中没有列 %1").arg(detail);
    }
    return QString();
}

// The types value() decodes; a column of any other type reads as an empty Value, not an error.
bool Column::readable() const
{
    switch (Type(type)) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Currency:
    case Type::Single:
    case Type::Double:
    case Type::DateTime:
    case Type::Text:
    case Type::Memo:
        return true;
    default:
        return false;
    }
}

// Case-insensitive linear search; the first match wins, and -1 means none.
int Table::columnIndex(const QString &name) const
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

// The head must be longer than the version offset, at least 21 bytes, so the 19 compared bytes (4
// bytes, then the 15-letter name, without the terminating zero) are there.
bool File::looksLikeJet(const QByteArray &head)
{
    static const char jet[] = "\x00\x01\x00\x00Standard Jet DB";
    static const char ace[] = "\x00\x01\x00\x00Standard ACE DB";
    constexpr int length = sizeof jet - 1;
    return head.size() > kVersionOffset
        && (std::memcmp(head.constData(), jet, length) == 0
            || std::memcmp(head.constData(), ace, length) == 0);
}

// Only the first 64 bytes are read; a file that cannot be opened counts as not Jet.
bool isJetFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && File::looksLikeJet(file.read(64));
}

std::unique_ptr<File> File::open(const char *data, std::int64_t size, const QString &password,
                                 Error &error)
{
    // Only the first 64 bytes, or fewer for a short buffer, are checked, and they are not copied.
    const QByteArray head = QByteArray::fromRawData(data, int(std::min<std::int64_t>(size, 64)));
    if (!looksLikeJet(head)) {
        error = fault(Fault::NotJet);
        return nullptr;
    }
    const unsigned char version = static_cast<unsigned char>(data[kVersionOffset]);
    // Only version byte 1 is accepted; 0 is named Jet 3 and any other value ACE with its number,
    // for the error's detail.
    if (version != 1) {
        error = fault(Fault::Unsupported, version == 0 ? QStringLiteral("Jet 3")
                                                       : QStringLiteral("ACE %1").arg(version));
        return nullptr;
    }
    // At least three pages, 12288 bytes, are needed so the header and the catalogue's page exist.
    if (size < std::int64_t(kPageSize) * (kCataloguePage + 1)) {
        error = damaged(QStringLiteral("shorter than its first pages"));
        return nullptr;
    }

    std::unique_ptr<File> file(new File);
    file->m_data = reinterpret_cast<const unsigned char *>(data);
    file->m_size = size;
    // Whole pages only, capped at 0xFFFFFF because a row pointer keeps the page number in 24 bits:
    // a 20000-byte file has 4 pages and its last 3616 bytes are never read.
    file->m_pageCount = std::uint32_t(std::min<std::int64_t>(size / kPageSize, 0xFFFFFF));
    // Page 0 is copied so its span can be decoded in place without writing to the caller's data;
    // page(0) returns this copy.
    file->m_header = QByteArray(data, kPageSize);
    auto *header = reinterpret_cast<unsigned char *>(file->m_header.data());
    rc4(kHeaderKey, 4, header + kEncryptedOffset, kEncryptedLength);

    // The password, masked with the whole days of the creation date.
    unsigned char stored[kPasswordLength];
    std::memcpy(stored, header + kPasswordOffset, kPasswordLength);
    // The whole part of the creation date, when it fits in 32 bits (45000.75 gives 45000), is
    // XORed over the stored password four bytes at a time.
    const double created = f64(header + kCreationDateOffset);
    if (std::isfinite(created) && created > -2147483648.0 && created < 2147483648.0) {
        unsigned char mask[4];
        qToLittleEndian<qint32>(qint32(std::floor(created)), mask);
        for (int i = 0; i < kPasswordLength; ++i)
            stored[i] ^= mask[i % 4];
    }
    // All-zero password bytes mean no password, and then any given password is accepted.
    if (std::any_of(stored, stored + kPasswordLength, [](unsigned char b) { return b != 0; })) {
        // The stored password is decoded as text, cut at its first zero character and compared
        // with the given one exactly, case included.
        QString filePassword = decodeText(stored, kPasswordLength);
        const int end = int(filePassword.indexOf(QChar(0)));
        if (end >= 0)
            filePassword.truncate(end);
        if (filePassword != password) {
            error = fault(Fault::WrongPassword);
            return nullptr;
        }
    }

    // An encoded database: each page is RC4 with the key XOR its number.
    if (u32(header + kPageKeyOffset) != 0) {
        // A non-zero key means encoded pages; m_decoded gets one empty slot per page, filled by
        // page() on first use and never resized afterwards, so returned pointers stay valid while
        // the File lives.
        file->m_pageKey = QByteArray(reinterpret_cast<const char *>(header + kPageKeyOffset), 4);
        file->m_decoded.resize(file->m_pageCount);
    }

    // Long values may be read as often as the file is long, and then some.
    file->m_longValueBudget = 4 * size + (std::int64_t(1) << 20);
    // So may rows, counting a row's bytes and one for each of its table's
    // columns: a value takes a byte or more of its row (all but a Boolean,
    // a bit), so reading every table once comes to twice the file at most.
    file->m_rowBudget = 2 * size + (std::int64_t(1) << 20);
    // The catalogue is read through forEachRow and Row::value, which spend the budgets, so they
    // must be set before this.
    if (!file->readCatalogue(error))
        return nullptr;
    return file;
}

// Page 0 is the decoded header copy and numbers at or past the page count give null; others come
// raw from the data, or decoded and cached when a page key is set.
const unsigned char *File::page(std::uint32_t number) const
{
    if (number == 0 || number >= m_pageCount)
        return number == 0 ? reinterpret_cast<const unsigned char *>(m_header.constData())
                           : nullptr;
    const unsigned char *bytes = m_data + std::int64_t(number) * kPageSize;
    if (m_pageKey.isEmpty())
        return bytes;
    QByteArray &decoded = m_decoded[number];
    // A decoded page is always 4096 bytes, so an empty slot means it has not been decoded yet;
    // page 5's key is 05 00 00 00 XOR the stored page key.
    if (decoded.isEmpty()) {
        decoded = QByteArray(reinterpret_cast<const char *>(bytes), kPageSize);
        unsigned char key[4];
        qToLittleEndian<quint32>(number, key);
        for (int i = 0; i < 4; ++i)
            key[i] ^= static_cast<unsigned char>(m_pageKey[i]);
        rc4(key, 4, reinterpret_cast<unsigned char *>(decoded.data()), kPageSize);
    }
    return reinterpret_cast<const unsigned char *>(decoded.constData());
}

// Pointer 0x00000305 is row 5 of page 3. Row r starts at its own entry and ends at the start of
// row r - 1, so rows fill the page backwards; row 0 ends at the page's end.
bool File::rowAt(std::uint32_t pointer, const unsigned char *&bytes, int &length) const
{
    const unsigned char *p = page(pointer >> 8);
    const int row = int(pointer & 0xFF);
    if (!p || p[0] != kDataPage)
        return false;
    const int rows = u16(p + kRowCountOffset);
    // A row number is a byte, so a page claiming more than 256 rows is refused.
    if (row >= rows || rows > kMostRows)
        return false;
    const int start = u16(p + kRowCountOffset + 2 + 2 * row) & kRowOffsetMask;
    const int end =
        row == 0 ? kPageSize : u16(p + kRowCountOffset + 2 * row) & kRowOffsetMask;
    // A row must start past the pointer table and end inside the page; start equal to end gives an
    // empty row. The deleted and moved flags are masked off here and left to the caller.
    if (start < kRowCountOffset + 2 + 2 * rows || end > kPageSize || start > end)
        return false;
    bytes = p + start;
    length = end - start;
    return true;
}

const Table *File::table(const QString &name) const
{
    for (const Table &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Following pages are appended without their 8-byte header, so later offsets see one continuous
// stretch; bytes 4 to 7 name the next page, 0 ending the chain. `taken` is shared by every
// definition read during open.
bool File::readDefinition(std::uint32_t first, Table &table, std::vector<bool> &taken,
                          Error &error) const
{
    // The definition may go on over further pages, each after its header.
    // A page belongs to one table's definition: a chain that comes back on
    // itself or runs into another table's is damage.
    QByteArray definition;
    for (std::uint32_t number = first; number != 0;) {
        const unsigned char *p = page(number);
        if (!p || p[0] != kDefinitionPage || taken[number]) {
            error = damaged(QStringLiteral("table definition page %1").arg(number));
            return false;
        }
        taken[number] = true;
        const char *bytes = reinterpret_cast<const char *>(p);
        if (definition.isEmpty())
            definition.append(bytes, kPageSize);
        else
            definition.append(bytes + 8, kPageSize - 8);
        number = u32(p + 4);
    }
    const auto *d = reinterpret_cast<const unsigned char *>(definition.constData());
    const std::int64_t size = definition.size();

    table.definitionPage = first;
    table.varColumnCount = u16(d + kVarColumnCountOffset);
    const int columnCount = u16(d + kColumnCountOffset);
    const std::uint32_t realIndexes = u32(d + kRealIndexCountOffset);
    table.usageMap = u32(d + kUsageMapOffset);
    // The index count is bounded by the definition's size so the offset arithmetic below stays
    // small in 64 bits.
    if (columnCount > kMostColumns || realIndexes > std::uint32_t(size)) {
        error = damaged(QStringLiteral("table definition page %1: counts").arg(first));
        return false;
    }
    // Example: 2 real indexes and 3 columns put the column entries at 87 and the names at 162.
    std::int64_t at = kRealIndexesOffset + std::int64_t(realIndexes) * kRealIndexSize;
    std::int64_t names = at + std::int64_t(columnCount) * kColumnEntrySize;
    if (names > size) {
        error = damaged(QStringLiteral("table definition page %1: columns").arg(first));
        return false;
    }
    table.columns.clear();
    table.columns.reserve(std::size_t(columnCount));
    for (int c = 0; c < columnCount; ++c, at += kColumnEntrySize) {
        const unsigned char *entry = d + at;
        Column column;
        column.type = entry[0];
        column.number = u16(entry + 5);
        column.varIndex = u16(entry + 7);
        column.fixed = (entry[15] & 0x01) != 0;
        column.fixedOffset = u16(entry + 21);
        // A Boolean's value is its bit in the null mask, so it takes no bytes of the row.
        column.length = Type(column.type) == Type::Boolean ? 0 : u16(entry + 23);
        if (names + 2 > size) {
            error = damaged(QStringLiteral("table definition page %1: names").arg(first));
            return false;
        }
        const int nameLength = u16(d + names);
        names += 2;
        if (names + nameLength > size) {
            error = damaged(QStringLiteral("table definition page %1: names").arg(first));
            return false;
        }
        column.name = decodeText(d + names, nameLength);
        names += nameLength;
        table.columns.push_back(std::move(column));
    }
    // Column order follows column number, a stable sort keeping definition order among equal
    // numbers; fixedOrdinal counts the fixed columns before each in that order, which locate uses
    // to tell whether a row holds it.
    std::stable_sort(table.columns.begin(), table.columns.end(),
                     [](const Column &a, const Column &b) { return a.number < b.number; });
    int fixedSoFar = 0;
    for (Column &column : table.columns) {
        column.fixedOrdinal = fixedSoFar;
        if (column.fixed)
            ++fixedSoFar;
    }
    return true;
}

// Kind 0 maps inline: bytes 1 to 4 give the first page covered, then a bit per page, so first page
// 100 with a bits byte of 0x05 gives pages 100 and 102. Kind 1 lists usage map pages, the m-th
// covering 32736 pages from m times 32736. Pages at or past the page count are dropped.
bool File::ownedPages(const Table &table, std::vector<std::uint32_t> &pages, Error &error) const
{
    const unsigned char *map = nullptr;
    int length = 0;
    if (!rowAt(table.usageMap, map, length) || length < 1) {
        error = damaged(QStringLiteral("table %1: usage map").arg(table.name));
        return false;
    }
    pages.clear();
    auto addBits = [&](const unsigned char *bits, int bytes, std::int64_t firstPage) {
        for (int i = 0; i < bytes; ++i) {
            if (!bits[i])
                continue;
            for (int b = 0; b < 8; ++b) {
                if (bits[i] & (1 << b)) {
                    const std::int64_t number = firstPage + std::int64_t(i) * 8 + b;
                    if (number < m_pageCount)
                        pages.push_back(std::uint32_t(number));
                }
            }
        }
    };
    if (map[0] == 0x00) {
        // The map itself: the first page it covers, then a bit a page.
        if (length < 5) {
            error = damaged(QStringLiteral("table %1: usage map").arg(table.name));
            return false;
        }
        addBits(map + 5, length - 5, u32(map + 1));
    } else if (map[0] == 0x01) {
        // Pages of maps, each covering the next stretch of the file.
        constexpr std::int64_t perMapPage = std::int64_t(kPageSize - 4) * 8;
        const int mapPages = (length - 1) / 4;
        for (int m = 0; m < mapPages; ++m) {
            const std::uint32_t number = u32(map + 1 + 4 * m);
            if (number == 0)
                continue;
            // A listed map page must be a usage map page; a zero entry just means that stretch has
            // none.
            const unsigned char *p = page(number);
            if (!p || p[0] != kUsageMapPage) {
                error = damaged(QStringLiteral("table %1: usage map page %2")
                                    .arg(table.name)
                                    .arg(number));
                return false;
            }
            // A stretch past the file's end has no page of it.
            if (m * perMapPage < m_pageCount)
                addBits(p + 4, kPageSize - 4, m * perMapPage);
        }
    } else {
        error = damaged(QStringLiteral("table %1: usage map of kind %2").arg(table.name).arg(map[0]));
        return false;
    }
    return true;
}

// Catalogue rows whose type's low 7 bits are 1, that set none of the kSystemFlags bits and have a
// text name become tables; the low 24 bits of Id give the definition's first page.
bool File::readCatalogue(Error &error)
{
    std::vector<bool> taken(m_pageCount);
    Table catalogue;
    catalogue.name = QStringLiteral("MSysObjects");
    if (!readDefinition(kCataloguePage, catalogue, taken, error))
        return false;
    const int id = catalogue.columnIndex(QStringLiteral("Id"));
    const int name = catalogue.columnIndex(QStringLiteral("Name"));
    const int type = catalogue.columnIndex(QStringLiteral("Type"));
    const int flags = catalogue.columnIndex(QStringLiteral("Flags"));
    if (id < 0 || name < 0 || type < 0 || flags < 0) {
        error = damaged(QStringLiteral("catalogue columns"));
        return false;
    }
    struct Entry {
        QString name;
        std::uint32_t page;
    };
    std::vector<Entry> entries;
    bool failed = false;
    const bool read = forEachRow(
        catalogue,
        [&](const Row &row) {
            Value v[4];
            const int columns[4] = {id, name, type, flags};
            for (int i = 0; i < 4; ++i) {
                if (!row.value(columns[i], v[i], error)) {
                    failed = true;
                    return false;
                }
            }
            // Definitions are read after the walk with the same `taken`, so a table whose
            // definition chain runs into the catalogue's or another table's makes the open fail.
            constexpr std::int64_t kTable = 0x01;
            constexpr std::int64_t kSystemFlags = 0x80000002;
            if (v[2].kind == Value::Kind::Integer && (v[2].integer & 0x7F) == kTable
                && (v[3].integer & kSystemFlags) == 0 && v[1].kind == Value::Kind::Text)
                entries.push_back({v[1].text, std::uint32_t(v[0].integer) & 0xFFFFFF});
            return true;
        },
        error);
    if (!read || failed)
        return false;
    for (const Entry &entry : entries) {
        Table table;
        table.name = entry.name;
        if (!readDefinition(entry.page, table, taken, error)) {
            // The table's name goes before the detail so the message says which definition was
            // damaged.
            error.detail = QStringLiteral("table %1: %2").arg(entry.name, error.detail);
            return false;
        }
        m_tables.push_back(std::move(table));
    }
    return true;
}

// Only data pages whose bytes 4 to 7 name this table's definition page are read, and deleted rows
// are skipped. A moved row is followed one step only. The same Row is refilled for each row, so a
// visitor must copy out what it keeps.
bool File::forEachRow(const Table &table, const std::function<bool(const Row &)> &visit,
                      Error &error) const
{
    std::vector<std::uint32_t> pages;
    if (!ownedPages(table, pages, error))
        return false;
    Row row(*this, table);
    for (const std::uint32_t number : pages) {
        const unsigned char *p = page(number);
        // The map also counts pages that hold no rows of the table.
        if (!p || p[0] != kDataPage || u32(p + 4) != table.definitionPage)
            continue;
        const int rows = u16(p + kRowCountOffset);
        if (rows > kMostRows) {
            error = damaged(QStringLiteral("table %1: page %2: row count")
                                .arg(table.name)
                                .arg(number));
            return false;
        }
        for (int r = 0; r < rows; ++r) {
            const std::uint16_t start = u16(p + kRowCountOffset + 2 + 2 * r);
            if (start & kDeletedRow)
                continue;
            std::uint32_t pointer = (number << 8) | std::uint32_t(r);
            const unsigned char *bytes = nullptr;
            int length = 0;
            if (!rowAt(pointer, bytes, length)) {
                error = damaged(
                    QStringLiteral("table %1: page %2: row %3").arg(table.name).arg(number).arg(r));
                return false;
            }
            if (start & kOverflowRow) {
                // The row moved: here is only where it went.
                if (length < 4 || !rowAt(u32(bytes), bytes, length)) {
                    error = damaged(QStringLiteral("table %1: page %2: row %3 moved")
                                        .arg(table.name)
                                        .arg(number)
                                        .arg(r));
                    return false;
                }
            }
            // A file whose rows all move to one long row, or whose table has
            // many columns and rows of a few bytes, would give far more than
            // it holds.
            m_rowBudget -= length + std::int64_t(table.columns.size());
            // Example: a 40-byte row of a 5-column table costs 45 from the budget.
            if (m_rowBudget < 0) {
                error = damaged(QStringLiteral("table %1: rows read over and over").arg(table.name));
                return false;
            }
            // The number of columns, the null mask at the end and, when the
            // table has variable columns, their offsets before it.
            if (length < 2) {
                error = damaged(
                    QStringLiteral("table %1: page %2: row %3").arg(table.name).arg(number).arg(r));
                return false;
            }
            row.m_row = bytes;
            row.m_length = length;
            row.m_columnCount = u16(bytes);
            const int maskBytes = (row.m_columnCount + 7) / 8;
            row.m_varCount = 0;
            row.m_varOffsets.clear();
            // With 10 columns the mask is 2 bytes; in a 60-byte row the variable count sits at 56
            // and, for 3 variable columns, the four offsets at 54, 52, 50 and 48, each at least 2,
            // at most 48 and none smaller than the one before.
            bool holds = 2 + maskBytes <= length;
            if (holds && table.varColumnCount > 0) {
                const int countAt = length - maskBytes - 2;
                holds = countAt >= 2;
                if (holds) {
                    row.m_varCount = u16(bytes + countAt);
                    const int firstAt = countAt - 2 * (row.m_varCount + 1);
                    holds = row.m_varCount <= row.m_columnCount && firstAt >= 2;
                    for (int v = 0; holds && v <= row.m_varCount; ++v) {
                        const std::uint16_t offset = u16(bytes + countAt - 2 - 2 * v);
                        holds = offset >= 2 && offset <= firstAt
                            && (v == 0 || offset >= row.m_varOffsets.back());
                        row.m_varOffsets.push_back(offset);
                    }
                }
            }
            if (!holds) {
                error = damaged(
                    QStringLiteral("table %1: page %2: row %3").arg(table.name).arg(number).arg(r));
                return false;
            }
            // A visitor returning false stops the walk as a success; a visitor that fails must
            // note it itself, as readCatalogue does with `failed`.
            if (!visit(row))
                return true;
        }
    }
    return true;
}

// A set bit means the column has a value; a column whose number lies past the row's mask, as when
// the row has fewer columns, reads as null.
bool Row::isNull(const Column &column) const
{
    const int maskBytes = (m_columnCount + 7) / 8;
    if (column.number >= maskBytes * 8)
        return true;
    const unsigned char *mask = m_row + m_length - maskBytes;
    return (mask[column.number / 8] & (1 << (column.number % 8))) == 0;
}

// A fixed column lies 2 + fixedOffset into the row; one whose ordinal is not below the row's fixed
// count, or a variable index past m_varCount, is absent and reads as empty. Offsets 10 and 25 give
// 15 bytes from 10.
bool Row::locate(const Column &column, const unsigned char *&bytes, int &length) const
{
    if (column.fixed) {
        // Fixed columns stored in the row come first, in column order.
        if (column.fixedOrdinal >= m_columnCount - m_varCount)
            return false;
        bytes = m_row + 2 + column.fixedOffset;
        length = column.length;
        return true;
    }
    if (column.varIndex >= m_varCount)
        return false;
    const int start = m_varOffsets[column.varIndex];
    bytes = m_row + start;
    length = m_varOffsets[column.varIndex + 1] - start;
    return true;
}

// A Boolean is true when its null bit is set; a null, unreadable or absent value gives an empty
// Value and true.
bool Row::value(int index, Value &out, Error &error) const
{
    out = Value();
    if (index < 0 || index >= int(m_table.columns.size())) {
        error = fault(Fault::NoSuchColumn);
        return false;
    }
    const Column &column = m_table.columns[std::size_t(index)];
    const bool null = isNull(column);
    if (Type(column.type) == Type::Boolean) {
        out.kind = Value::Kind::Boolean;
        out.integer = null ? 0 : 1;
        return true;
    }
    const unsigned char *bytes = nullptr;
    int length = 0;
    if (null || !column.readable() || !locate(column, bytes, length))
        return true;
    // A fixed value must lie inside the row, before its offsets and mask.
    if (bytes < m_row || bytes + length > m_row + m_length) {
        error = damaged(QStringLiteral("table %1: column %2").arg(m_table.name, column.name));
        return false;
    }
    auto needs = [&](int n) {
        if (length >= n)
            return true;
        error = damaged(QStringLiteral("table %1: column %2").arg(m_table.name, column.name));
        return false;
    };
    switch (Type(column.type)) {
    case Type::Byte:
        if (!needs(1))
            return false;
        out.kind = Value::Kind::Integer;
        out.integer = bytes[0];
        return true;
    case Type::Integer:
        if (!needs(2))
            return false;
        out.kind = Value::Kind::Integer;
        out.integer = qFromLittleEndian<qint16>(bytes);
        return true;
    case Type::Long:
        if (!needs(4))
            return false;
        out.kind = Value::Kind::Integer;
        out.integer = qFromLittleEndian<qint32>(bytes);
        return true;
    case Type::Currency:
        if (!needs(8))
            return false;
        // Currency stays the stored 64-bit integer, unscaled.
        out.kind = Value::Kind::Currency;
        out.integer = qFromLittleEndian<qint64>(bytes);
        return true;
    case Type::Single: {
        if (!needs(4))
            return false;
        const quint32 bits = qFromLittleEndian<quint32>(bytes);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        out.kind = Value::Kind::Single;
        out.real = double(value);
        return true;
    }
    case Type::Double:
    case Type::DateTime:
        if (!needs(8))
            return false;
        // A DateTime stays the stored double.
        out.kind = Type(column.type) == Type::Double ? Value::Kind::Double : Value::Kind::DateTime;
        out.real = f64(bytes);
        return true;
    case Type::Text:
        out.kind = Value::Kind::Text;
        out.text = decodeText(bytes, length);
        return true;
    // Memo data is fetched by longValue and then decoded like a text column.
    case Type::Memo: {
        QByteArray stored;
        if (!m_file.longValue(bytes, length, stored, error)) {
            error.detail =
                QStringLiteral("table %1: column %2: %3").arg(m_table.name, column.name, error.detail);
            return false;
        }
        out.kind = Value::Kind::Text;
        out.text = decodeText(reinterpret_cast<const unsigned char *>(stored.constData()),
                              int(stored.size()));
        return true;
    }
    default:
        return true;
    }
}

// The 12-byte header holds a 3-byte total (at most 16777215), the layout byte and, at byte 4, a
// row pointer. The budget is charged with the declared total before any data is read, so even a
// read that fails spends it.
bool File::longValue(const unsigned char *field, int length, QByteArray &out, Error &error) const
{
    if (length < kLongValueHeader) {
        error = damaged(QStringLiteral("long value header"));
        return false;
    }
    const std::int64_t total = field[0] | (field[1] << 8) | (field[2] << 16);
    const unsigned char layout = field[3];
    m_longValueBudget -= total;
    if (m_longValueBudget < 0) {
        error = damaged(QStringLiteral("long values read over and over"));
        return false;
    }
    out.clear();
    if (layout == kLongValueInRow) {
        if (total > length - kLongValueHeader) {
            error = damaged(QStringLiteral("long value in the row"));
            return false;
        }
        out.append(reinterpret_cast<const char *>(field + kLongValueHeader), int(total));
        return true;
    }
    if (layout == kLongValueOneRow) {
        const unsigned char *bytes = nullptr;
        int rowLength = 0;
        // One row: the first `total` bytes of that row are the value.
        if (!rowAt(u32(field + 4), bytes, rowLength) || rowLength < total) {
            error = damaged(QStringLiteral("long value row"));
            return false;
        }
        out.append(reinterpret_cast<const char *>(bytes), int(total));
        return true;
    }
    if (layout == kLongValueChained) {
        // Each row of the chain: the pointer to the next, then a part.
        out.reserve(int(total));
        std::unordered_set<std::uint32_t> seen;
        // Each chain row's first 4 bytes point to the next; a zero or repeated pointer before
        // `total` is reached is damage. Total 5000 over rows of 4000 and 2000 bytes takes 3996,
        // then 1004.
        for (std::uint32_t pointer = u32(field + 4); out.size() < total;) {
            const unsigned char *bytes = nullptr;
            int rowLength = 0;
            if (pointer == 0 || !seen.insert(pointer).second || !rowAt(pointer, bytes, rowLength)
                || rowLength < 4) {
                error = damaged(QStringLiteral("long value chain"));
                return false;
            }
            const int part = int(std::min<std::int64_t>(rowLength - 4, total - out.size()));
            out.append(reinterpret_cast<const char *>(bytes + 4), part);
            pointer = u32(bytes);
        }
        return true;
    }
    error = damaged(QStringLiteral("long value of kind %1").arg(layout));
    return false;
}

} // namespace Jet
