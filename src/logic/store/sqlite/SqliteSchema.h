// The tables of info.mvd as an SQLite store declares them, made from their
// description (store/Schema): each column's type and collation by its role,
// and the indexes of a table in order. The data tool, the tests and the
// benchmarks make new stores with it; the runner checks by it that a
// store's table is as made before holding it in memory (SqliteTables).
#pragma once

#include "store/Schema.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Connection;
struct sqlite3;

namespace SqliteSchema {

// The collation SQLite compares a column of that role with: the names in
// the program's collation (Collation::kName), the values byte for byte
// (BINARY), the search letters without regard to case (NOCASE).
const char *collationOf(Schema::Role role);

// The statements that make every table and index of a new store.
QString createStatements();

// Whether `table` of the database on `db` has the columns the description
// names, each declared with its role's collation.
bool declaredAsMade(sqlite3 *db, const Schema::Table &table);

// Creates a new, empty, encrypted database with the program's tables and
// indexes at `path` (which must not exist) and returns it open.
std::shared_ptr<Connection> createDatabase(const QString &path, const QByteArray &password,
                                           QString &error);

} // namespace SqliteSchema
