// The rows of one query, positioned on the first row and read one row at a
// time as the caller moves on. It keeps what its rows come from (an SQLite
// connection with a read transaction on it, or a table kept in memory) until
// it is closed or dropped, or until the rows still to come are all read into
// memory (letGoOfFile, or the count of a sorted result): every row it gives,
// and its record count, come from the database as it was when the query ran.
#pragma once

#include "store/FieldValue.h"
#include "store/RowSource.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Recordset {
public:
    // The rows of `source`, positioned on the first. Nothing, with `error`
    // set, when the first row cannot be read.
    static std::unique_ptr<Recordset> open(std::unique_ptr<RowSource> source, QString &error);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Before the first row (only when there is none), and past the last
    // (EOF is a C macro). A closed record set is past its last row.
    bool isBOF() const { return m_empty; }
    bool isEOF() const { return m_atEnd; }
    // The number of rows of the result. Rows not yet read are counted the
    // first time this is asked, in the same read transaction, as the source
    // of the rows counts them (see RowSource::count). -1 when it can no
    // longer be known (closed before anyone asked), or when counting fails
    // (`countError` tells why; rows passed before the failure can still be
    // read).
    long RecordCount();
    QString countError() const { return m_countError; }
    void MoveNext();
    // Goes to the row at `index` (0 the first; EOF past the last), as a
    // record set whose rows are in memory can, backwards too. False, and
    // nothing moved, for one that only moves on (or is closed).
    bool moveTo(long index);
    bool canMove() const { return m_open && !m_empty && m_source->canMove(); }
    // The most memory its rows may take to be read whole so that the file
    // is let go (letGoOfFile); set by the runner from the file's size
    // (store/MemoryBudget).
    void setKeepBudget(qint64 bytes) { m_keepBudget = bytes; }
    // Reads the rows not yet passed into memory when they take no more than
    // the budget, and lets go of the statement and the connection. True
    // when nothing of the file is held then (or never was); beyond the
    // budget it reads on from the file, holding it until it is closed.
    bool letGoOfFile();
    // Lets go of the statement and the connection. Whoever waits for the
    // record count (the query's status) gets it counted first.
    void Close();

    int columnCount() const { return m_source ? int(m_source->names().size()) : 0; }
    // The column's index by name, ignoring case; -1 when there is none.
    int columnIndex(const QString &name) const;
    // The value of a column of the current row. Nothing when the record set
    // is closed, has no current row or no such column.
    std::optional<FieldValue> Fields(const QString &name) const;
    std::optional<FieldValue> Fields(int column) const;

    // Shared with the query's status, which reads the count only when its
    // text is read.
    struct PendingCount {
        Recordset *records = nullptr;
        std::optional<long> count;
        QString error;
    };
    std::shared_ptr<PendingCount> pendingCount() const { return m_pending; }

private:
    Recordset() = default;
    // Reads the next row; false at the end (a row that cannot be read ends
    // the rows too).
    bool step();

    std::unique_ptr<RowSource> m_source;
    QString m_stepError;

    long m_rowsRead = 0; // rows reached so far, the current one included
    std::optional<long> m_count;
    QString m_countError;
    bool m_empty = false;
    bool m_atEnd = false;
    bool m_stepFailed = false;
    bool m_open = true;
    qint64 m_keepBudget = 0;
    std::shared_ptr<PendingCount> m_pending = std::make_shared<PendingCount>();
};

using RecordsetPtr = std::unique_ptr<Recordset>;
