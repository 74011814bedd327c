#include "DataTool.h"

#include "Connection.h"
#include "Csv.h"
#include "DatabaseKey.h"
#include "Pinyin.h"
#include "Statement.h"
#include "core/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace DataTool {

namespace {

const char kSchema[] = R"sql(
CREATE TABLE MapEmendation(MapName TEXT COLLATE PINYIN, Emendation TEXT);
CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT, chatpy TEXT COLLATE NOCASE);
CREATE INDEX chat_by_info ON chat(chatinfo, chatcode, chatpy);
CREATE INDEX chat_by_py ON chat(chatpy, chatinfo, chatcode);
CREATE TABLE exam(ExamQuestion TEXT COLLATE PINYIN, ExamAnswer TEXT, exampy TEXT COLLATE NOCASE);
CREATE INDEX exam_by_question ON exam(ExamQuestion, ExamAnswer, exampy);
CREATE INDEX exam_by_py ON exam(exampy, ExamQuestion, ExamAnswer);
)sql";

// Which column of a table holds the search letters, and which the text they
// are made from; empty for a table without them.
struct InitialsColumn {
    QString initials;
    QString source;
};

InitialsColumn initialsColumnOf(const QString &table)
{
    if (table == QLatin1String("chat"))
        return {QStringLiteral("chatpy"), QStringLiteral("chatinfo")};
    if (table == QLatin1String("exam"))
        return {QStringLiteral("exampy"), QStringLiteral("ExamQuestion")};
    return {};
}

bool importTable(Connection &db, const TableInfo &table, const QString &csvPath,
                 const PinyinInitials &pinyin, QString &error)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read").arg(csvPath);
        return false;
    }
    CsvTable csv;
    QString csvError;
    if (!Csv::parse(file.readAll(), csv, csvError)) {
        error = QStringLiteral("%1: %2").arg(csvPath, csvError);
        return false;
    }

    // Map each table column to its CSV column; the header must name every
    // column of the table, in any order, and nothing else.
    std::vector<int> source;
    for (const QString &column : table.columns) {
        int found = -1;
        for (int i = 0; i < csv.header.size(); ++i) {
            if (csv.header[i].trimmed().compare(column, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found < 0) {
            error = QStringLiteral("%1: line 1: the header has no column %2").arg(csvPath, column);
            return false;
        }
        source.push_back(found);
    }
    if (csv.header.size() != table.columns.size()) {
        error = QStringLiteral("%1: line 1: the header has %2 columns, %3 expected (%4)")
                    .arg(csvPath)
                    .arg(csv.header.size())
                    .arg(table.columns.size())
                    .arg(table.columns.join(QLatin1Char(',')));
        return false;
    }

    const InitialsColumn initials = initialsColumnOf(QString::fromLatin1(table.name));
    const int initialsIndex = int(table.columns.indexOf(initials.initials));
    const int sourceIndex = int(table.columns.indexOf(initials.source));

    QString placeholders;
    for (int i = 0; i < table.columns.size(); ++i)
        placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    const QString sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                            .arg(QString::fromLatin1(table.name),
                                 table.columns.join(QLatin1Char(',')), placeholders);
    for (const CsvRecord &record : csv.records) {
        QStringList values;
        for (const int i : source)
            values << record.fields[i];
        if (initialsIndex >= 0 && values[initialsIndex].trimmed().isEmpty())
            values[initialsIndex] = pinyin.of(values[sourceIndex]);
        QString insertError;
        if (!db.execute(sql, values, insertError)) {
            error = QStringLiteral("%1: line %2: %3").arg(csvPath).arg(record.line).arg(insertError);
            return false;
        }
    }
    return true;
}

std::shared_ptr<Connection> openExisting(const QString &path, const QByteArray &password,
                                         QString &error)
{
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1: no such file").arg(path);
        return nullptr;
    }
    return Connection::open(path, DatabaseKey::rawKeyHex(password), error);
}

} // namespace

const std::vector<TableInfo> &tables()
{
    static const std::vector<TableInfo> list = {
        {"chat", {QStringLiteral("chatinfo"), QStringLiteral("chatcode"), QStringLiteral("chatpy")}},
        {"exam",
         {QStringLiteral("ExamQuestion"), QStringLiteral("ExamAnswer"), QStringLiteral("exampy")}},
        {"MapEmendation", {QStringLiteral("MapName"), QStringLiteral("Emendation")}},
    };
    return list;
}

std::shared_ptr<Connection> createDatabase(const QString &path, const QByteArray &password,
                                           QString &error)
{
    if (QFileInfo::exists(path)) {
        error = QStringLiteral("%1: already exists").arg(path);
        return nullptr;
    }
    auto db = Connection::open(path, DatabaseKey::rawKeyHex(password), error, true);
    if (!db)
        return nullptr;
    if (sqlite3_exec(db->handle(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = db->lastError();
        return nullptr;
    }
    return db;
}

bool build(const QString &chatCsv, const QString &examCsv, const QString &mapCsv,
           const QString &outPath, const QByteArray &password, QString &error)
{
    PinyinInitials pinyin;
    if (!pinyin.isValid()) {
        error = QStringLiteral("ICU has no Han-Latin transliteration");
        return false;
    }
    const QString temporary = outPath + QStringLiteral(".building");
    QFile::remove(temporary);
    bool ok = false;
    {
        auto db = createDatabase(temporary, password, error);
        if (db) {
            ok = sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            const QString sources[] = {chatCsv, examCsv, mapCsv};
            for (std::size_t i = 0; ok && i < tables().size(); ++i) {
                if (!sources[i].isEmpty())
                    ok = importTable(*db, tables()[i], sources[i], pinyin, error);
            }
            if (ok && sqlite3_exec(db->handle(), "COMMIT; ANALYZE;", nullptr, nullptr, nullptr)
                    != SQLITE_OK) {
                error = db->lastError();
                ok = false;
            }
        }
    }
    if (ok) {
        QFile::remove(outPath);
        ok = QFile::rename(temporary, outPath);
        if (!ok)
            error = QStringLiteral("%1: cannot be written").arg(outPath);
    }
    if (!ok)
        QFile::remove(temporary);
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
        if (!select.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                .arg(table.columns.join(QLatin1Char(',')), name),
                            {}, error))
            return false;
        QByteArray out = Csv::formatRecord(table.columns);
        int rc;
        while ((rc = sqlite3_step(select.handle())) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < table.columns.size(); ++c)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(select.handle(), c)));
            out += Csv::formatRecord(fields);
        }
        if (rc != SQLITE_DONE) {
            error = db->lastError();
            return false;
        }
        const QString path = QDir(folder).filePath(name.toLower() + QStringLiteral(".csv"));
        if (!writeWholeFile(path, out)) {
            error = QStringLiteral("%1: cannot be written").arg(path);
            return false;
        }
    }
    return true;
}

bool check(const QString &databasePath, const QByteArray &password, QString &report)
{
    QString error;
    auto db = openExisting(databasePath, password, error);
    if (!db) {
        report = error;
        return false;
    }
    bool ok = true;
    for (const TableInfo &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        PreparedStatement count(db->handle());
        if (!count.prepare(QStringLiteral("SELECT count(*), %1 FROM %2 LIMIT 1")
                               .arg(table.columns.join(QLatin1Char(',')), name),
                           {}, error)
            || sqlite3_step(count.handle()) != SQLITE_ROW) {
            if (error.isEmpty())
                error = db->lastError();
            report += QStringLiteral("%1: %2\n").arg(name, error);
            error.clear();
            ok = false;
            continue;
        }
        report += QStringLiteral("%1: %2 rows (%3)\n")
                      .arg(name)
                      .arg(sqlite3_column_int64(count.handle(), 0))
                      .arg(table.columns.join(QStringLiteral(", ")));
    }
    return ok;
}

} // namespace DataTool
