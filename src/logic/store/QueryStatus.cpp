/*
 * Gives the status as a fixed text, or, after countOf, from a count shared with the record set:
 * the count is asked of the record set at the first read, then kept in the shared state.
 */
#include "store/QueryStatus.h"

QString QueryStatus::text() const
{
    if (!m_pending)
        return m_text;
    Recordset::PendingCount &pending = *m_pending;
    // Counted at most once. A closed record set has cleared records, so the count or error it left
    // behind is used.
    if (!pending.count && pending.records) {
        const long count = pending.records->RecordCount();
        if (count >= 0)
            pending.count = count;
        else
            pending.error = pending.records->countError();
    }
    if (pending.count)
        return QStringLiteral("查询到%1 条记录").arg(*pending.count);
    return QStringLiteral("查询错误:") + pending.error;
}

void QueryStatus::set(const QString &text)
{
    m_pending.reset();
    m_text = text;
}

void QueryStatus::countOf(const Recordset &records)
{
    m_pending = records.pendingCount();
}

void QueryStatus::fail(const QString &description)
{
    set(QStringLiteral("查询错误:") + description);
}
