/*
 * Keeps one sqlite3_stmt prepared on a connection handle it borrows and never closes. prepare
 * compiles exactly one statement and refuses anything but blanks and semicolons after it. bind
 * checks that the placeholder count matches, then binds each value as UTF-8 text. run rewinds,
 * binds, steps to SQLITE_DONE and rewinds again, so the same statement can be run once per row.
 * Every failure returns false with the connection's message, or a fixed one, in `error`.
 */
#include "store/sqlite/PreparedStatement.h"

#include <sqlcipher/sqlite3.h>

PreparedStatement::~PreparedStatement()
{
    finalize();
}

void PreparedStatement::finalize()
{
    // sqlite3_finalize on a null pointer does nothing, so calling finalize twice, or the
    // destructor after finalize, is harmless.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

bool PreparedStatement::prepare(const QString &sql, const QStringList &parameters, QString &error)
{
    return prepare(sql, error) && bind(parameters, error);
}

bool PreparedStatement::prepare(const QString &sql, QString &error)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // Giving the byte length means SQLite needs no terminating NUL. On success, `tail` points just
    // past the first statement.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, &tail)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    // SQLITE_OK with no statement means the text held only blanks or comments, as "" or "-- note"
    // do.
    if (!m_statement) {
        error = QStringLiteral("no statement in the query text");
        return false;
    }
    // Only one statement is run; more text than blanks and semicolons after
    // it is refused rather than silently dropped.
    for (const char *p = tail; p && *p; ++p) {
        // "SELECT 1; " passes, but "SELECT 1; -- x" is refused at the '-', because a trailing
        // comment counts as text too.
        if (*p != ' ' && *p != ';' && *p != '\t' && *p != '\r' && *p != '\n') {
            error = QStringLiteral("characters found after end of SQL statement");
            return false;
        }
    }
    return true;
}

bool PreparedStatement::bindCount(int count, QString &error)
{
    // This is the highest placeholder index, so "?, ?" needs exactly two values: a shorter list
    // would leave one NULL, and a longer one would overflow.
    if (sqlite3_bind_parameter_count(m_statement) != count) {
        error = QStringLiteral("wrong number of parameters");
        return false;
    }
    return true;
}

bool PreparedStatement::bindText(int index, const QString &value, QString &error)
{
    const QByteArray bytes = value.toUtf8();
    // The QString index is zero-based, while SQLite's placeholders start at 1. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, because `bytes` dies on return.
    if (sqlite3_bind_text(m_statement, index + 1, bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool PreparedStatement::bind(const QStringList &parameters, QString &error)
{
    if (!bindCount(int(parameters.size()), error))
        return false;
    for (int i = 0; i < parameters.size(); ++i) {
        if (!bindText(i, parameters[i], error))
            return false;
    }
    return true;
}

bool PreparedStatement::run(const QStringList &parameters, QString &error)
{
    // This rewinds a statement that other code left part-way through via handle(). Every binding
    // is then replaced, since the count must match.
    sqlite3_reset(m_statement);
    return bind(parameters, error) && runBound(error);
}

bool PreparedStatement::run(const std::vector<std::optional<QString>> &parameters, QString &error)
{
    sqlite3_reset(m_statement);
    if (!bindCount(int(parameters.size()), error))
        return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!parameters[i])
            sqlite3_bind_null(m_statement, int(i) + 1);
        else if (!bindText(int(i), *parameters[i], error))
            return false;
    }
    return runBound(error);
}

bool PreparedStatement::runBound(QString &error)
{
    int rc;
    // Any rows the statement yields are stepped past and dropped.
    while ((rc = sqlite3_step(m_statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        // The statement is rewound on failure too, so the next run starts from the beginning.
        sqlite3_reset(m_statement);
        return false;
    }
    sqlite3_reset(m_statement);
    return true;
}
