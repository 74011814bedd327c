/*
 * Keeps the tables of one database file in a single process-wide cache, emptied whenever the file
 * watch sees a different file. answer gets the statement's table from tableOf, which either
 * returns a held Read or calls the reader and stores what it gave. TableAnswers then turns the
 * table into rows. An error that spoils the whole file is kept apart and returned for every table
 * until the file changes.
 */
#include "store/tables/TableCache.h"

#include "store/tables/FileWatch.h"
#include "store/tables/TableAnswers.h"

#include <map>

namespace TableCache {

namespace {

struct Cache {
    FileWatch watch;
    QString fileError; // the file as a whole cannot be read
    std::map<Schema::TableId, Read> tables;
    int tablesRead = 0;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

// The table of the file, read by `reader` unless held already.
Read tableOf(const Source &source, const Schema::Table &table, const Reader &reader)
{
    FileWatch::Look look(source.path, source.how);
    if (!look.isOpen())
        return {nullptr, QStringLiteral("unable to open database file")};
    Cache &c = cache();
    // A different file drops every held table and the file-wide error alike.
    if (!c.watch.sameAsBefore(look)) {
        c.fileError.clear();
        c.tables.clear();
    }
    if (!c.fileError.isEmpty())
        return {nullptr, c.fileError};
    if (const auto found = c.tables.find(table.id); found != c.tables.end())
        return found->second;

    // Read now, from the file as it was looked at.
    Read read = reader(table, [&look] { return look.wholeFile(); });
    if (read.table)
        ++c.tablesRead;
    // A Read holding only an error is stored too, so that table is not read again until the file
    // changes.
    if (read.fileFails)
        c.fileError = read.error;
    else
        c.tables[table.id] = read;
    return read;
}

} // namespace

Answer answer(const Source &source, const Statements::Call &call, const Reader &reader)
{
    Answer answer;
    Read read = tableOf(source, Schema::table(call.statement->table), reader);
    if (!read.table) {
        answer.fileAnswers = read.fileAnswers;
        answer.error = read.error;
        return answer;
    }
    answer.rows = TableAnswers::rowsOf(read.table, call, answer.error);
    return answer;
}

void forget()
{
    const int read = cache().tablesRead;
    cache() = Cache();
    cache().tablesRead = read;
}

int tablesRead()
{
    return cache().tablesRead;
}

} // namespace TableCache
