// The program's queries answered from tables kept in memory.
//
// A table the queries need is read from info.mvd once, put in order once,
// and kept for as long as the file stays the same file: the file is looked
// at at every query (its size, its time of change and its first page, and
// while its time of change is recent, its whole contents), so a file
// replaced between two queries is read anew by the second. Nothing keeps
// the file open between queries.
//
// The statements are those of Statements (or the same texts with the value
// in quotes). They give the rows, in the order, that the SQLite store gives
// for them: the sorted lists by names and questions in the program's
// collation, ties by the other two columns (the second byte for byte, the
// third without regard to case) and then by their place in the table; the
// look-ups of one name, question or map in their place in the table. "="
// compares in the collation, LIKE as SQLite's does.
#pragma once

#include "store/FieldValue.h"
#include "store/Query.h"
#include "store/RowSource.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace KeptTables {

// A value as kept: a number, or a text in the table's buffer of texts.
struct Cell {
    FieldValue::Type type = FieldValue::Type::Null;
    int length = 0;
    union {
        std::int64_t integer;
        double real;
        qsizetype begin;
    };
    Cell() : integer(0) {}
};

// A table as the queries read it: the program's columns of every row, and
// the rows in the program's order once a query has asked for it.
struct Table {
    std::vector<QString> names;
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells; // row by row
    QByteArray texts;
    // The name or question column, and the two that settle its ties; -1
    // where the table lacks one.
    int order[3] = {-1, -1, -1};
    // Set by a reader that adds the rows in the program's order.
    bool rowsInOrder = false;
    // Each row's place in the file (an SQLite row's rowid) when the rows
    // were not added in the file's order; empty when they were, and a row's
    // index is its place.
    std::vector<std::int64_t> places;

    // The columns of `names` that the program reads, in their order, and
    // the order columns among them.
    static std::shared_ptr<Table> of(const QString &table, const std::vector<QString> &names,
                                     std::vector<int> &kept);

    void appendNull() { cells.emplace_back(); }
    void appendInteger(std::int64_t value);
    void appendReal(double value);
    void appendText(const char *utf8, int length);
    void appendText(QStringView text);
    // The memory the values take.
    qint64 bytes() const
    {
        return qint64(cells.size() * sizeof(Cell) + places.size() * sizeof(std::int64_t))
            + texts.size();
    }

    const Cell &cell(int row, int column) const
    {
        return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
    FieldValue value(int row, int column) const;
    // The value's text as the comparisons see it (numbers in their text
    // form); false for null. `scratch` holds a number's text.
    bool text(int row, int column, QByteArray &scratch, const char *&bytes, int &length) const;

    // Worked out once, when a query first needs them.
    mutable std::shared_ptr<const std::vector<int>> ordered;
    mutable std::vector<int> place; // each row's place in that order
    // The rows with search letters (the third order column), by them
    // without regard to case: a prefix's rows lie together.
    mutable std::vector<int> byLetters;
};

// What reading a table gave.
struct Read {
    std::shared_ptr<const Table> table; // the table, or
    QString error;                      // why it cannot be read, or
    bool notKept = false;               // the file's own engine answers for it
    bool fileFails = false;             // with the error: no table of the file can be read
};

// Reads a table, named as the statement names it. `wholeFile` gives the
// whole file's bytes (read at most once a query).
using Reader = std::function<Read(const QString &table, const std::function<QByteArray()> &wholeFile)>;

// The file a query reads: its path, and how it is opened (its kind and
// password); the same path opened another way is another file.
struct Source {
    QString path;
    QString how;
};

struct Answer {
    std::unique_ptr<RowSource> rows; // the query's rows, or
    QString error;                   // why there are none, or
    bool notKept = false;            // not one of the program's statements, or its table not kept
};

// The rows of `query` from the file, its table read by `reader` when it is
// not kept already.
Answer run(const Source &source, const Query &query, const Reader &reader);

// Forgets every table read so far.
void forget();

// How many times a table has been read from a file: for tests of the cache.
int tablesRead();

} // namespace KeptTables
