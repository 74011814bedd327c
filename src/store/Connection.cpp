/*
 * Opens one SQLCipher database file and wraps its handle: open checks the key length, opens the
 * file, applies the raw key and page size, then registers the collation, returning nothing with an
 * error text at the first step that fails. The wrapper is built right after the open call, before
 * its result is checked, so on each later failure its destructor closes the handle and lowers the
 * process-wide open count. execute runs one statement to its end and discards any rows.
 */
#include "Connection.h"

#include "Collation.h"
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

namespace {

// The page size of every file the data tool writes; the files do not record
// it, so every reader sets it the same way.
constexpr char kCipherSettings[] = "PRAGMA cipher_page_size = 8192;";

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

std::shared_ptr<Connection> Connection::open(const QString &path, const QByteArray &rawKeyHex,
                                             QString &error, bool create)
{
    // 64 hex digits are the 32 key bytes; any other length is refused before a file is touched.
    if (rawKeyHex.size() != 64) {
        error = QStringLiteral("no key for the database");
        return nullptr;
    }
    sqlite3 *db = nullptr;
    // A connection is only ever used by the thread that opened it.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    std::shared_ptr<Connection> connection(new Connection(db));
    if (rc != SQLITE_OK) {
        error = db ? connection->lastError() : QStringLiteral("out of memory");
        return nullptr;
    }
    // SQLCipher's raw-key form x'...' makes the digits the key itself, with no derivation from a
    // passphrase.
    const QByteArray key = "x'" + rawKeyHex + "'";
    if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK
        || sqlite3_exec(db, kCipherSettings, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = connection->lastError();
        return nullptr;
    }
    if (!Collation::registerOn(db)) {
        error = QStringLiteral("no Chinese collation available");
        return nullptr;
    }
    return connection;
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
