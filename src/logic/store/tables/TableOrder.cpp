/*
 * Works out, once per Table, the row orders behind name and prefix lookups. The constructor sorts
 * every row by the table's order columns, or keeps them as added, and records each row's position
 * in that order. It also sorts the rows that have search letters by their case-folded letters.
 * withName and withLetters find a matching run in one of these orders by binary search. The Table
 * is held by reference and must outlive the order.
 */
#include "store/tables/TableOrder.h"

#include "store/tables/Table.h"
#include "store/text/Ascii.h"
#include "store/text/Collation.h"

#include <algorithm>
#include <cstring>

namespace {

// Unsigned bytes, then the shorter first where one begins the other: "ab" against "abc" finds two
// equal bytes and returns 2 - 3 = -1.
int binaryCompare(const char *a, int aLength, const char *b, int bLength)
{
    const int r = std::memcmp(a, b, std::size_t(std::min(aLength, bLength)));
    return r != 0 ? r : aLength - bLength;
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
    // A null sorts before any text: null against text gives 0 - 1 = -1.
    if (!hasA || !hasB)
        return int(hasA) - int(hasB);
    return compare(pa, la, pb, lb);
}

// The rows in the program's order: the name, the value and the letters,
// each compared as its role has it, then the place in the file.
std::vector<int> orderOf(const Table &table)
{
    const int *by = table.orderColumns;
    // Each row's first 24 bytes of collation sort key are made once, so most comparisons in the
    // sort are a memcmp rather than a collator call.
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
        if (table.text(r, by[0], scratch, bytes, length))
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
            // Equal prefixes that filled all 24 bytes may come from different names, so only then
            // does the full collation decide; a shorter prefix is the whole key.
            if (c == 0 && a.length == kPrefix)
                c = compareCells(table, by[0], a.row, b.row, Collation::compare);
        }
        if (c == 0 && by[1] >= 0)
            c = compareCells(table, by[1], a.row, b.row, binaryCompare);
        if (c == 0 && by[2] >= 0)
            c = compareCells(table, by[2], a.row, b.row, Ascii::compareNoCase);
        // The row index breaks every remaining tie, so no two entries compare equal.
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
        if (!table.text(r, table.orderColumns[2], scratch, bytes, length))
            continue;
        // Offsets rather than pointers, since an append may move folded's buffer; base is taken
        // after the last one. Rows without letters are left out.
        entries.push_back({folded.size(), length, r});
        folded.append(bytes, length);
    }
    for (char &c : folded)
        c = char(Ascii::fold(static_cast<unsigned char>(c)));
    const char *base = folded.constData();
    // Folded once, the copies compare as plain bytes in the order Ascii::compareNoCase gives the
    // originals.
    std::sort(entries.begin(), entries.end(), [base](const Entry &a, const Entry &b) {
        return binaryCompare(base + a.begin, a.length, base + b.begin, b.length) < 0;
    });
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const Entry &e : entries)
        rows.push_back(e.row);
    return rows;
}

// The rows among `rows` whose text in `column` `compare` gives 0 for, where
// `rows` is in an order that `compare` follows (a null text first): they
// lie together.
template <typename Compare>
std::pair<std::vector<int>::const_iterator, std::vector<int>::const_iterator> together(
    const Table &table, const std::vector<int> &rows, int column, Compare compare)
{
    QByteArray scratch;
    const char *bytes = nullptr;
    int length = 0;
    auto comparedTo = [&](int row) {
        if (!table.text(row, column, scratch, bytes, length))
            return -1;
        return compare(bytes, length);
    };
    // Two binary searches find the first row not below the key and the first row past the equal
    // run; rows must be sorted so that compare's sign only rises along them.
    const auto first = std::partition_point(rows.begin(), rows.end(),
                                            [&](int row) { return comparedTo(row) < 0; });
    const auto last =
        std::partition_point(first, rows.end(), [&](int row) { return comparedTo(row) == 0; });
    return {first, last};
}

} // namespace

int TableOrder::compare(Schema::Role role, const char *a, int aLength, const char *b, int bLength)
{
    switch (role) {
    case Schema::Role::Name:
        return Collation::compare(a, aLength, b, bLength);
    case Schema::Role::Value:
        break;
    case Schema::Role::Letters:
        return Ascii::compareNoCase(a, aLength, b, bLength);
    }
    return binaryCompare(a, aLength, b, bLength);
}

TableOrder::TableOrder(const Table &table) : m_table(table)
{
    std::vector<int> rows;
    // Without a name column, or with rows already added in order, the order is the row indices
    // themselves.
    if (table.orderColumns[0] < 0 || table.rowsInOrder) {
        rows.resize(std::size_t(table.rows));
        for (int r = 0; r < table.rows; ++r)
            rows[std::size_t(r)] = r;
    } else {
        rows = orderOf(table);
    }
    m_rows = std::make_shared<const std::vector<int>>(std::move(rows));
    // m_place inverts m_rows: for m_rows {2, 0, 1} it is {1, 2, 0}.
    m_place.resize(std::size_t(table.rows));
    for (std::size_t i = 0; i < m_rows->size(); ++i)
        m_place[std::size_t((*m_rows)[i])] = int(i);
    if (table.orderColumns[2] >= 0)
        m_byLetters = lettersOrder(table);
}

std::vector<int> TableOrder::withName(const QByteArray &name) const
{
    // The rows of one name lie together in the order.
    const auto [first, last] =
        together(m_table, *m_rows, m_table.orderColumns[0], [&](const char *bytes, int length) {
            return Collation::compare(bytes, length, name.constData(), int(name.size()));
        });
    std::vector<int> rows(first, last);
    putInFileOrder(rows);
    return rows;
}

std::vector<int> TableOrder::withLetters(const QByteArray &prefix) const
{
    // Compared on the prefix's length only: 0 for every row it begins.
    const auto [first, last] =
        together(m_table, m_byLetters, m_table.orderColumns[2], [&](const char *bytes, int length) {
            // Each text is cut to the prefix's length, so "ABC" against prefix "ab" compares "AB"
            // with "ab", giving 0.
            return Ascii::compareNoCase(bytes, std::min(length, int(prefix.size())),
                                        prefix.constData(), int(prefix.size()));
        });
    const std::size_t found = std::size_t(last - first);
    // Fewer than one row in eight found: with 1000 rows, 100 found gives 800 < 1000 and a sort of
    // those 100 by place; 200 found gives 1600, so the marking pass over all 1000 runs instead.
    if (found * 8 < std::size_t(m_table.rows)) {
        // A few: put in order by their places.
        std::vector<int> rows(first, last);
        std::sort(rows.begin(), rows.end(),
                  [&](int a, int b) { return m_place[std::size_t(a)] < m_place[std::size_t(b)]; });
        return rows;
    }
    // Many (every row, for an empty prefix): marked, then taken in order.
    std::vector<char> marked(std::size_t(m_table.rows), 0);
    // Marks go by place, so walking m_rows in turn yields the found rows in the program's order
    // without sorting.
    for (auto it = first; it != last; ++it)
        marked[std::size_t(m_place[std::size_t(*it)])] = 1;
    std::vector<int> rows;
    rows.reserve(found);
    const std::vector<int> &ordered = *m_rows;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (marked[i])
            rows.push_back(ordered[i]);
    }
    return rows;
}

void TableOrder::putInFileOrder(std::vector<int> &rows) const
{
    const std::vector<std::int64_t> &places = m_table.places;
    // Without places, the row index stands for the file's order.
    if (places.empty()) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    std::sort(rows.begin(), rows.end(),
              [&](int a, int b) { return places[std::size_t(a)] < places[std::size_t(b)]; });
}
