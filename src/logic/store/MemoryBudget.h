// The most memory that rows read from info.mvd may take, by the file's size.
// The two differ on purpose: a Jet file's values grow when read (UTF-16 and
// compressed texts, fixed columns), an SQLite store's texts are in the file
// as they are read.
#pragma once

#include <QtGlobal>

#include <algorithm>

namespace MemoryBudget {

// A table read from a Jet file of `size` bytes (store/tables/JetStore). A
// real file's rows come to a few times its size at most; a file made to
// multiply its values (rows of a few bytes in a table of many columns, rows
// moved to one place) comes to much more, and is refused as damaged.
inline qint64 jetTable(qint64 size)
{
    return 8 * size + (qint64(32) << 20);
}

// A table of an SQLite file of `size` bytes kept in memory
// (store/sqlite/SqliteTables), and the rows of a query that a list reads
// whole to let go of the file (Recordset::letGoOfFile): the texts as in the
// file, with a cell's worth for each value besides; and never more than a
// real info.mvd comes near, whatever size a file claims.
inline qint64 sqliteRows(qint64 size)
{
    return std::min(2 * size + (qint64(32) << 20), qint64(512) << 20);
}

} // namespace MemoryBudget
