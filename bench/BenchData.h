// Generated databases for the benchmarks: chat and exam tables of a given
// size, with Chinese names made from a fixed set of characters whose pinyin
// initials are known, so that building them is quick and repeatable.
#pragma once

#include <QString>

// Writes `folder`/info.mvd (encrypted, the program's schema) with `rows`
// chat actions and `rows` exam questions, unless it is already there.
// With `plain`, writes `folder`/plain.db unencrypted with the same tables.
void makeBenchDatabase(const QString &folder, int rows, bool plain = false);

// The same info.mvd in SQLCipher 3's format, as files made before SQLCipher
// 4 are.
void makeBenchDatabaseFormat3(const QString &folder, int rows);

// A folder under the system's temporary folder with info.mvd as a Jet 4.0
// file (the program's password) of the same rows, written unless it is
// already there.
QString benchJetFolder(int rows);

// A folder under the system's temporary folder with info.mvd as a store
// made by hand (encrypted, its tables without the program's collations but
// with an index in name order, so SQLite answers every statement) of the
// same rows, written unless it is already there.
QString benchHandMadeFolder(int rows);

// A folder under the system's temporary folder for a given size (and
// format of info.mvd).
QString benchFolder(int rows, bool format3 = false);
