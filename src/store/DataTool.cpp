/*
 * Builds, dumps and checks the encrypted info.mvd. build creates the schema under a temporary name
 * beside the output, imports each given CSV source into its table inside one transaction, commits
 * and analyzes, closes the connection and only then renames the file over the output; on failure
 * the temporary file and its journal are removed. dump writes each table to a lower-case CSV file
 * in rowid order, and check reports each table's row count. Error texts begin with the path they
 * concern.
 */
#include "DataTool.h"

#include "Connection.h"
#include "Csv.h"
#include "DatabaseKey.h"
#include "Pinyin.h"
#include "Schema.h"
#include "Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <new>
#include <system_error>

#include <sqlcipher/sqlite3.h>

namespace DataTool {

using Schema::TableInfo;
using Schema::tables;

namespace {

// Which column of a table holds the search letters, and which the text they
// are made from; empty for a table without them.
struct InitialsColumn {
    QString initials;
    QString source;
};

// Only chat and exam have search letters; any other table gets empty names, which the import below
// finds in no column.
InitialsColumn initialsColumnOf(const QString &table)
{
    if (table == QLatin1String("chat"))
        return {QStringLiteral("chatpy"), QStringLiteral("chatinfo")};
    if (table == QLatin1String("exam"))
        return {QStringLiteral("exampy"), QStringLiteral("ExamQuestion")};
    return {};
}

// Reads one CSV source record by record and inserts each as it comes, with
// one prepared statement, so that memory does not grow with the file.
bool importTable(Connection &db, const TableInfo &table, const QString &csvPath,
                 QString &error)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read: %2").arg(csvPath, file.errorString());
        return false;
    }
    CsvReader reader(file);
    CsvRecord header;
    // A false return with an empty error means the file holds no record at all.
    if (!reader.next(header)) {
        const QString what =
            reader.error().isEmpty() ? QStringLiteral("line 1: no header") : reader.error();
        error = QStringLiteral("%1: %2").arg(csvPath, what);
        return false;
    }

    // Map each table column to its CSV column; the header must name every
    // column of the table, in any order, and nothing else.
    std::vector<int> source;
    // Matching trims the header name and ignores case, and the last match wins: header fields Name
    // and " ID" for columns id,name give source 1,0.
    for (const QString &column : table.columns) {
        int found = -1;
        for (int i = 0; i < header.fields.size(); ++i) {
            if (header.fields[i].trimmed().compare(column, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0) {
            error = QStringLiteral("%1: line 1: the header has no column %2").arg(csvPath, column);
            return false;
        }
        source.push_back(found);
    }
    // Checked after the mapping, so a header that names every column but also repeats or adds one
    // is refused: columns a with header a,A has size 2 against 1.
    if (header.fields.size() != table.columns.size()) {
        error = QStringLiteral("%1: line 1: the header has %2 columns, %3 expected (%4)")
                    .arg(csvPath)
                    .arg(header.fields.size())
                    .arg(table.columns.size())
                    .arg(table.columns.join(QLatin1Char(',')));
        return false;
    }

    const InitialsColumn initials = initialsColumnOf(QString::fromLatin1(table.name));
    // -1 when the table has no column of that name, which turns the filling below off.
    const int initialsIndex = int(table.columns.indexOf(initials.initials));
    const int sourceIndex = int(table.columns.indexOf(initials.source));

    QString placeholders;
    for (int i = 0; i < table.columns.size(); ++i)
        placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    PreparedStatement insert(db.handle());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                            .arg(QString::fromLatin1(table.name),
                                 table.columns.join(QLatin1Char(',')), placeholders),
                        error)) {
        error = QStringLiteral("%1: %2").arg(csvPath, error);
        return false;
    }
    CsvRecord record;
    QStringList values;
    while (reader.next(record)) {
        // Checked against the header's size, not the table's, because the values are picked by
        // header position.
        if (record.fields.size() != header.fields.size()) {
            error = QStringLiteral("%1: %2").arg(
                csvPath, Csv::fieldCountError(record, header.fields.size()));
            return false;
        }
        values.clear();
        for (const int i : source)
            values << record.fields[i];
        // Letters are made only where the CSV leaves the initials field blank or white space, from
        // the text in the source column; a given value is kept as it is.
        if (initialsIndex >= 0 && values[initialsIndex].trimmed().isEmpty()) {
            // The tables of readings are read at the first row that needs them.
            const PinyinInitials &pinyin = PinyinInitials::shared();
            if (!pinyin.isValid()) {
                error = QStringLiteral("%1: line %2: no tables of readings in mvdata")
                            .arg(csvPath)
                            .arg(record.line);
                return false;
            }
            values[initialsIndex] = pinyin.of(values[sourceIndex]);
        }
        QString insertError;
        // The row's first line is named, so a failing constraint can be found in the file.
        if (!insert.run(values, insertError)) {
            error = QStringLiteral("%1: line %2: %3")
                        .arg(csvPath)
                        .arg(record.line)
                        .arg(insertError);
            return false;
        }
    }
    // The loop also stops on a read fault; only an empty error means the file ended normally.
    if (!reader.error().isEmpty()) {
        error = QStringLiteral("%1: %2").arg(csvPath, reader.error());
        return false;
    }
    return true;
}

// Puts `from` in the place of `to` in one rename, replacing a file that is
// there: `to` names the old file or the new one at every moment.
bool replaceFile(const QString &from, const QString &to, QString &error)
{
    // The error_code overload reports a failure through code instead of throwing.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), code);
    if (code)
        error = QStringLiteral("%1: cannot be written: %2")
                    .arg(to, QString::fromStdString(code.message()));
    return !code;
}

// Removes what a build left under the temporary name.
void removeBuilding(const QString &temporary)
{
    // A missing file is not an error here; both removals are tried and their results ignored. The
    // journal is SQLite's rollback journal beside the database.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
}

bool buildInto(const QString &temporary, const QString &outPath, const QString (&sources)[3],
               const QByteArray &password, QString &error)
{
    const QFileInfo out(outPath);
    // The temporary file sits in the same folder, so a missing folder is reported here with the
    // output's name instead of as a failure to create the database.
    if (!out.absoluteDir().exists()) {
        error = QStringLiteral("%1: cannot be written: the folder does not exist").arg(outPath);
        return false;
    }
    auto db = Schema::createDatabase(temporary, password, error);
    if (!db) {
        error = QStringLiteral("%1: cannot be written: %2").arg(outPath, error);
        return false;
    }
    // One transaction for all imports: rows are not committed one by one, and a failure leaves
    // nothing committed.
    if (sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(outPath, db->lastError());
        return false;
    }
    for (std::size_t i = 0; i < tables().size(); ++i) {
        // Source i goes into tables()[i]; an empty path leaves that table with no rows.
        if (!sources[i].isEmpty() && !importTable(*db, tables()[i], sources[i], error))
            return false;
    }
    // ANALYZE after the commit stores index statistics in the file for the query planner.
    if (sqlite3_exec(db->handle(), "COMMIT; ANALYZE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(outPath, db->lastError());
        return false;
    }
    return true;
}

std::shared_ptr<Connection> openExisting(const QString &path, const QByteArray &password,
                                         QString &error)
{
    // Checked first so that a missing file gets its own message; Connection::open without create
    // would refuse it too.
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1: no such file").arg(path);
        return nullptr;
    }
    auto db = Connection::open(path, DatabaseKey::rawKeyHex(password), error);
    if (!db)
        error = QStringLiteral("%1: %2").arg(path, error);
    return db;
}

} // namespace

bool build(const QString &chatCsv, const QString &examCsv, const QString &mapCsv,
           const QString &outPath, const QByteArray &password, QString &error)
{
    // Derived from the output path, so it lies in the same folder and the final rename stays
    // within one file system.
    const QString temporary = outPath + QStringLiteral(".building");
    const QString sources[] = {chatCsv, examCsv, mapCsv};
    bool ok = false;
    // Only allocation failure is caught; it becomes an error and the temporary files are still
    // removed below.
    try {
        removeBuilding(temporary);
        // The connection is closed when buildInto returns, before the file
        // is moved or removed.
        ok = buildInto(temporary, outPath, sources, password, error)
             && replaceFile(temporary, outPath, error);
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("%1: out of memory while building").arg(outPath);
        ok = false;
    }
    // Covers a failure at any step, including a failed rename, which leaves the old output in
    // place.
    if (!ok)
        removeBuilding(temporary);
    return ok;
}

bool dump(const QString &databasePath, const QString &folder, const QByteArray &password,
          QString &error)
{
    auto db = openExisting(databasePath, password, error);
    if (!db)
        return false;
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1: cannot be created").arg(folder);
        return false;
    }
    for (const TableInfo &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        PreparedStatement select(db->handle());
        // Rowid order, so a dump fed back to build inserts the rows in the same order.
        if (!select.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                .arg(table.columns.join(QLatin1Char(',')), name),
                            {}, error)) {
            error = QStringLiteral("%1: %2: %3").arg(databasePath, name, error);
            return false;
        }
        // Written row by row under a temporary name and put in place at the
        // end, so that neither memory nor a fault depends on the table's size.
        const QString path = QDir(folder).filePath(name.toLower() + QStringLiteral(".csv"));
        QSaveFile out(path);
        // An early return without commit leaves any existing file untouched; QSaveFile drops its
        // temporary copy.
        if (!out.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("%1: cannot be written: %2").arg(path, out.errorString());
            return false;
        }
        // The header row is the table's column names, which importTable accepts in any order.
        out.write(Csv::formatRecord(table.columns));
        int rc;
        QStringList fields;
        while ((rc = sqlite3_step(select.handle())) == SQLITE_ROW) {
            fields.clear();
            for (int c = 0; c < table.columns.size(); ++c) {
                // With its length: a value is never cut at a NUL byte.
                const auto *text =
                    reinterpret_cast<const char *>(sqlite3_column_text(select.handle(), c));
                // The text is asked for before its byte count, so the count is that of the UTF-8
                // form; a NULL gives an empty field, as an empty text does.
                fields << QString::fromUtf8(text, sqlite3_column_bytes(select.handle(), c));
            }
            out.write(Csv::formatRecord(fields));
        }
        if (rc != SQLITE_DONE) {
            error = QStringLiteral("%1: %2: %3").arg(databasePath, name, db->lastError());
            return false;
        }
        // Write errors of the loop surface here, since commit fails after a failed write.
        if (!out.commit()) {
            error = QStringLiteral("%1: cannot be written: %2").arg(path, out.errorString());
            return false;
        }
    }
    return true;
}

bool check(const QString &databasePath, const QByteArray &password, QString &report)
{
    // Library versions go into the report whether or not the file opens.
    const QString versions =
        QStringLiteral("read with %1\n").arg(Connection::libraryVersions());
    QString error;
    auto db = openExisting(databasePath, password, error);
    if (!db) {
        report = error + QLatin1Char('\n') + versions;
        return false;
    }
    report = db->format() == Connection::Format::Three
                 ? QStringLiteral("format: SQLCipher 3 (read in compatibility mode)\n")
                 : QStringLiteral("format: SQLCipher 4\n");
    bool ok = true;
    for (const TableInfo &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        PreparedStatement count(db->handle());
        // Naming every schema column makes prepare fail on a table that lacks one; count(*)
        // without GROUP BY yields one row, so an empty table reports 0 rows.
        if (!count.prepare(QStringLiteral("SELECT count(*), %1 FROM %2 LIMIT 1")
                               .arg(table.columns.join(QLatin1Char(',')), name),
                           {}, error)
            || sqlite3_step(count.handle()) != SQLITE_ROW) {
            // prepare fills error, a failed step does not, so the step's message is taken from the
            // connection.
            if (error.isEmpty())
                error = db->lastError();
            report += QStringLiteral("%1: %2: %3\n").arg(databasePath, name, error);
            error.clear();
            ok = false;
            // One bad table does not stop the others; the result is false at the end.
            continue;
        }
        report += QStringLiteral("%1: %2 rows (%3)\n")
                      .arg(name)
                      .arg(sqlite3_column_int64(count.handle(), 0))
                      .arg(table.columns.join(QStringLiteral(", ")));
    }
    report += versions;
    return ok;
}

} // namespace DataTool
