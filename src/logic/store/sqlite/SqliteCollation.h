// The program's collation (store/text/Collation) registered on an SQLite
// connection, under its name Collation::kName: the columns of names are
// declared with it (SqliteSchema).
#pragma once

struct sqlite3;

namespace SqliteCollation {

// Registers the collation on `db`. False when ICU has no Chinese collation.
bool registerOn(sqlite3 *db);

} // namespace SqliteCollation
