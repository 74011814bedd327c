// A prepared SQLite statement with its parameters bound.
#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

class PreparedStatement {
public:
    explicit PreparedStatement(sqlite3 *db) : m_db(db) {}
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Prepares `sql`, which must hold one statement only, and binds
    // `parameters` as text in order.
    bool prepare(const QString &sql, const QStringList &parameters, QString &error);

    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};
