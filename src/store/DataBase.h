// The one query runner over info.mvd.
//
// Every call opens a connection of its own; a query's record set keeps that
// connection until it is closed. The status is set on every call (see
// QueryStatus).
#pragma once

#include "Query.h"
#include "QueryStatus.h"
#include "Recordset.h"

#include <QString>
#include <QStringList>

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
    QString m_folder;
    bool m_plain = false;
};
