#include "JetWriter.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace JetWriter {

namespace {

constexpr int kPageSize = 4096;
constexpr int kRowTable = 14;                      // a data page's row offsets start here; their count is at 12
constexpr int kMaxRow = kPageSize - kRowTable - 2; // the longest row a page holds
constexpr int kMaxChunk = kMaxRow - 4;             // a chained memo's bytes on one page
constexpr int kMaxInRowMemo = 256;                 // MemoLayout::ByLength keeps memos this long in the row
constexpr int kInlineMapPages = 64 * 8;            // an inline usage map: 64 bytes of bitmap
constexpr int kMapPagePages = (kPageSize - 4) * 8; // a usage-map page: the page after its 4-byte header
constexpr int kMapPointers = 17;                   // pointers to usage-map pages in one map row
constexpr quint16 kDeleted = 0xc000;               // a deleted row's flags, as Access sets them
constexpr quint32 kLongValues = 0x4c41564c;        // "LVAL", in place of the owner of a data page
constexpr quint32 kDefinitionTag = 0x0659;         // what Access writes beside its table definitions

enum Code : quint8 {
    kBool = 1, kByte, kInt, kLong, kMoney, kFloat, kDouble, kDate, kText = 0x0a, kOle, kMemo
};

// A column as the table definition describes it.
struct Field {
    QString name;
    quint8 code;
    int size;       // bytes: fixed columns and Text; 0 for Memo and OLE
    bool fixed;
    int offset = 0; // fixed columns: place in the row's fixed part; others: number among the variable ones
};

struct WrittenTable {
    QString name;
    bool system = false;
    int definition = 0; // its definition page
    std::vector<Field> fields;
    int fixedSize = 0;
    int variableCount = 0;
    std::vector<int> dataPages;
    quint32 rowCount = 0; // live rows
};

void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray &b, int at, quint32 v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}
void put64(QByteArray &b, int at, quint64 v)
{
    put32(b, at, quint32(v));
    put32(b, at + 4, quint32(v >> 32));
}
int get16(const QByteArray &b, int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
quint32 get32(const QByteArray &b, int at) { return get16(b, at) | quint32(get16(b, at + 2)) << 16; }
void append16(QByteArray &b, quint32 v)
{
    b.append(2, '\0');
    put16(b, b.size() - 2, v);
}

QByteArray utf16(const QString &s)
{
    QByteArray b(s.size() * 2, '\0');
    for (int i = 0; i < s.size(); ++i)
        put16(b, 2 * i, s[i].unicode());
    return b;
}

// Jet's Unicode compression: after FF FE, characters one byte each (high byte
// 00) or two, a 00 byte switching between the two. Used only where shorter,
// never for a text with a character whose low byte is 00 (一, U+4E00): that
// byte would read as a switch.
QByteArray encodeText(const QString &s, bool compress)
{
    const QByteArray plain = utf16(s);
    if (!compress || std::any_of(s.begin(), s.end(), [](QChar c) { return (c.unicode() & 0xff) == 0; }))
        return plain;
    QByteArray packed("\xff\xfe", 2);
    bool oneByte = true;
    for (int i = 0; i < s.size();) {
        const bool narrow = s[i].unicode() < 0x100;
        int end = i;
        while (end < s.size() && (s[end].unicode() < 0x100) == narrow)
            ++end;
        // A switch costs a byte each way: two narrow characters amid wide ones stay wide.
        const bool single = narrow && (oneByte || end - i > 2 || (end == s.size() && end - i > 1));
        if (single != oneByte) {
            packed += '\0';
            oneByte = single;
        }
        for (int k = i; k < end; ++k) {
            packed += char(s[k].unicode());
            if (!single)
                packed += char(s[k].unicode() >> 8);
        }
        i = end;
    }
    return packed.size() < plain.size() ? packed : plain;
}

void rc4(const QByteArray &key, char *data, int length)
{
    quint8 s[256];
    std::iota(s, s + 256, 0);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[k] = char(data[k] ^ s[(s[i] + s[j]) & 0xff]);
    }
}

Field fieldOf(const Column &c)
{
    switch (c.type) {
    case ColumnType::Boolean: return {c.name, kBool, 1, true};
    case ColumnType::Byte: return {c.name, kByte, 1, true};
    case ColumnType::Integer: return {c.name, kInt, 2, true};
    case ColumnType::Long: return {c.name, kLong, 4, true};
    case ColumnType::Currency: return {c.name, kMoney, 8, true};
    case ColumnType::Single: return {c.name, kFloat, 4, true};
    case ColumnType::Double: return {c.name, kDouble, 8, true};
    case ColumnType::DateTime: return {c.name, kDate, 8, true};
    case ColumnType::Text: return {c.name, kText, 2 * c.length, false};
    case ColumnType::Memo: break;
    }
    return {c.name, kMemo, 0, false};
}

class Builder {
public:
    explicit Builder(const Options &options) : options_(options) {}
    QByteArray run(const std::vector<Table> &tables, QString &error);

private:
    int newPage(char type);
    bool fits(int page, int size) const;
    quint32 place(int page, const QByteArray &row, quint16 flags);
    quint32 append(int &current, quint32 owner, const QByteArray &row, quint16 flags = 0);
    void layOut(WrittenTable &t);
    void writeRows(WrittenTable &t, const std::vector<Row> &rows);
    QByteArray encodeRow(const WrittenTable &t, const Row &row, const QString &where);
    QByteArray memo(const QString &text, const QString &where);
    quint32 usageMap(const std::vector<int> &used);
    void definition(const WrittenTable &t);
    void header();
    void fail(const QString &message)
    {
        if (error_.isEmpty())
            error_ = message;
    }

    Options options_;
    std::vector<QByteArray> pages_;
    int longValuePage_ = -1; // the long-value page that takes single long-value rows
    int mapPage_ = -1;       // the page that takes usage maps
    QString error_;
};

int Builder::newPage(char type)
{
    pages_.emplace_back(kPageSize, '\0');
    pages_.back()[0] = type;
    pages_.back()[1] = 1;
    return int(pages_.size()) - 1;
}

// Rows fill a page from its end towards its row table.
bool Builder::fits(int page, int size) const
{
    const QByteArray &p = pages_[page];
    const int count = get16(p, 12);
    const int top = count ? get16(p, kRowTable + 2 * (count - 1)) & 0x1fff : kPageSize;
    return count < 255 && top - size >= kRowTable + 2 * (count + 1);
}

quint32 Builder::place(int page, const QByteArray &row, quint16 flags)
{
    QByteArray &p = pages_[page];
    const int count = get16(p, 12);
    const int top = count ? get16(p, kRowTable + 2 * (count - 1)) & 0x1fff : kPageSize;
    const int start = top - int(row.size());
    std::memcpy(p.data() + start, row.constData(), row.size());
    put16(p, kRowTable + 2 * count, start | flags);
    put16(p, 12, count + 1);
    put16(p, 2, start - (kRowTable + 2 * (count + 1))); // free space
    return quint32(page) << 8 | quint32(count);
}

quint32 Builder::append(int &current, quint32 owner, const QByteArray &row, quint16 flags)
{
    if (current < 0 || !fits(current, int(row.size()))) {
        current = newPage(1);
        put32(pages_[current], 4, owner);
    }
    return place(current, row, flags);
}

void Builder::layOut(WrittenTable &t)
{
    for (Field &f : t.fields) {
        if (f.code == kBool) // its value is its bit in the null mask
            continue;
        if (f.fixed) {
            f.offset = t.fixedSize;
            t.fixedSize += f.size;
        } else {
            f.offset = t.variableCount++;
        }
    }
}

void Builder::writeRows(WrittenTable &t, const std::vector<Row> &rows)
{
    int current = -1;
    for (std::size_t i = 0; i < rows.size() && error_.isEmpty(); ++i) {
        const QByteArray row = encodeRow(t, rows[i], QStringLiteral("%1, row %2").arg(t.name).arg(i + 1));
        if (row.size() > kMaxRow)
            fail(QStringLiteral("%1, row %2: the row is longer than a page").arg(t.name).arg(i + 1));
        if (!error_.isEmpty())
            return;
        const int before = current;
        append(current, quint32(t.definition), row, rows[i].deleted ? kDeleted : 0);
        if (current != before)
            t.dataPages.push_back(current);
        t.rowCount += rows[i].deleted ? 0 : 1;
    }
}

// A row: the column count, the fixed part, the variable values, their end,
// their offsets in reverse order, their count, and the null mask.
QByteArray Builder::encodeRow(const WrittenTable &t, const Row &row, const QString &where)
{
    const std::size_t count = t.fields.size();
    if (row.values.size() != count) {
        fail(where + QStringLiteral(": %1 values for %2 columns").arg(row.values.size()).arg(count));
        return {};
    }
    QByteArray out(2 + t.fixedSize, '\0');
    put16(out, 0, quint32(count));
    QByteArray nulls(int(count + 7) / 8, '\0');
    std::vector<QByteArray> variable(t.variableCount);
    for (std::size_t i = 0; i < count; ++i) {
        const Field &f = t.fields[i];
        const Value &v = row.values[i];
        const QString at = where + QStringLiteral(", column ") + f.name;
        const auto *whole = std::get_if<qint64>(&v);
        const auto *real = std::get_if<double>(&v);
        const auto *text = std::get_if<QString>(&v);
        const auto *flag = std::get_if<bool>(&v);
        const bool present = f.code == kBool ? flag && *flag : !std::holds_alternative<std::monostate>(v);
        if (present)
            nulls[int(i / 8)] = char(nulls[int(i / 8)] | 1 << (i % 8));
        if (!present || f.code == kBool)
            continue;
        const int pos = 2 + f.offset;
        using Limits32 = std::numeric_limits<qint32>;
        using Limits64 = std::numeric_limits<qint64>;
        auto inRange = [&](qint64 low, qint64 high) {
            if (!whole || *whole < low || *whole > high)
                fail(at + QStringLiteral(": not a whole number in range"));
            return whole ? quint64(*whole) : 0;
        };
        auto realValue = [&] {
            if (!real && !whole)
                fail(at + QStringLiteral(": not a number"));
            return real ? *real : whole ? double(*whole) : 0.0;
        };
        switch (f.code) {
        case kByte: out[pos] = char(inRange(0, 255)); break;
        case kInt: put16(out, pos, quint32(inRange(-32768, 32767))); break;
        case kLong: put32(out, pos, quint32(inRange(Limits32::min(), Limits32::max()))); break;
        case kMoney: put64(out, pos, inRange(Limits64::min(), Limits64::max())); break;
        case kFloat: {
            const float value = float(realValue());
            quint32 bits;
            std::memcpy(&bits, &value, 4);
            put32(out, pos, bits);
            break;
        }
        case kDouble:
        case kDate: {
            const double value = realValue();
            quint64 bits;
            std::memcpy(&bits, &value, 8);
            put64(out, pos, bits);
            break;
        }
        default:
            if (!text)
                fail(at + QStringLiteral(": not a text"));
            else if (f.code == kText && text->size() * 2 > f.size)
                fail(at + QStringLiteral(": longer than the column"));
            else
                variable[f.offset] = f.code == kText ? encodeText(*text, options_.compressText)
                                                     : memo(*text, at);
        }
    }
    if (t.variableCount) {
        std::vector<int> starts;
        for (const QByteArray &value : variable) {
            starts.push_back(int(out.size()));
            out += value;
        }
        append16(out, quint32(out.size()));
        for (auto start = starts.rbegin(); start != starts.rend(); ++start)
            append16(out, quint32(*start));
        append16(out, quint32(t.variableCount));
    }
    return out + nulls;
}

// A memo's 12 bytes in the row (length, layout flag, pointer, 4 bytes unused),
// followed by the value when it stays in the row.
QByteArray Builder::memo(const QString &text, const QString &where)
{
    // Jet compresses a memo of at most 1024 characters.
    const QByteArray data = encodeText(text, options_.compressText && text.size() <= 1024);
    MemoLayout layout = options_.memoLayout;
    if (layout == MemoLayout::ByLength)
        layout = data.size() <= kMaxInRowMemo ? MemoLayout::InRow
                 : data.size() <= kMaxRow     ? MemoLayout::LongValueRow
                                              : MemoLayout::Chained;
    QByteArray field(12, '\0');
    put32(field, 0, quint32(data.size()));
    switch (layout) {
    case MemoLayout::InRow:
        field[3] = char(0x80);
        return field + data;
    case MemoLayout::LongValueRow:
        if (data.size() > kMaxRow)
            fail(where + QStringLiteral(": longer than a long-value page"));
        field[3] = 0x40;
        put32(field, 4, append(longValuePage_, kLongValues, data.left(kMaxRow)));
        return field;
    default: {
        // Each piece on a page of its own, the last written first: each
        // starts with the pointer to the next.
        quint32 next = 0;
        const int pieces = std::max(1, int((data.size() + kMaxChunk - 1) / kMaxChunk));
        for (int i = pieces - 1; i >= 0; --i) {
            QByteArray piece(4, '\0');
            put32(piece, 0, next);
            int page = -1;
            next = append(page, kLongValues, piece + data.mid(i * kMaxChunk, kMaxChunk));
        }
        put32(field, 4, next);
        return field;
    }
    }
}

// A usage map row: type 0 holds the bitmap of 512 pages from a first page;
// type 1 points to usage-map pages (type 0x05) that hold the bitmap.
quint32 Builder::usageMap(const std::vector<int> &used)
{
    QByteArray map(1 + 4 * kMapPointers, '\0');
    if (used.empty() || used.back() - used.front() < kInlineMapPages) {
        const int first = used.empty() ? 0 : used.front();
        put32(map, 1, quint32(first));
        for (int page : used)
            map[5 + (page - first) / 8] = char(map[5 + (page - first) / 8] | 1 << ((page - first) % 8));
    } else {
        map[0] = 1;
        for (int page : used) {
            const int slot = page / kMapPagePages;
            if (slot >= kMapPointers) {
                fail(QStringLiteral("more pages than a usage map covers"));
                break;
            }
            if (!get32(map, 1 + 4 * slot))
                put32(map, 1 + 4 * slot, quint32(newPage(5)));
            QByteArray &bitmap = pages_[get32(map, 1 + 4 * slot)];
            const int bit = page % kMapPagePages;
            bitmap[4 + bit / 8] = char(bitmap[4 + bit / 8] | 1 << (bit % 8));
        }
    }
    return append(mapPage_, 0, map);
}

// The table definition: counts, usage maps, then the columns (listed by name,
// as Access lists them; their numbers give their order) and their names.
void Builder::definition(const WrittenTable &t)
{
    const quint32 used = usageMap(t.dataPages); // before `p`: a map may add pages
    const quint32 free = usageMap({});
    QByteArray &p = pages_[t.definition];
    const int count = int(t.fields.size());
    put32(p, 12, kDefinitionTag);
    put32(p, 16, t.rowCount);
    p[24] = 1;
    p[40] = t.system ? 0x53 : 0x4e;
    put16(p, 41, count);
    put16(p, 43, t.variableCount);
    put16(p, 45, count);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return t.fields[a].name.compare(t.fields[b].name, Qt::CaseInsensitive) < 0;
    });
    QByteArray tail;
    int at = 63;
    for (int i : order) {
        const Field &f = t.fields[i];
        const bool text = f.code == kText || f.code == kMemo;
        p[at] = char(f.code);
        put32(p, at + 1, kDefinitionTag);
        put16(p, at + 5, i);
        put16(p, at + 7, f.fixed ? 0 : f.offset);
        put16(p, at + 9, i);
        put16(p, at + 11, 0x409); // sort order: General
        p[at + 15] = f.fixed ? 0x03 : 0x02;
        p[at + 16] = text && options_.compressText ? 1 : 0;
        put16(p, at + 21, f.fixed ? f.offset : 0);
        put16(p, at + 23, f.size);
        at += 25;
        append16(tail, quint32(f.name.size() * 2));
        tail += utf16(f.name);
    }
    if (at + tail.size() > kPageSize) {
        fail(t.name + QStringLiteral(": the definition is longer than a page"));
        return;
    }
    std::memcpy(p.data() + at, tail.constData(), tail.size());
    at += int(tail.size());
    put32(p, 8, quint32(at - 8));
    put16(p, 2, kPageSize - at); // free space
    put32(p, 55, used);
    put32(p, 59, free);
}

// Page 0. Bytes 0x18 to 0x97 are RC4-encrypted with a fixed key; among them
// the password (40 bytes of UTF-16 at 0x42), masked with the whole part of
// the creation date (the OLE date at 0x72) as a little-endian int32.
void Builder::header()
{
    QByteArray &p = pages_[0];
    std::memcpy(p.data(), "\0\1\0\0Standard Jet DB", 19);
    p[0x14] = 1; // Jet 4
    put16(p, 0x3c, 1252);
    // 0x3e: the key of page encryption; 0 leaves the other pages in the clear.
    const qint32 whole = qint32(std::floor(options_.creationDate));
    const QByteArray password = utf16(options_.password).leftJustified(40, '\0');
    for (int i = 0; i < 40; ++i)
        p[0x42 + i] = char(password[i] ^ char(quint32(whole) >> (8 * (i % 4))));
    put16(p, 0x6e, 0x409);
    quint64 date;
    std::memcpy(&date, &options_.creationDate, 8);
    put64(p, 0x72, date);
    rc4(QByteArray("\xc7\xda\x39\x6b", 4), p.data() + 0x18, 128);
}

QByteArray Builder::run(const std::vector<Table> &tables, QString &error)
{
    newPage(0);  // the header
    newPage(1);  // the global usage map
    newPage(2);  // the catalogue's definition
    if (options_.password.size() > 20)
        fail(QStringLiteral("the password is longer than 20 characters"));
    std::vector<WrittenTable> written;
    for (const Table &table : tables) {
        WrittenTable t;
        t.name = table.name;
        t.definition = newPage(2);
        std::transform(table.columns.begin(), table.columns.end(), std::back_inserter(t.fields), fieldOf);
        layOut(t);
        writeRows(t, table.rows);
        written.push_back(std::move(t));
    }
    // The catalogue: the columns readers look up. mdbtools refuses a file
    // whose MSysObjects lacks LvProp (the objects' properties), even all null.
    WrittenTable catalogue;
    catalogue.name = QStringLiteral("MSysObjects");
    catalogue.system = true;
    catalogue.definition = 2;
    catalogue.fields = {{QStringLiteral("Id"), kLong, 4, true},
                        {QStringLiteral("Name"), kText, 510, false},
                        {QStringLiteral("Type"), kInt, 2, true},
                        {QStringLiteral("Flags"), kLong, 4, true},
                        {QStringLiteral("LvProp"), kOle, 0, false}};
    layOut(catalogue);
    std::vector<Row> entries{{{qint64(2), catalogue.name, qint64(1), qint64(qint32(0x80000002)), {}}}};
    for (const WrittenTable &t : written)
        entries.push_back({{qint64(t.definition), t.name, qint64(1), qint64(0), {}}});
    writeRows(catalogue, entries);
    written.push_back(std::move(catalogue));
    for (const WrittenTable &t : written)
        definition(t);

    // Page 1: the global usage map, every page in use.
    QByteArray all(5 + int(pages_.size() + 7) / 8, '\0');
    for (std::size_t page = 0; page < pages_.size(); ++page)
        all[5 + int(page / 8)] = char(all[5 + int(page / 8)] | 1 << (page % 8));
    if (all.size() > kMaxRow)
        fail(QStringLiteral("more pages than the global usage map covers"));
    else
        place(1, all, 0);
    header();
    error = error_;
    if (!error.isEmpty())
        return {};
    QByteArray file;
    file.reserve(int(pages_.size()) * kPageSize);
    for (const QByteArray &page : pages_)
        file += page;
    return file;
}

} // namespace

QByteArray build(const std::vector<Table> &tables, const Options &options, QString *error)
{
    QString message;
    const QByteArray file = Builder(options).run(tables, message);
    if (error)
        *error = message;
    return file;
}

bool write(const QString &path, const std::vector<Table> &tables, const Options &options, QString *error)
{
    QString message;
    const QByteArray file = build(tables, options, &message);
    QSaveFile out(path);
    if (message.isEmpty()
        && !(out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit()))
        message = QStringLiteral("%1: %2").arg(path, out.errorString());
    if (error)
        *error = message;
    return message.isEmpty();
}

double oleDate(const QDate &date, const QTime &time)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace JetWriter
