// The one query runner over info.mvd.
//
// Every call opens a connection of its own; a query's record set keeps that
// connection until it is closed. The status text is set on every call:
// "查询到<n> 条记录" for a query, "<first word>query successful" for an action
// statement, "查询错误:" and the database's own description on a failure.
#pragma once

#include "Recordset.h"

#include <QString>
#include <QStringList>

// An SQL text with the values bound to its "?" parameters, in order.
struct Query {
    QString sql;
    QStringList parameters;
};

// Where the database is and how it is opened.
struct ConnectionString {
    QString path;
    QByteArray password;
};

class DataBase {
public:
    // `programFolder` without a trailing separator.
    explicit DataBase(QString programFolder) : m_folder(std::move(programFolder)) {}

    ConnectionString BuildConnectionString() const;

    // The record set of a query, or nothing for an action statement and for
    // every failure.
    RecordsetPtr RunQuery(const Query &query, QString &status) const;
    RecordsetPtr RunQuery(const QString &sql, QString &status) const
    {
        return RunQuery(Query{sql, {}}, status);
    }

private:
    QString m_folder;
};
