// The status text of one call of the query runner: "查询到<n> 条记录" for a
// query, "<first word>query successful" for an action statement, "查询错误:"
// and the database's own description on a failure.
//
// A query's record count is counted only when the text is first read:
// counting rows costs as much as reading them, and the windows read only the
// rows they show and never the status.
#pragma once

#include "store/Recordset.h"

#include <QString>

#include <memory>

class QueryStatus {
public:
    QueryStatus() = default;

    QString text() const;
    void set(const QString &text);
    // The text tells the record count of `records`.
    void countOf(const Recordset &records);
    // A failure with the database's description.
    void fail(const QString &description);

private:
    QString m_text;
    std::shared_ptr<Recordset::PendingCount> m_pending;
};
