/*
 * Builds the small databases the tests open, in three forms: the program's encrypted SQLite store
 * made with its own schema, a store whose tables are created here by hand without the program's
 * collations, and a Jet file written through JetWriter. Both SQLite paths fill the chat, exam and
 * MapEmendation tables through insert() inside one BEGIN/COMMIT. The Jet path goes
 * jetFixtureTables, then addJetRows and jetValue for each cell, then JetWriter::write.
 * replaceFixtureDatabase writes a store in a staging folder and renames it into place;
 * fileHeldOpen asks the system whether a file still has an open handle.
 */
#include "Fixtures.h"

#include "store/sqlite/Connection.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/CipherKey.h"
#include "store/sqlite/SqliteSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Prepares one statement per row, with a placeholder for each value the row holds: a three-value
// row gives "INSERT INTO chat VALUES(?,?,?)". A row whose length differs from the table's column
// count fails to prepare and makes the whole insert return false. The table name is pasted into
// the SQL text, so callers pass only fixed names.
bool insert(Connection &db, const char *table, const std::vector<FixtureRow> &rows)
{
    for (const FixtureRow &row : rows) {
        QString placeholders;
        for (std::size_t i = 0; i < row.size(); ++i)
            placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql =
            QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(QLatin1String(table), placeholders).toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // A missing value is left unbound, and SQLite stores an unbound parameter as NULL.
            if (row[i]) {
                const QByteArray value = row[i]->toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, because `value` is destroyed at the
                // end of this block, before sqlite3_step runs.
                sqlite3_bind_text(statement, int(i) + 1, value.constData(), int(value.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(statement);
        // The statement is finalized before the result is checked, so it is freed on a failed step
        // too.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

using JetWriter::ColumnType;

// A fixture text as a value of a column of `type`; a number type takes the
// number the text holds.
bool jetValue(const std::optional<QString> &text, ColumnType type, JetWriter::Value &value)
{
    // A null text yields an empty value and true. A text that does not parse, such as "abc" in a
    // Long column, sets ok to false. Currency is kept as a count of ten-thousandths: "1.5" becomes
    // 15000.
    bool ok = true;
    if (!text)
        value = {};
    else if (type == ColumnType::Text || type == ColumnType::Memo)
        value = *text;
    else if (type == ColumnType::Byte || type == ColumnType::Integer || type == ColumnType::Long)
        value = text->toLongLong(&ok);
    else if (type == ColumnType::Currency)
        value = qint64(std::llround(text->toDouble(&ok) * 10000));
    else if (type == ColumnType::Single || type == ColumnType::Double)
        value = text->toDouble(&ok);
    else
        ok = false;
    // Any column type not named above returns false.
    return ok;
}

bool addJetRows(JetWriter::Table &table, const std::vector<FixtureRow> &rows, bool deletedRows)
{
    for (const FixtureRow &row : rows) {
        // With deletedRows, the deleted copy is added just before its live row, so each fixture
        // row gives two Jet rows; without it, only the live row is added.
        for (const bool deleted : {true, false}) {
            if (deleted && !deletedRows)
                continue;
            JetWriter::Row out{{}, deleted};
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                // Columns past the end of a short fixture row are null, and values beyond the
                // table's columns are ignored.
                std::optional<QString> text = i < row.size() ? row[i] : std::nullopt;
                const ColumnType type = table.columns[i].type;
                // A null value stays null even in the deleted copy; a number column gets "9999",
                // which jetValue then parses.
                if (deleted && text)
                    text = type == ColumnType::Text || type == ColumnType::Memo
                        ? QStringLiteral("已删除") + *text : QStringLiteral("9999");
                out.values.emplace_back();
                if (!jetValue(text, type, out.values.back())) {
                    qWarning("Jet fixture: %s: not a number: %s", qPrintable(table.name),
                             qPrintable(text.value_or(QString())));
                    return false;
                }
            }
            table.rows.push_back(std::move(out));
        }
    }
    return true;
}

} // namespace

bool jetFixtureTables(const FixtureData &data, const JetFixtureOptions &options,
                      std::vector<JetWriter::Table> &tables)
{
    auto text = [](const char *name, ColumnType type = ColumnType::Text) {
        return JetWriter::Column{QString::fromLatin1(name), type, 255};
    };
    // The order of the tables matters: addJetRows below fills them by index, 0 chat, 1 exam, 2
    // MapEmendation.
    tables = {
        {QStringLiteral("chat"), {text("chatinfo"), text("chatcode"), text("chatpy")}, {}},
        {QStringLiteral("exam"),
         {text("ExamQuestion", ColumnType::Memo), text("ExamAnswer", options.answerType), text("exampy")},
         {}},
        {QStringLiteral("MapEmendation"), {text("MapName"), text("Emendation", options.emendationType)}, {}},
    };
    // The first table that fails stops the rest, and its warning names it.
    return addJetRows(tables[0], data.chat, options.deletedRows)
        && addJetRows(tables[1], data.exam, options.deletedRows)
        && addJetRows(tables[2], data.mapEmendation, options.deletedRows);
}

JetWriter::Options jetFixtureWriterOptions(const JetFixtureOptions &options)
{
    JetWriter::Options jet;
    // Only an unset password falls back to the program's; an empty string is kept as is.
    jet.password = options.password.value_or(QString::fromUtf8(DatabaseKey::password()));
    jet.compressText = options.compressText;
    jet.memoLayout = options.memoLayout;
    return jet;
}

bool writeJetFixtureFile(const QString &path, const FixtureData &data, const JetFixtureOptions &options)
{
    std::vector<JetWriter::Table> tables;
    QString error;
    if (!jetFixtureTables(data, options, tables))
        return false;
    if (!JetWriter::write(path, tables, jetFixtureWriterOptions(options), &error)) {
        qWarning("Jet fixture: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool writeJetFixtureDatabase(const QString &folder, const FixtureData &data,
                             const JetFixtureOptions &options)
{
    return writeJetFixtureFile(folder + QStringLiteral("/info.mvd"), data, options);
}

bool writeFixtureDatabase(const QString &folder, const FixtureData &data)
{
    QString error;
    // The store gets the program's own schema and key, so the program reads it as one of its own.
    auto db = SqliteSchema::createDatabase(folder + QStringLiteral("/info.mvd"),
                                           DatabaseKey::password(), error);
    if (!db) {
        qWarning("fixture database: %s", qPrintable(error));
        return false;
    }
    // One transaction: a file written row by row would be synced row by row.
    return sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && insert(*db, "chat", data.chat) && insert(*db, "exam", data.exam)
        && insert(*db, "MapEmendation", data.mapEmendation)
        && sqlite3_exec(db->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool writeHandMadeDatabase(const QString &folder, const FixtureData &data, HandMadeTables tables)
{
    const QString path = folder + QStringLiteral("/info.mvd");
    // The old file is removed so that the open below starts from an empty database rather than
    // adding to old tables.
    QFile::remove(path);
    QString error;
    auto db = Connection::open(path, CipherKey::rawKeyHex(DatabaseKey::password()), error, true);
    if (!db) {
        qWarning("hand-made database: %s", qPrintable(error));
        return false;
    }
    QByteArray schema = "CREATE TABLE MapEmendation(MapName TEXT, Emendation TEXT);"
                        "CREATE TABLE chat(chatinfo TEXT, chatcode TEXT, chatpy TEXT);"
                        "CREATE TABLE exam(ExamQuestion TEXT, ExamAnswer TEXT, exampy TEXT);";
    // Each index covers all three columns, so a list can be read in index order with no sort step.
    if (tables == HandMadeTables::Indexed)
        schema += "CREATE INDEX chat_by_info ON chat(chatinfo, chatcode, chatpy);"
                  "CREATE INDEX exam_by_question ON exam(ExamQuestion, ExamAnswer, exampy);";
    const auto exec = [&](const char *sql) {
        return sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // If any step fails, the chain stops at it and the connection's last error is logged.
    const bool made = exec(schema.constData()) && exec("BEGIN") && insert(*db, "chat", data.chat)
        && insert(*db, "exam", data.exam) && insert(*db, "MapEmendation", data.mapEmendation)
        && exec("COMMIT");
    if (!made)
        qWarning("hand-made database: %s", qPrintable(db->lastError()));
    return made;
}

bool replaceFixtureDatabase(const QString &folder, const FixtureData &data)
{
    // Beside the folder, so that the rename stays on one file system.
    const QString staging = folder + QStringLiteral(".new");
    // The store is first written to a complete file, so that the target is replaced in a single
    // rename and is never seen half written.
    QDir().mkpath(staging);
    const bool written = writeFixtureDatabase(staging, data);
    const QString from = staging + QStringLiteral("/info.mvd");
    const QString to = folder + QStringLiteral("/info.mvd");
#ifdef Q_OS_WIN
    // Windows' rename() never replaces a file.
    const bool renamed = written
        && MoveFileExW(QDir::toNativeSeparators(from).toStdWString().c_str(),
                       QDir::toNativeSeparators(to).toStdWString().c_str(),
                       MOVEFILE_REPLACE_EXISTING);
#else
    const bool renamed = written
        && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    // The staging folder is removed whether the rename succeeded or not; a failed write leaves
    // `renamed` false.
    QDir(staging).removeRecursively();
    return renamed;
}

std::optional<bool> fileHeldOpen(const QString &path)
{
#ifdef Q_OS_WIN
    // Opening with no sharing fails with a sharing violation while any other handle to the file is
    // open. Success means that no handle is open, and the handle is closed at once.
    const HANDLE handle = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                      0 /* no sharing */, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION)
        return true;
    // Any other error, such as a missing file, tells neither way.
    return std::nullopt;
#else
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // canonicalFilePath is empty for a file that does not exist, which gives no answer.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!descriptors.exists() || target.isEmpty())
        return std::nullopt;
    const QFileInfoList entries =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Each entry in /proc/self/fd is a link to what this process has open. Only this process's
    // descriptors are seen.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QFileInfo &entry) { return entry.symLinkTarget() == target; });
#endif
}
