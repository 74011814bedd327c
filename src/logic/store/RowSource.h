// Where a record set's rows come from: one query's result in one store (an
// SQLite statement, store/sqlite/SqliteRows, or rows of a table kept in
// memory, store/tables), read one row at a time.
#pragma once

#include "store/FieldValue.h"

#include <QString>

#include <optional>
#include <vector>

class RowSource {
public:
    virtual ~RowSource() = default;

    // The result's column names, in order.
    virtual const std::vector<QString> &names() const = 0;

    // Moves to the next row (the first, at the first call). False at the end,
    // and when the row cannot be read: then `failed` is set, with `error`.
    virtual bool step(bool &failed, QString &error) = 0;

    // A value of the current row; nothing for a column it does not have.
    virtual std::optional<FieldValue> field(int column) const = 0;

    // The number of rows of the whole result, those passed included,
    // without moving the current row (a source may keep the rows it passes
    // to count them, and give them from memory from then on). Nothing, with
    // `error` set, when counting fails.
    virtual std::optional<long> count(QString &error) = 0;

    // The same when the rows will not be read any more (the record set is
    // closing): nothing need be kept.
    virtual std::optional<long> countToEnd(QString &error) { return count(error); }

    // Whether the source still holds the file open (an SQLite statement
    // and its connection) to read rows from it.
    virtual bool holdsFile() const { return false; }
    // Reads the rows from the current one on into memory as long as they
    // take no more than `budget` bytes; when that reaches the last row,
    // lets go of the file. Rows beyond the budget are read from the file as
    // before, as the source is moved on. Returns whether the source no
    // longer holds the file.
    virtual bool readRestIntoMemory(qint64 budget)
    {
        Q_UNUSED(budget);
        return !holdsFile();
    }

    // Whether the source can go to any row (its rows are in memory), not
    // only on to the next.
    virtual bool canMove() const { return false; }
    // For such a source: moves to the row at `index` (0 the first) and tells
    // whether there is one there. Nothing, and nothing moved, for one that
    // only moves on.
    virtual std::optional<bool> moveTo(long index)
    {
        Q_UNUSED(index);
        return std::nullopt;
    }
};
