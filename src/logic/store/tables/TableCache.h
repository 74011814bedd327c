// The tables of info.mvd that statements have needed, each read from the
// file once, put in order once and kept in memory for as long as the file
// stays the same file (FileWatch); the program's statements on them answered
// from memory (TableAnswers). A file replaced or changed between two
// statements is read anew by the second.
#pragma once

#include "store/RowSource.h"
#include "store/Schema.h"
#include "store/Statements.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class Table;

namespace TableCache {

// What reading a table from the file gave.
struct Read {
    std::shared_ptr<const Table> table; // the table, or
    QString error;                      // why it cannot be read, or
    bool fileAnswers = false;           // not held in memory: the file's own engine answers
    bool fileFails = false;             // with the error: no table of the file can be read
};

// Reads a table of the file; `wholeFile` gives the file's bytes, read at
// most once a statement.
using Reader =
    std::function<Read(const Schema::Table &table, const std::function<QByteArray()> &wholeFile)>;

// The file a statement reads: its path, and how it is opened (its kind and
// password); the same path opened another way is another file.
struct Source {
    QString path;
    QString how;
};

struct Answer {
    std::unique_ptr<RowSource> rows; // the statement's rows, or
    QString error;                   // why there are none, or
    bool fileAnswers = false;        // its table is not held in memory
};

// The rows of `call` from the file, its table read by `reader` unless held
// already.
Answer answer(const Source &source, const Statements::Call &call, const Reader &reader);

// Forgets every table read so far.
void forget();

// How many times a table has been read from a file: for tests of the cache.
int tablesRead();

} // namespace TableCache
