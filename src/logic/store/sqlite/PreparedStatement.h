// A prepared SQLite statement with its parameters bound (the statements
// themselves are in store/Statements).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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
    // Prepares `sql` to be bound and run later (see run).
    bool prepare(const QString &sql, QString &error);

    // Binds `parameters` anew (as text, in order) to the prepared statement.
    bool bind(const QStringList &parameters, QString &error);

    // Binds `parameters` and runs the statement to its end, ready to run
    // again: for a statement that returns no rows, run once per row.
    bool run(const QStringList &parameters, QString &error);
    // The same with values that may be null.
    bool run(const std::vector<std::optional<QString>> &parameters, QString &error);

    sqlite3_stmt *handle() const { return m_statement; }
    // Lets go of the statement: there is none from then on.
    void finalize();

private:
    bool bindCount(int count, QString &error);
    bool bindText(int index, const QString &value, QString &error);
    bool runBound(QString &error);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};
