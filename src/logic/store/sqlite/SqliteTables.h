// The tables of an SQLite info.mvd that the program lists (chat and exam),
// read whole to be held in memory (store/tables/TableCache).
#pragma once

#include "store/tables/TableCache.h"

#include <QString>

class Connection;

namespace SqliteTables {

// Reads the table `name` through `connection`, by the program's own
// every-row statement, its rows in the order it gives them, each with its
// rowid as its place in the file. Only a table in order (store/Schema) that
// is as the data tool makes it is read: its columns declared with their
// roles' collations (SqliteSchema), so that the rows in memory compare as
// the file's own do, every value in them a text (well-formed UTF-8 without
// a NUL, as SQLite reads it alike) or null, its rowids whole numbers, all in
// no more than `budget` bytes. For any other table, and on
// any failure, the Read says that the file answers: SQLite does, as before.
TableCache::Read read(Connection &connection, const QString &name, qint64 budget);

} // namespace SqliteTables
