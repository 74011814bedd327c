#include "store/Schema.h"

#include "store/Connection.h"
#include "store/DatabaseKey.h"

#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace Schema {

namespace {

// Names and questions sort and compare in the program's text order; the
// search letters compare without regard to case. The indexes cover the
// sorted scans and the prefix searches.
const char kSchema[] = R"sql(
CREATE TABLE MapEmendation(MapName TEXT COLLATE PINYIN, Emendation TEXT);
CREATE TABLE chat(chatinfo TEXT COLLATE PINYIN, chatcode TEXT, chatpy TEXT COLLATE NOCASE);
CREATE INDEX chat_by_info ON chat(chatinfo, chatcode, chatpy);
CREATE INDEX chat_by_py ON chat(chatpy, chatinfo, chatcode);
CREATE TABLE exam(ExamQuestion TEXT COLLATE PINYIN, ExamAnswer TEXT, exampy TEXT COLLATE NOCASE);
CREATE INDEX exam_by_question ON exam(ExamQuestion, ExamAnswer, exampy);
CREATE INDEX exam_by_py ON exam(exampy, ExamQuestion, ExamAnswer);
)sql";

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

} // namespace Schema
