#include "store/KeptTables.h"

#include "store/Collation.h"
#include "store/Schema.h"
#include "store/SqlLike.h"
#include "store/Statements.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

namespace KeptTables {

std::shared_ptr<Table> Table::of(const QString &name, const std::vector<QString> &names,
                                 std::vector<int> &kept)
{
    // Only the columns the program reads are kept (a file may have more);
    // they stay in the file's order.
    kept.clear();
    for (const Schema::TableInfo &info : Schema::tables()) {
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) != 0)
            continue;
        for (int c = 0; c < int(names.size()); ++c) {
            for (const QString &column : info.columns) {
                if (names[std::size_t(c)].compare(column, Qt::CaseInsensitive) == 0)
                    kept.push_back(c);
            }
        }
    }
    auto table = std::make_shared<Table>();
    table->columns = int(kept.size());
    for (const int c : kept)
        table->names.push_back(names[std::size_t(c)]);
    auto keptIndex = [&](const QString &column) {
        for (int i = 0; i < table->columns; ++i) {
            if (table->names[std::size_t(i)].compare(column, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    // MapEmendation has no index: its rows stay in the file's order.
    for (const Schema::TableInfo &info : Schema::tables()) {
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) != 0
            || name.compare(QLatin1String("MapEmendation"), Qt::CaseInsensitive) == 0)
            continue;
        for (int i = 0; i < 3 && i < info.columns.size(); ++i)
            table->order[i] = keptIndex(info.columns[i]);
    }
    return table;
}

void Table::appendInteger(std::int64_t value)
{
    Cell cell;
    cell.type = FieldValue::Type::Integer;
    cell.integer = value;
    cells.push_back(cell);
}

void Table::appendReal(double value)
{
    Cell cell;
    cell.type = FieldValue::Type::Real;
    cell.real = value;
    cells.push_back(cell);
}

void Table::appendText(const char *utf8, int length)
{
    Cell cell;
    cell.type = FieldValue::Type::Text;
    cell.begin = texts.size();
    cell.length = length;
    texts.append(utf8, length);
    cells.push_back(cell);
}

void Table::appendText(QStringView text)
{
    // Encoded straight into the buffer: at most three bytes a unit.
    const qsizetype begin = texts.size();
    const qsizetype most = begin + 3 * text.size();
    if (most > texts.capacity())
        texts.reserve(std::max(most, 2 * texts.capacity()));
    texts.resize(most);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(texts.data() + begin, text);
    texts.resize(end - texts.constData());
    Cell cell;
    cell.type = FieldValue::Type::Text;
    cell.begin = begin;
    cell.length = int(texts.size() - begin);
    cells.push_back(cell);
}

FieldValue Table::value(int row, int column) const
{
    const Cell &c = cell(row, column);
    switch (c.type) {
    case FieldValue::Type::Integer:
        return FieldValue::integer(c.integer);
    case FieldValue::Type::Real:
        return FieldValue::real(c.real);
    case FieldValue::Type::Text:
    case FieldValue::Type::Blob:
        return FieldValue::text(texts.constData() + c.begin, c.length);
    case FieldValue::Type::Null:
        break;
    }
    return FieldValue();
}

bool Table::text(int row, int column, QByteArray &scratch, const char *&bytes, int &length) const
{
    const Cell &c = cell(row, column);
    if (c.type == FieldValue::Type::Null)
        return false;
    if (c.type == FieldValue::Type::Text) {
        bytes = texts.constData() + c.begin;
        length = c.length;
        return true;
    }
    scratch = value(row, column).toDisplayText().toUtf8();
    bytes = scratch.constData();
    length = int(scratch.size());
    return true;
}

namespace {

// The largest file read whole, to compare its contents or to read a table
// from its bytes (Jet's own limit on a file's size).
constexpr qint64 kLargestFile = qint64(2) << 30;

int binaryCompare(const char *a, int aLength, const char *b, int bLength)
{
    const int r = std::memcmp(a, b, std::size_t(std::min(aLength, bLength)));
    return r != 0 ? r : aLength - bLength;
}

// SQLite's NOCASE: Latin letters folded, byte for byte.
int noCaseCompare(const char *a, int aLength, const char *b, int bLength)
{
    const int n = std::min(aLength, bLength);
    for (int i = 0; i < n; ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'A' && u <= 'Z' ? u + 32 : u;
        };
        const int d = fold(a[i]) - fold(b[i]);
        if (d != 0)
            return d;
    }
    return aLength - bLength;
}

// Null first, then the comparison given.
template <typename Compare>
int compareCells(const Table &table, int column, int a, int b, Compare compare)
{
    QByteArray sa, sb;
    const char *pa = nullptr, *pb = nullptr;
    int la = 0, lb = 0;
    const bool hasA = table.text(a, column, sa, pa, la);
    const bool hasB = table.text(b, column, sb, pb, lb);
    if (!hasA || !hasB)
        return int(hasA) - int(hasB);
    return compare(pa, la, pb, lb);
}

// The rows in the program's order: the first order column in the
// collation, then the second byte for byte, the third without regard to
// case, then the place in the file.
std::vector<int> orderOf(const Table &table)
{
    constexpr int kPrefix = 24;
    struct Entry {
        unsigned char key[kPrefix];
        std::int8_t length; // -1 for null
        int row;
    };
    std::vector<Entry> entries(std::size_t(table.rows));
    QByteArray scratch;
    for (int r = 0; r < table.rows; ++r) {
        Entry &e = entries[std::size_t(r)];
        e.row = r;
        const char *bytes = nullptr;
        int length = 0;
        if (table.text(r, table.order[0], scratch, bytes, length))
            e.length = std::int8_t(Collation::sortKeyPrefix(bytes, length, e.key, kPrefix));
        else
            e.length = -1;
    }
    auto less = [&](const Entry &a, const Entry &b) {
        int c = 0;
        if (a.length < 0 || b.length < 0) {
            c = int(a.length >= 0) - int(b.length >= 0);
        } else {
            c = binaryCompare(reinterpret_cast<const char *>(a.key), a.length,
                              reinterpret_cast<const char *>(b.key), b.length);
            if (c == 0 && a.length == kPrefix)
                c = compareCells(table, table.order[0], a.row, b.row, Collation::compare);
        }
        if (c == 0 && table.order[1] >= 0)
            c = compareCells(table, table.order[1], a.row, b.row, binaryCompare);
        if (c == 0 && table.order[2] >= 0)
            c = compareCells(table, table.order[2], a.row, b.row, noCaseCompare);
        return c != 0 ? c < 0 : a.row < b.row;
    };
    std::sort(entries.begin(), entries.end(), less);
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const Entry &e : entries)
        rows.push_back(e.row);
    return rows;
}

// The rows that have search letters, by them without regard to case.
std::vector<int> lettersOrder(const Table &table)
{
    // Sorted on copies with Latin capitals made small: NOCASE becomes a
    // plain comparison of bytes.
    struct Entry {
        qsizetype begin;
        int length;
        int row;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(table.rows));
    QByteArray folded;
    QByteArray scratch;
    const char *bytes = nullptr;
    int length = 0;
    for (int r = 0; r < table.rows; ++r) {
        if (!table.text(r, table.order[2], scratch, bytes, length))
            continue;
        entries.push_back({folded.size(), length, r});
        folded.append(bytes, length);
    }
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    const char *base = folded.constData();
    std::sort(entries.begin(), entries.end(), [base](const Entry &a, const Entry &b) {
        return binaryCompare(base + a.begin, a.length, base + b.begin, b.length) < 0;
    });
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const Entry &e : entries)
        rows.push_back(e.row);
    return rows;
}

std::shared_ptr<const std::vector<int>> orderedRows(const Table &table)
{
    if (!table.ordered) {
        std::vector<int> rows;
        if (table.order[0] < 0 || table.rowsInOrder) {
            rows.resize(std::size_t(table.rows));
            for (int r = 0; r < table.rows; ++r)
                rows[std::size_t(r)] = r;
        } else {
            rows = orderOf(table);
        }
        table.ordered = std::make_shared<const std::vector<int>>(std::move(rows));
        table.place.resize(std::size_t(table.rows));
        for (std::size_t i = 0; i < table.ordered->size(); ++i)
            table.place[std::size_t((*table.ordered)[i])] = int(i);
        if (table.order[2] >= 0)
            table.byLetters = lettersOrder(table);
    }
    return table.ordered;
}

// The rows whose search letters begin with `prefix` (without regard to the
// case of Latin letters), in the program's order.
std::vector<int> withLetters(const Table &table, const QByteArray &prefix)
{
    const int column = table.order[2];
    QByteArray scratch;
    const char *bytes = nullptr;
    int length = 0;
    // Compared on the prefix's length only: 0 for every row it begins.
    auto comparedTo = [&](int row) {
        table.text(row, column, scratch, bytes, length);
        return noCaseCompare(bytes, std::min(length, int(prefix.size())), prefix.constData(),
                             int(prefix.size()));
    };
    const auto first = std::partition_point(table.byLetters.begin(), table.byLetters.end(),
                                            [&](int row) { return comparedTo(row) < 0; });
    const auto last = std::partition_point(first, table.byLetters.end(),
                                           [&](int row) { return comparedTo(row) == 0; });
    const std::vector<int> &place = table.place;
    const std::size_t found = std::size_t(last - first);
    if (found * 8 < std::size_t(table.rows)) {
        // A few: put in order by their places.
        std::vector<int> rows(first, last);
        std::sort(rows.begin(), rows.end(),
                  [&](int a, int b) { return place[std::size_t(a)] < place[std::size_t(b)]; });
        return rows;
    }
    // Many (every row, for an empty prefix): marked, then taken in order.
    std::vector<char> marked(std::size_t(table.rows), 0);
    for (auto it = first; it != last; ++it)
        marked[std::size_t(place[std::size_t(*it)])] = 1;
    std::vector<int> rows;
    rows.reserve(found);
    const std::vector<int> &ordered = *table.ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (marked[i])
            rows.push_back(ordered[i]);
    }
    return rows;
}

// What a statement asks of a table.
struct Shape {
    QString sql; // with "?" where its value goes
    QString table;
    enum class Kind { Every, Equal, Like } kind;
    QString column; // compared with the value
};

const std::vector<Shape> &shapes()
{
    using Kind = Shape::Kind;
    static const std::vector<Shape> list = {
        {Statements::mapEmendation({}).sql, QStringLiteral("MapEmendation"), Kind::Equal,
         QStringLiteral("MapName")},
        {Statements::allChat().sql, QStringLiteral("chat"), Kind::Every, {}},
        {Statements::chatByName({}).sql, QStringLiteral("chat"), Kind::Equal,
         QStringLiteral("chatinfo")},
        {Statements::chatByInitials({}).sql, QStringLiteral("chat"), Kind::Like,
         QStringLiteral("chatpy")},
        {Statements::allExam().sql, QStringLiteral("exam"), Kind::Every, {}},
        {Statements::examByQuestion({}).sql, QStringLiteral("exam"), Kind::Equal,
         QStringLiteral("ExamQuestion")},
        {Statements::examByInitials({}).sql, QStringLiteral("exam"), Kind::Like,
         QStringLiteral("exampy")},
    };
    return list;
}

// The statement's shape and its value: the text with its value bound, or
// with the value written in it between quotes (and no quote inside).
const Shape *shapeOf(const Query &query, QString &value)
{
    for (const Shape &shape : shapes()) {
        const qsizetype mark = shape.sql.indexOf(QLatin1Char('?'));
        if (mark < 0) {
            if (query.parameters.isEmpty() && query.sql == shape.sql)
                return &shape;
            continue;
        }
        if (query.parameters.size() == 1 && query.sql == shape.sql) {
            value = query.parameters.front();
            return &shape;
        }
        const QString before = shape.sql.left(mark) + QLatin1Char('\'');
        const QString after = QLatin1Char('\'') + shape.sql.mid(mark + 1);
        if (query.parameters.isEmpty() && query.sql.size() >= before.size() + after.size()
            && query.sql.startsWith(before) && query.sql.endsWith(after)) {
            value = query.sql.mid(before.size(), query.sql.size() - before.size() - after.size());
            if (!value.contains(QLatin1Char('\'')))
                return &shape;
        }
    }
    return nullptr;
}

class Rows : public RowSource {
public:
    Rows(std::shared_ptr<const Table> table, std::shared_ptr<const std::vector<int>> rows)
        : m_table(std::move(table)), m_rows(std::move(rows))
    {
    }

    const std::vector<QString> &names() const override { return m_table->names; }

    bool step(bool &failed, QString &) override
    {
        failed = false;
        if (m_at < m_rows->size() || m_at == kBeforeFirst)
            ++m_at;
        return m_at < m_rows->size();
    }

    std::optional<FieldValue> field(int column) const override
    {
        if (m_at >= m_rows->size() || column < 0 || column >= m_table->columns)
            return std::nullopt;
        return m_table->value((*m_rows)[m_at], column);
    }

    std::optional<long> count(QString &) override { return long(m_rows->size()); }

    bool canMove() const override { return true; }

    std::optional<bool> moveTo(long index) override
    {
        if (index < 0)
            return std::nullopt;
        m_at = std::min(std::size_t(index), m_rows->size());
        return m_at < m_rows->size();
    }

private:
    std::shared_ptr<const Table> m_table;
    std::shared_ptr<const std::vector<int>> m_rows;
    // Before the first row until the first step, which wraps it to 0.
    static constexpr std::size_t kBeforeFirst = std::size_t(-1);
    std::size_t m_at = kBeforeFirst;
};

// Puts `rows` in the order they have in the file.
void putInFileOrder(const Table &table, std::vector<int> &rows)
{
    if (table.places.empty()) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        return table.places[std::size_t(a)] < table.places[std::size_t(b)];
    });
}

std::shared_ptr<const std::vector<int>> select(const Table &table, const Shape &shape,
                                               const QString &value, QString &error)
{
    if (shape.kind == Shape::Kind::Every)
        return orderedRows(table);
    int column = -1;
    for (int c = 0; c < table.columns; ++c) {
        if (table.names[std::size_t(c)].compare(shape.column, Qt::CaseInsensitive) == 0)
            column = c;
    }
    if (column < 0) {
        error = QStringLiteral("数据文件中没有列 %1").arg(shape.column);
        return nullptr;
    }
    const QByteArray wanted = value.toUtf8();
    const std::vector<int> &ordered = *orderedRows(table);
    auto rows = std::make_shared<std::vector<int>>();
    QByteArray scratch;
    const char *bytes = nullptr;
    int length = 0;
    if (shape.kind == Shape::Kind::Equal && column == table.order[0]) {
        // The equal rows lie together in the order.
        auto comparedTo = [&](int row) {
            if (!table.text(row, column, scratch, bytes, length))
                return -1;
            return Collation::compare(bytes, length, wanted.constData(), int(wanted.size()));
        };
        const auto first = std::partition_point(ordered.begin(), ordered.end(),
                                                [&](int row) { return comparedTo(row) < 0; });
        const auto last = std::partition_point(first, ordered.end(),
                                               [&](int row) { return comparedTo(row) == 0; });
        rows->assign(first, last);
        // The rows of one name in the file's order: the first is the first.
        putInFileOrder(table, *rows);
        return rows;
    }
    // A plain prefix (the typed letters, then "%") of the search letters
    // is found through them.
    const qsizetype wildcard = wanted.indexOf('%');
    const bool plainPrefix = wildcard >= 0 && !wanted.left(wildcard).contains('_')
        && wanted.mid(wildcard).count('%') == wanted.size() - wildcard;
    if (shape.kind == Shape::Kind::Like && column == table.order[2] && plainPrefix) {
        *rows = withLetters(table, wanted.left(wildcard));
        return rows;
    }
    for (const int row : ordered) {
        if (!table.text(row, column, scratch, bytes, length))
            continue;
        const bool found = shape.kind == Shape::Kind::Equal
            ? Collation::compare(bytes, length, wanted.constData(), int(wanted.size())) == 0
            : SqlLike::matches(bytes, length, wanted.constData(), int(wanted.size()));
        if (found)
            rows->push_back(row);
    }
    if (shape.kind == Shape::Kind::Equal)
        putInFileOrder(table, *rows);
    return rows;
}

// The file a cache entry was read from: its path, how it was opened, its
// size, its time of change and its first page.
struct Identity {
    QString path;
    QString how;
    qint64 size = -1;
    std::filesystem::file_time_type modified{};
    QByteArray head;

    bool operator==(const Identity &o) const
    {
        return size == o.size && modified == o.modified && path == o.path
            && how == o.how && head == o.head;
    }
};

// A file system's clock moves in steps (two seconds on FAT, a timer tick on
// others), so a file written twice within one step can keep its time of
// change. Until its time of change is this far behind the moment its
// contents were last looked at, the contents themselves are compared.
constexpr std::chrono::seconds kClockStep{2};

struct Cache {
    Identity identity;
    size_t contents = 0; // a digest of the whole file as it was read
    bool settled = false; // the time of change alone tells a later write
    QString fileError; // the file as a whole cannot be read
    std::map<QString, Read> tables; // by the table's name in small letters
    int tablesRead = 0;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

size_t digestOf(const QByteArray &bytes)
{
    return qHash(QByteArrayView(bytes), size_t(0x6d617273));
}

// The table `name` of the file, read by `reader` unless kept already.
Read tableOf(const Source &source, const QString &name, const Reader &reader)
{
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("unable to open database file")};
    constexpr int kPage = 4096;
    // Taken before the contents are read: a write after this moment gets a
    // later time of change, one before it is in what is read.
    const auto lookedAt = std::filesystem::file_time_type::clock::now();
    // The time of change to the system's finest step (Qt's is milliseconds).
    std::error_code failed;
    const auto changed = std::filesystem::last_write_time(
        std::filesystem::path(source.path.toStdU16String()), failed);
    Identity identity{source.path, source.how, file.size(),
                      failed ? std::filesystem::file_time_type{} : changed, file.read(kPage)};
    const auto settledAt = [&] { return !failed && identity.modified + kClockStep < lookedAt; };

    // The whole file, read at most once per call.
    QByteArray bytes;
    bool whole = false;
    const auto readWhole = [&] {
        if (!whole) {
            bytes = identity.head;
            if (bytes.size() == kPage && identity.size <= kLargestFile)
                bytes.append(file.readAll());
            whole = true;
        }
        return bytes;
    };

    Cache &c = cache();
    bool same = identity == c.identity;
    if (same && !c.settled) {
        same = digestOf(readWhole()) == c.contents;
        c.settled = same && settledAt();
    }
    if (!same) {
        const int read = c.tablesRead;
        c = Cache();
        c.identity = identity;
        c.tablesRead = read;
        // A settled file's time of change tells any later write: its
        // contents need no digest.
        c.settled = settledAt();
        if (!c.settled)
            c.contents = digestOf(readWhole());
    }
    const QString key = name.toLower();
    if (!c.fileError.isEmpty())
        return {nullptr, c.fileError};
    if (const auto found = c.tables.find(key); found != c.tables.end())
        return found->second;

    // Read now, from the file as it was looked at.
    Read read = reader(name, readWhole);
    if (read.table)
        ++c.tablesRead;
    if (read.fileFails)
        c.fileError = read.error;
    else
        c.tables[key] = read;
    return read;
}

} // namespace

Answer run(const Source &source, const Query &query, const Reader &reader)
{
    Answer answer;
    QString value;
    const Shape *shape = shapeOf(query, value);
    if (!shape) {
        answer.notKept = true;
        return answer;
    }
    Read read = tableOf(source, shape->table, reader);
    if (!read.table) {
        answer.notKept = read.notKept;
        answer.error = read.error;
        return answer;
    }
    auto rows = select(*read.table, *shape, value, answer.error);
    if (rows)
        answer.rows = std::make_unique<Rows>(read.table, std::move(rows));
    return answer;
}

void forget()
{
    const int read = cache().tablesRead;
    cache() = Cache();
    cache().tablesRead = read;
}

int tablesRead()
{
    return cache().tablesRead;
}

} // namespace KeptTables
