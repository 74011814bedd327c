// What the two store targets share: the input written as info.mvd in a
// folder of its own, the program's statements run on it through the query
// runner, and the checks that the runner left the folder as it was.
#pragma once

#include "store/sqlite/Connection.h"
#include "store/runner/DataBase.h"
#include "store/tables/JetStore.h"
#include "store/tables/TableCache.h"

#include "statements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace StoreFuzz {

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "store: %s\n", what);
    std::abort();
}

// Writes `bytes` as info.mvd in `folder`, alone there, and forgets the Jet
// tables read so far (a file with a Jet header is read as one).
inline QString writeInfo(const QTemporaryDir &folder, const QByteArray &bytes)
{
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QString path = dir.filePath(QStringLiteral("info.mvd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write info.mvd");
    TableCache::forget();
    return path;
}

// Every row of a record set, each column in its text form (past the last
// column too, which gives nothing), one line a row.
inline QStringList rowsOf(Recordset &records)
{
    QStringList rows;
    const int columns = records.columnCount();
    for (; !records.isEOF(); records.MoveNext()) {
        QString row;
        for (int c = 0; c <= columns; ++c) {
            if (const auto value = records.Fields(c))
                row += value->toDisplayText() + QLatin1Char('|');
        }
        rows << row;
    }
    return rows;
}

// Each statement's answer, counted, every row and column read as text, in
// three ways: read on from the file as a record set is, and as a list takes
// it, its rows first read into memory to let go of the file, within the
// runner's budget and within one of a few rows (the rest then read on from
// the file). Each way gives the same rows.
inline void runStatements(const DataBase &db)
{
    for (const Query &query : fuzzStatements()) {
        QStringList first;
        for (int way = 0; way < 3; ++way) {
            QString status;
            RecordsetPtr records = db.RunQuery(query, status);
            if (!records) {
                if (way > 0)
                    fail("a query that gave rows fails when run again");
                break;
            }
            if (way == 2)
                records->setKeepBudget(1024);
            if (way > 0)
                records->letGoOfFile();
            records->RecordCount();
            const QStringList rows = rowsOf(*records);
            if (way == 0)
                first = rows;
            else if (rows != first)
                fail("rows read into memory differ from those read from the file");
            // Rows in memory are also read from any place: the last, then
            // the first.
            const long count = records->RecordCount();
            for (const long row : {count - 1, 0L}) {
                if (records->moveTo(row) && !records->isEOF() && records->columnCount() > 0)
                    records->Fields(0)->toDisplayText();
            }
            records->Close();
        }
    }
}

// No connection left open, nothing written: info.mvd as it was, and
// nothing beside it (no journal, no WAL).
inline void checkUntouched(const QTemporaryDir &folder, const QString &path, const QByteArray &bytes)
{
    if (Connection::openCount() != 0)
        fail("a connection stays open");
    if (QDir(folder.path()).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("info.mvd")})
        fail("a file was made beside info.mvd");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
        fail("info.mvd was changed");
}

// One input: written as info.mvd in a scratch folder kept for the run, every
// statement answered by the store that `open` makes for that folder, then
// the checks.
template <typename Open>
int testOne(const std::uint8_t *data, std::size_t size, Open open)
{
    static QTemporaryDir scratch;
    if (!scratch.isValid())
        fail("no scratch folder");
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = writeInfo(scratch, input);
    runStatements(open(scratch.path()));
    checkUntouched(scratch, path, input);
    return 0;
}

} // namespace StoreFuzz
