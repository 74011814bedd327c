#include "store/sqlite/Connection.h"

#include "store/sqlite/PreparedStatement.h"
#include "store/sqlite/SqliteCollation.h"

#include <QFileInfo>
#include <QUrl>

#include <mutex>
#include <utility>

#include <sqlcipher/sqlite3.h>

namespace {

// The page size of every file the data tool writes; the files do not record
// it, so every reader sets it the same way. SQLCipher 3's settings must come
// first: they put back that version's page size.
constexpr char kFourSettings[] = "PRAGMA cipher_page_size = 8192;";
constexpr char kThreeSettings[] = "PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = 8192;";

// Checks of every b-tree cell as it is read, and no statement that writes.
constexpr char kReadSettings[] = "PRAGMA cell_size_check = ON; PRAGMA query_only = ON;";

// Reads page 1 and the schema: a wrong key or format fails here.
constexpr char kFirstRead[] = "SELECT count(*) FROM sqlite_schema;";

// Bounds far above what a real info.mvd needs (three tables of a few
// columns, texts of at most a few thousand characters, statements of one
// line), well below what would hurt.
struct Limit {
    int id;
    int value;
};
constexpr Limit kLimits[] = {
    {SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024}, // one value: the data tool's longest record
    {SQLITE_LIMIT_SQL_LENGTH, 100000},       // one statement, the schema's included
    {SQLITE_LIMIT_COLUMN, 100},
    {SQLITE_LIMIT_EXPR_DEPTH, 100},
    {SQLITE_LIMIT_COMPOUND_SELECT, 10},
    {SQLITE_LIMIT_VDBE_OP, 100000},
    {SQLITE_LIMIT_FUNCTION_ARG, 8},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50000},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 10},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// What a connection for reading turns off: anything a schema could make
// run, and anything that could write or reach beyond the file.
bool harden(sqlite3 *db)
{
    const int off[] = {SQLITE_DBCONFIG_TRUSTED_SCHEMA,       SQLITE_DBCONFIG_ENABLE_TRIGGER,
                       SQLITE_DBCONFIG_ENABLE_VIEW,          SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION,
                       SQLITE_DBCONFIG_DQS_DDL,              SQLITE_DBCONFIG_DQS_DML,
                       SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, SQLITE_DBCONFIG_WRITABLE_SCHEMA};
    for (const int option : off) {
        if (sqlite3_db_config(db, option, 0, nullptr) != SQLITE_OK)
            return false;
    }
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK)
        return false;
    for (const Limit &limit : kLimits)
        sqlite3_limit(db, limit.id, limit.value);
    // SQLite's memory in the whole process; set once, never lowered below
    // what is held.
    static std::once_flag heapLimit;
    std::call_once(heapLimit, [] { sqlite3_hard_heap_limit64(Connection::kHeapLimit); });
    return true;
}

// The file as an SQLite URI that opens it read-only and unchanging: no
// lock, no journal or WAL file looked for or made beside it.
QByteArray immutableUri(const QString &path)
{
    // An empty authority, then the path: "/home/...", "/C:/..." (a drive
    // letter) or "//server/share/..." (a Windows share).
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray uri = "file://";
    if (!absolute.startsWith(QLatin1Char('/')))
        uri += '/';
    return uri + QUrl::toPercentEncoding(absolute, "/:") + "?immutable=1";
}

} // namespace

Connection::~Connection()
{
    sqlite3_close_v2(m_db);
    --s_open;
}

QString Connection::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

namespace {

// One attempt to open `path` for reading with the settings given (none
// and no key for a plain file). Sets `error` and `code` on failure.
sqlite3 *openForReading(const QString &path, const QByteArray &rawKeyHex, const char *settings,
                        QString &error, int &code)
{
    sqlite3 *db = nullptr;
    // A connection is only ever used by the thread that opened it.
    const int rc = sqlite3_open_v2(immutableUri(path).constData(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    auto fail = [&](const QString &why) {
        error = why;
        code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (!db)
        return fail(QStringLiteral("out of memory"));
    if (rc != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    if (!harden(db))
        return fail(QStringLiteral("the connection cannot be made safe: ")
                    + QString::fromUtf8(sqlite3_errmsg(db)));
    if (!rawKeyHex.isEmpty()) {
        const QByteArray key = "x'" + rawKeyHex + "'";
        if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK
            || sqlite3_exec(db, settings, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    if (sqlite3_exec(db, kReadSettings, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    if (!SqliteCollation::registerOn(db))
        return fail(QStringLiteral("no Chinese collation available"));
    if (sqlite3_exec(db, kFirstRead, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    return db;
}

} // namespace

std::shared_ptr<Connection> Connection::open(const QString &path, const QByteArray &rawKeyHex,
                                             QString &error, bool create)
{
    if (rawKeyHex.size() != 64) {
        error = QStringLiteral("no key for the database");
        return nullptr;
    }
    if (!create) {
        // The 4 format first, then the 3 format; but a file last read in the
        // 3 format is tried in it first, so that each query on it costs one
        // attempt, not two. Either way both are tried.
        static QString lastReadInThree;
        Format order[] = {Format::Four, Format::Three};
        if (path == lastReadInThree)
            std::swap(order[0], order[1]);
        for (const Format format : order) {
            int code = SQLITE_OK;
            sqlite3 *db = openForReading(
                path, rawKeyHex, format == Format::Four ? kFourSettings : kThreeSettings, error, code);
            if (db) {
                lastReadInThree = format == Format::Three ? path : QString();
                return std::shared_ptr<Connection>(new Connection(db, format));
            }
            // Only a first page that does not decrypt may be of the other format.
            if (code != SQLITE_NOTADB)
                return nullptr;
        }
        return nullptr;
    }

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    std::shared_ptr<Connection> connection(new Connection(db, Format::Four));
    if (rc != SQLITE_OK) {
        error = db ? connection->lastError() : QStringLiteral("out of memory");
        return nullptr;
    }
    const QByteArray key = "x'" + rawKeyHex + "'";
    if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK
        || sqlite3_exec(db, kFourSettings, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = connection->lastError();
        return nullptr;
    }
    if (!SqliteCollation::registerOn(db)) {
        error = QStringLiteral("no Chinese collation available");
        return nullptr;
    }
    return connection;
}

std::shared_ptr<Connection> Connection::openPlain(const QString &path, QString &error)
{
    int code = SQLITE_OK;
    if (sqlite3 *db = openForReading(path, QByteArray(), nullptr, error, code))
        return std::shared_ptr<Connection>(new Connection(db, Format::Plain));
    return nullptr;
}

bool Connection::execute(const QString &sql, const QStringList &parameters, QString &error)
{
    PreparedStatement statement(m_db);
    if (!statement.prepare(sql, parameters, error))
        return false;
    for (;;) {
        const int rc = sqlite3_step(statement.handle());
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            error = lastError();
            return false;
        }
    }
}

QString Connection::libraryVersions()
{
    QString cipher = QStringLiteral("unknown");
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            cipher = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return QStringLiteral("SQLite %1, SQLCipher %2")
        .arg(QString::fromUtf8(sqlite3_libversion()), cipher);
}
