// The chat and exam tables of an SQLite info.mvd, read whole to be kept in
// memory (see KeptTables).
#pragma once

#include "store/KeptTables.h"

#include <QString>

class Connection;

namespace SqliteTables {

// Whether the table `name` is one that may be kept (chat or exam), before
// anything of the file is opened for it.
bool mayKeep(const QString &name);

// Reads the table `name` (chat or exam) through `connection`, by the
// program's own every-row statement, its rows in the order it gives them,
// each with its rowid as its place in the file. Only a table as the data
// tool makes it is kept: its three columns declared with the program's
// collation, the case-blind one and none (so that the kept rows compare as
// the file's own do), every value in them a text or null, its rowids whole
// numbers, all in no more than `budget` bytes. Any other table, and any
// failure, is not kept: SQLite answers for it, as before.
KeptTables::Read read(Connection &connection, const QString &name, qint64 budget);

} // namespace SqliteTables
