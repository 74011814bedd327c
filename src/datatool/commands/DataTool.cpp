/*
 * Builds the SQLCipher database from three CSV sources or from a Jet 4.0 file, writes a database's
 * tables back out as CSV, and reports on a file's format and tables. Every path walks
 * Schema::tables(), so each table's name and column order come from the schema. A build runs
 * inside one transaction in a temporary ".building" file, fills empty search letters with pinyin
 * initials, and is renamed over the output only when whole. Dump and check first ask whether the
 * file is Jet, and otherwise open it as SQLCipher. Rows pass one at a time through callbacks.
 */
#include "commands/DataTool.h"

#include "csv/Csv.h"
#include "pinyin/Pinyin.h"
#include "store/Schema.h"
#include "store/jet/JetFile.h"
#include "store/sqlite/CipherKey.h"
#include "store/sqlite/Connection.h"
#include "store/sqlite/PreparedStatement.h"
#include "store/sqlite/SqliteSchema.h"
#include "store/tables/JetStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <functional>
#include <new>
#include <system_error>

#include <sqlcipher/sqlite3.h>

namespace DataTool {

using Schema::tables;

namespace {

// Where a table keeps its search letters, and the name they are made from
// (their places among its columns); -1 for a table without them.
void initialsOf(const Schema::Table &table, int &initialsIndex, int &sourceIndex)
{
    const QStringList columns = table.columnNames();
    initialsIndex = int(columns.indexOf(table.columnName(Schema::Role::Letters)));
    // The name column is looked up only when the table has a letters column, so a table without
    // letters gets -1 for both.
    sourceIndex = initialsIndex < 0 ? -1
                                    : int(columns.indexOf(table.columnName(Schema::Role::Name)));
}

// Fills empty search letters from the text they are made from.
template <typename Values>
bool fillInitials(Values &values, int initialsIndex, int sourceIndex, QString &error)
{
    if (initialsIndex < 0)
        return true;
    auto &initials = values[initialsIndex];
    // Letters already given (anything other than whitespace) are kept as they are; a null value
    // counts as empty and is filled.
    if (!QString(initials.value_or(QString())).trimmed().isEmpty())
        return true;
    // The tables of readings are read at the first row that needs them.
    const PinyinInitials &pinyin = PinyinInitials::shared();
    if (!pinyin.isValid()) {
        error = QStringLiteral("no tables of readings in mvdata");
        return false;
    }
    initials = pinyin.of(values[sourceIndex].value_or(QString()));
    return true;
}

// The CSV path works on plain strings. They are copied into optionals so that the template can be
// reused, and only the letters column is copied back.
bool fillInitials(QStringList &values, int initialsIndex, int sourceIndex, QString &error)
{
    std::vector<std::optional<QString>> nullable(values.cbegin(), values.cend());
    if (!fillInitials(nullable, initialsIndex, sourceIndex, error))
        return false;
    if (initialsIndex >= 0)
        values[initialsIndex] = *nullable[std::size_t(initialsIndex)];
    return true;
}

bool prepareInsert(PreparedStatement &insert, const Schema::Table &table, QString &error)
{
    QString placeholders;
    // There is one placeholder per schema column, so a three-column table gives VALUES(?,?,?) with
    // its column names in schema order.
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return insert.prepare(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                              .arg(table.tableName(), table.columnNames().join(QLatin1Char(',')),
                                   placeholders),
                          error);
}

// A Jet 4.0 file read whole, for the data tool.
struct JetSource {
    // Keeps the file's bytes beside the Jet::File opened over them, so that both live exactly as
    // long as the source.
    QByteArray bytes;
    std::unique_ptr<Jet::File> file;
};

// Gives the description alone, or "description (detail)" when the fault carries a detail.
QString jetFault(const Jet::Error &fault)
{
    return fault.detail.isEmpty() ? fault.description()
                                  : QStringLiteral("%1 (%2)").arg(fault.description(), fault.detail);
}

bool openJet(const QString &path, const QByteArray &password, JetSource &source, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // The whole file is read into memory before parsing, and the password is handed over as text.
    source.bytes = file.readAll();
    Jet::Error fault;
    source.file = Jet::File::open(source.bytes.constData(), source.bytes.size(),
                                  QString::fromUtf8(password), fault);
    if (!source.file) {
        error = QStringLiteral("%1: %2").arg(path, jetFault(fault));
        return false;
    }
    return true;
}

// Calls `row` with the values of the table's columns (by name, in the
// table's order) for each row of the Jet file's table of that name, in file
// order. Errors name the file and the table.
bool forEachJetRow(const JetSource &source, const QString &path, const Schema::Table &info,
                   const std::function<bool(std::vector<std::optional<QString>> &, QString &)> &row,
                   QString &error)
{
    const QString name = info.tableName();
    // The table is looked up by its schema name; a missing table stops with a NoSuchTable message.
    const Jet::Table *table = source.file->table(name);
    if (!table) {
        error = QStringLiteral("%1: %2").arg(
            path, Jet::Error{Jet::Fault::NoSuchTable, name}.description());
        return false;
    }
    std::vector<int> columns;
    // Each schema column is mapped to its index in the Jet table, and the first one missing stops
    // the walk before any row is read.
    for (const QString &column : info.columnNames()) {
        columns.push_back(table->columnIndex(column));
        if (columns.back() < 0) {
            error = QStringLiteral("%1: table %2: %3")
                        .arg(path, name,
                             Jet::Error{Jet::Fault::NoSuchColumn, column}.description());
            return false;
        }
    }
    // One buffer is reused for every row, and the callback may write into it, as fillInitials does
    // for the letters.
    std::vector<std::optional<QString>> values(columns.size());
    Jet::Value value;
    Jet::Error fault;
    QString rowError;
    // Counts rows from 1, for the "row N" prefix on a callback's error.
    long number = 0;
    const bool read = source.file->forEachRow(
        *table,
        [&](const Jet::Row &r) {
            ++number;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // A value that cannot be read ends the walk with that value's fault.
                if (!r.value(columns[c], value, fault)) {
                    rowError = jetFault(fault);
                    return false;
                }
                values[c] = JetStore::textOf(value);
            }
            // A refusal from the callback ends the walk, with its message prefixed by the row's
            // number.
            if (!row(values, rowError)) {
                rowError = QStringLiteral("row %1: %2").arg(number).arg(rowError);
                return false;
            }
            return true;
        },
        fault);
    if (!read)
        rowError = jetFault(fault);
    // Any row error, from reading or from the callback, fails the table with the file and table
    // named.
    if (!rowError.isEmpty()) {
        error = QStringLiteral("%1: table %2: %3").arg(path, name, rowError);
        return false;
    }
    return true;
}

// Reads one CSV source record by record and inserts each as it comes, with
// one prepared statement, so that memory does not grow with the file.
bool importTable(Connection &db, const Schema::Table &table, const QString &csvPath, QString &error)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read: %2").arg(csvPath, file.errorString());
        return false;
    }
    CsvReader reader(file);
    CsvRecord header;
    if (!reader.next(header)) {
        const QString what =
            reader.error().isEmpty() ? QStringLiteral("line 1: no header") : reader.error();
        error = QStringLiteral("%1: %2").arg(csvPath, what);
        return false;
    }

    // Map each table column to its CSV column; the header must name every
    // column of the table, in any order, and nothing else.
    const QStringList columns = table.columnNames();
    std::vector<int> source;
    for (const QString &column : columns) {
        int found = -1;
        // Header names match after trimming and without regard to case; when a name appears twice,
        // the last one wins.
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
    // Every schema column has been found by this point, so a count mismatch means extra header
    // fields. For example, a header a,b,c for columns a,b fails with 3 columns, 2 expected.
    if (header.fields.size() != columns.size()) {
        error = QStringLiteral("%1: line 1: the header has %2 columns, %3 expected (%4)")
                    .arg(csvPath)
                    .arg(header.fields.size())
                    .arg(columns.size())
                    .arg(columns.join(QLatin1Char(',')));
        return false;
    }

    int initialsIndex = -1;
    int sourceIndex = -1;
    initialsOf(table, initialsIndex, sourceIndex);
    // One statement is prepared per table and run for each record.
    PreparedStatement insert(db.handle());
    if (!prepareInsert(insert, table, error)) {
        error = QStringLiteral("%1: %2").arg(csvPath, error);
        return false;
    }
    CsvRecord record;
    QStringList values;
    while (reader.next(record)) {
        // Every record must have exactly as many fields as the header.
        if (record.fields.size() != header.fields.size()) {
            error = QStringLiteral("%1: %2").arg(
                csvPath, Csv::fieldCountError(record, header.fields.size()));
            return false;
        }
        values.clear();
        // The fields are reordered from CSV order into the table's column order through source.
        for (const int i : source)
            values << record.fields[i];
        QString insertError;
        if (!fillInitials(values, initialsIndex, sourceIndex, insertError)
            || !insert.run(values, insertError)) {
            // A failed fill or insert names the CSV line of the record that caused it.
            error = QStringLiteral("%1: line %2: %3")
                        .arg(csvPath)
                        .arg(record.line)
                        .arg(insertError);
            return false;
        }
    }
    // next() returns false both at the end and on a fault; only the reader's error tells them
    // apart.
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
    // std::filesystem::rename replaces an existing target, and the paths are built from UTF-16, so
    // names outside ASCII pass intact.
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
    // The "-journal" file is SQLite's rollback journal beside the database; removing both lets the
    // next attempt start with no leftovers.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
}

// Fills the tables of a new database, in one transaction.
using Filler = std::function<bool(Connection &db, QString &error)>;

bool buildInto(const QString &temporary, const QString &outPath, const Filler &fill,
               const QByteArray &password, QString &error)
{
    // The parent folder is checked first, because the temporary file is created beside outPath.
    const QFileInfo out(outPath);
    if (!out.absoluteDir().exists()) {
        error = QStringLiteral("%1: cannot be written: the folder does not exist").arg(outPath);
        return false;
    }
    // Creates the schema in the temporary file under the given password.
    auto db = SqliteSchema::createDatabase(temporary, password, error);
    if (!db) {
        error = QStringLiteral("%1: cannot be written: %2").arg(outPath, error);
        return false;
    }
    // All inserts go into one transaction. A failed fill returns without COMMIT, and buildFile
    // then removes the temporary file.
    if (sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(outPath, db->lastError());
        return false;
    }
    if (!fill(*db, error))
        return false;
    // ANALYZE runs after the commit, so the finished file carries the query planner's statistics
    // for its tables.
    if (sqlite3_exec(db->handle(), "COMMIT; ANALYZE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(outPath, db->lastError());
        return false;
    }
    return true;
}

std::shared_ptr<Connection> openExisting(const QString &path, const QByteArray &password,
                                         QString &error)
{
    // The file's existence is tested first, so a missing path is reported as "no such file".
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1: no such file").arg(path);
        return nullptr;
    }
    // The password is turned by CipherKey::rawKeyHex into a raw key in hex before the file is
    // opened.
    auto db = Connection::open(path, CipherKey::rawKeyHex(password), error);
    if (!db)
        error = QStringLiteral("%1: %2").arg(path, error);
    return db;
}

// Builds `outPath` under a temporary name and puts it in place when it is
// whole; a fault leaves the earlier file as it was.
bool buildFile(const QString &outPath, const Filler &fill, const QByteArray &password,
               QString &error)
{
    // For example, out/info.mvd is built as out/info.mvd.building.
    const QString temporary = outPath + QStringLiteral(".building");
    bool ok = false;
    try {
        // Anything left under the temporary name by an earlier run is removed before starting.
        removeBuilding(temporary);
        // The connection is closed when buildInto returns, before the file
        // is moved or removed.
        ok = buildInto(temporary, outPath, fill, password, error)
             && replaceFile(temporary, outPath, error);
    } catch (const std::bad_alloc &) {
        // Only bad_alloc is caught here, so that the temporary file is still removed; any other
        // exception passes on to the caller.
        error = QStringLiteral("%1: out of memory while building").arg(outPath);
        ok = false;
    }
    if (!ok)
        removeBuilding(temporary);
    return ok;
}

// The Jet file's three tables, as in the file, with empty search letters
// filled.
bool importJet(Connection &db, const JetSource &source, const QString &path, QString &error)
{
    // Each table gets its own prepared insert, and its rows go in file order.
    for (const Schema::Table &table : tables()) {
        int initialsIndex = -1;
        int sourceIndex = -1;
        initialsOf(table, initialsIndex, sourceIndex);
        PreparedStatement insert(db.handle());
        if (!prepareInsert(insert, table, error)) {
            error = QStringLiteral("%1: %2").arg(path, error);
            return false;
        }
        const bool copied = forEachJetRow(
            source, path, table,
            [&](std::vector<std::optional<QString>> &values, QString &rowError) {
                // The letters are filled before the insert, and a failure in either stops the copy
                // with that row's error.
                return fillInitials(values, initialsIndex, sourceIndex, rowError)
                    && insert.run(values, rowError);
            },
            error);
        if (!copied)
            return false;
    }
    return true;
}

// Writes each table as `folder`/<table>.csv, a record at a time as
// `rows` gives them (it calls `write` for each row, and returns false with
// `error` set when the table cannot be read). Each file is written under a
// temporary name and put in place at the end, so that neither memory nor a
// fault depends on a table's size.
using RowWriter = std::function<void(const QStringList &fields)>;
using TableRows =
    std::function<bool(const Schema::Table &table, const RowWriter &write, QString &error)>;

bool writeCsvFiles(const QString &folder, const TableRows &rows, QString &error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1: cannot be created").arg(folder);
        return false;
    }
    for (const Schema::Table &table : tables()) {
        // Each file is named after its table in lower case, plus ".csv".
        const QString csv =
            QDir(folder).filePath(table.tableName().toLower() + QStringLiteral(".csv"));
        QSaveFile out(csv);
        if (!out.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("%1: cannot be written: %2").arg(csv, out.errorString());
            return false;
        }
        // The result of each write is not checked here. QSaveFile remembers a failed write, and
        // commit then fails, leaving any earlier CSV as it was.
        out.write(Csv::formatRecord(table.columnNames()));
        const RowWriter write = [&out](const QStringList &fields) {
            out.write(Csv::formatRecord(fields));
        };
        // On a read fault the function returns without commit, so the half-written temporary file
        // is discarded and the old CSV stays.
        if (!rows(table, write, error))
            return false;
        if (!out.commit()) {
            error = QStringLiteral("%1: cannot be written: %2").arg(csv, out.errorString());
            return false;
        }
    }
    return true;
}

bool dumpJet(const QString &path, const QString &folder, const QByteArray &password,
             QString &error)
{
    JetSource source;
    if (!openJet(path, password, source, error))
        return false;
    // One field list is reused for every row; a null value is written as an empty field, so null
    // and empty text look alike in the CSV.
    QStringList fields;
    const TableRows rows = [&](const Schema::Table &table, const RowWriter &write, QString &fault) {
        return forEachJetRow(
            source, path, table,
            [&](std::vector<std::optional<QString>> &values, QString &) {
                fields.clear();
                for (const auto &value : values)
                    fields << value.value_or(QString());
                write(fields);
                return true;
            },
            fault);
    };
    return writeCsvFiles(folder, rows, error);
}

bool checkJet(const QString &path, const QByteArray &password, QString &report)
{
    JetSource source;
    QString error;
    if (!openJet(path, password, source, error)) {
        report = error + QLatin1Char('\n');
        return false;
    }
    // The report starts with the format line. Each table then adds either its row count or its
    // error, and the check goes on past tables that fail.
    report = QStringLiteral("format: Jet 4.0\n");
    bool ok = true;
    for (const Schema::Table &table : tables()) {
        long rows = 0;
        const bool read = forEachJetRow(
            source, path, table,
            [&](std::vector<std::optional<QString>> &, QString &) {
                ++rows;
                return true;
            },
            error);
        if (!read) {
            report += error + QLatin1Char('\n');
            ok = false;
            continue;
        }
        // For example, "T: 12 rows (a, b, c)".
        report += QStringLiteral("%1: %2 rows (%3)\n")
                      .arg(table.tableName())
                      .arg(rows)
                      .arg(table.columnNames().join(QStringLiteral(", ")));
    }
    return ok;
}

} // namespace

bool build(const QString &chatCsv, const QString &examCsv, const QString &mapCsv,
           const QString &outPath, const QByteArray &password, QString &error)
{
    // The sources line up by index with tables(). An empty path skips its table, which is then
    // left with no rows.
    const QString sources[] = {chatCsv, examCsv, mapCsv};
    const Filler fromCsv = [&](Connection &db, QString &fault) {
        for (std::size_t i = 0; i < tables().size(); ++i) {
            if (!sources[i].isEmpty() && !importTable(db, tables()[i], sources[i], fault))
                return false;
        }
        return true;
    };
    return buildFile(outPath, fromCsv, password, error);
}

bool buildFromJet(const QString &jetPath, const QString &outPath, const QByteArray &password,
                  QString &error)
{
    JetSource source;
    // The Jet file is opened before building, so a source that cannot be read never touches the
    // output or creates a temporary file.
    if (!openJet(jetPath, password, source, error))
        return false;
    const Filler fromJet = [&](Connection &db, QString &fault) {
        return importJet(db, source, jetPath, fault);
    };
    return buildFile(outPath, fromJet, password, error);
}

bool dump(const QString &databasePath, const QString &folder, const QByteArray &password,
          QString &error)
{
    // A Jet file is dumped straight from its own tables; anything else is opened as SQLCipher.
    if (Jet::isJetFile(databasePath))
        return dumpJet(databasePath, folder, password, error);
    auto db = openExisting(databasePath, password, error);
    if (!db)
        return false;
    QStringList fields;
    const TableRows rows = [&](const Schema::Table &table, const RowWriter &write, QString &fault) {
        const QString name = table.tableName();
        PreparedStatement select(db->handle());
        // Rows come out in rowid order, with the columns in schema order to match the CSV header.
        if (!select.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                .arg(table.columnNames().join(QLatin1Char(',')), name),
                            {}, fault)) {
            fault = QStringLiteral("%1: %2: %3").arg(databasePath, name, fault);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select.handle())) == SQLITE_ROW) {
            fields.clear();
            for (int c = 0; c < int(table.columns.size()); ++c) {
                // With its length: a value is never cut at a NUL byte.
                const auto *text =
                    reinterpret_cast<const char *>(sqlite3_column_text(select.handle(), c));
                // For a NULL column, sqlite3_column_text gives null and the byte count is 0, which
                // gives an empty field.
                fields << QString::fromUtf8(text, sqlite3_column_bytes(select.handle(), c));
            }
            write(fields);
        }
        // The loop stops at the first result other than SQLITE_ROW; only SQLITE_DONE means the
        // table was read to the end.
        if (rc != SQLITE_DONE) {
            fault = QStringLiteral("%1: %2: %3").arg(databasePath, name, db->lastError());
            return false;
        }
        return true;
    };
    return writeCsvFiles(folder, rows, error);
}

bool check(const QString &databasePath, const QByteArray &password, QString &report)
{
    if (Jet::isJetFile(databasePath))
        return checkJet(databasePath, password, report);
    // The versions line ends the report whether or not the file opens.
    const QString versions =
        QStringLiteral("read with %1\n").arg(Connection::libraryVersions());
    QString error;
    auto db = openExisting(databasePath, password, error);
    if (!db) {
        report = error + QLatin1Char('\n') + versions;
        return false;
    }
    // Format::Three marks a file in the older SQLCipher 3 layout, which is read in compatibility
    // mode.
    report = db->format() == Connection::Format::Three
                 ? QStringLiteral("format: SQLCipher 3 (read in compatibility mode)\n")
                 : QStringLiteral("format: SQLCipher 4\n");
    bool ok = true;
    for (const Schema::Table &table : tables()) {
        const QString name = table.tableName();
        PreparedStatement count(db->handle());
        // Naming every column makes the prepare fail when any column is missing, so one query
        // tests the table and its columns together. Without GROUP BY it gives one row even for an
        // empty table, so an empty table reports 0 rows rather than failing.
        if (!count.prepare(QStringLiteral("SELECT count(*), %1 FROM %2 LIMIT 1")
                               .arg(table.columnNames().join(QLatin1Char(',')), name),
                           {}, error)
            || sqlite3_step(count.handle()) != SQLITE_ROW) {
            // A failed step leaves error empty, so the connection's last error is used instead.
            if (error.isEmpty())
                error = db->lastError();
            report += QStringLiteral("%1: %2: %3\n").arg(databasePath, name, error);
            // Cleared so that the next table's message does not start from this one.
            error.clear();
            ok = false;
            continue;
        }
        report += QStringLiteral("%1: %2 rows (%3)\n")
                      .arg(name)
                      .arg(sqlite3_column_int64(count.handle(), 0))
                      .arg(table.columnNames().join(QStringLiteral(", ")));
    }
    report += versions;
    return ok;
}

} // namespace DataTool
