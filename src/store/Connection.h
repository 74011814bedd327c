// One open connection to an encrypted database file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

class Connection {
public:
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file (a missing one is an error, never a new empty
    // database) with the raw key given as 64 hex digits, and registers the
    // program's collation. `create` is for the data tool, which writes new
    // files. On failure returns nothing and sets `error`.
    static std::shared_ptr<Connection> open(const QString &path, const QByteArray &rawKeyHex,
                                            QString &error, bool create = false);

    sqlite3 *handle() const { return m_db; }
    // How many connections of this process are open now.
    static int openCount() { return s_open; }
    QString lastError() const;

    // Runs a statement that returns no rows (or whose rows are not wanted);
    // `parameters` are bound in order as text.
    bool execute(const QString &sql, const QStringList &parameters, QString &error);

private:
    explicit Connection(sqlite3 *db) : m_db(db) { ++s_open; }
    sqlite3 *m_db;
    static inline int s_open = 0;
};
