// The one query runner over info.mvd.
//
// The file is an SQLite database encrypted with SQLCipher (what the data
// tool builds) or a Jet 4.0 database (what players already have); which,
// its first bytes tell. A query that is one of the program's statements (an
// entry of store/Statements, or its text) is answered by what its entry
// says: from a table held in memory while the file stays the same
// (store/tables: every table of a Jet file, the chat and exam tables of an
// SQLite store made as the data tool makes it), or else by SQLite with the
// entry's own text. The design's text with a quote in its value is invalid
// on either format: SQLite's own failure where SQLite refuses the text, the
// runner's where SQLite would read it (a quote written twice), the Jet
// file's as for any text it does not answer. Any other text is run by
// SQLite as it is, or fails on a Jet file. Every call on an SQLite file that
// SQLite answers opens a connection of its own, and a query's record set
// keeps that connection until it is closed, or has read its rows into memory
// within the budget the runner gives it (Recordset::letGoOfFile). The status
// is set on every call (see QueryStatus).
#pragma once

#include "store/Query.h"
#include "store/QueryStatus.h"
#include "store/Recordset.h"
#include "store/Statements.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Connection;

class DataBase {
public:
    // Where the database is and how it is opened.
    struct ConnectionString {
        QString path;
        QByteArray password;
    };

    // `programFolder` without a trailing separator.
    explicit DataBase(QString programFolder) : m_folder(std::move(programFolder)) {}

    // The same runner over an info.mvd that is a plain, unencrypted SQLite
    // file, opened without a key through the same hardened connection: for
    // tests and fuzzing, which craft such files (the program never reads
    // one).
    static DataBase unencrypted(QString programFolder)
    {
        DataBase db(std::move(programFolder));
        db.m_plain = true;
        return db;
    }

    // The same runner with every statement on an SQLite file run by SQLite
    // itself, nothing held in memory: what the tables in memory are compared
    // with.
    DataBase direct() const
    {
        DataBase db = *this;
        db.m_inMemory = false;
        return db;
    }

    ConnectionString BuildConnectionString() const;

    // The record set of a query, or nothing for an action statement and for
    // every failure.
    RecordsetPtr RunQuery(const Query &query, QueryStatus &status) const;
    // For a caller that never reads the status (the windows): it is set and
    // dropped, so a query's rows are never counted.
    RecordsetPtr RunQuery(const Query &query) const
    {
        QueryStatus dropped;
        return RunQuery(query, dropped);
    }
    // With the status text at once (a query's rows all counted).
    RecordsetPtr RunQuery(const Query &query, QString &status) const;
    RecordsetPtr RunQuery(const QString &sql, QString &status) const
    {
        return RunQuery(Query{sql, {}}, status);
    }

private:
    using OpenConnection = std::function<std::shared_ptr<Connection>(QString &)>;

    // A query on an SQLite file.
    RecordsetPtr RunSqliteQuery(const ConnectionString &target, const Query &query, bool action,
                                const std::optional<Statements::Call> &call,
                                QueryStatus &status) const;
    // One of the program's statements on an SQLite file, from its table held
    // in memory; nothing when the table is not held (SQLite answers then).
    RecordsetPtr RunInMemory(const ConnectionString &target, const Statements::Call &call,
                             const OpenConnection &openConnection, QueryStatus &status) const;
    // A query on a Jet 4.0 file, which is only read.
    RecordsetPtr RunJetQuery(const ConnectionString &target, bool action,
                             const std::optional<Statements::Call> &call,
                             QueryStatus &status) const;

    QString m_folder;
    bool m_plain = false;
    bool m_inMemory = true;
};
