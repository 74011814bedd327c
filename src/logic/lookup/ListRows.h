// The rows of a lookup list, one text per column (a question beside its
// answer), shared by the lists that show them side by side. Taken from a
// query's record set, the number of rows is known at once (the record set
// counts them) while the texts are read as they are wanted, in batches, as
// far as the row asked for; or all given at once. A text is made only for
// the rows shown. Where the record set can go to any row, a row far beyond
// those taken (the scroll bar's thumb dragged to the end) is read with its
// batch alone, not after every row before it.
#pragma once

#include "lookup/TextColumn.h"
#include "lookup/RecordsetTexts.h"

#include <QObject>

#include <map>
#include <vector>

class ListRows : public QObject {
    Q_OBJECT

public:
    // Rows taken from the record set at a time, at least: several screenfuls.
    static constexpr int kBatch = 256;

    explicit ListRows(int columns, QObject *parent = nullptr);

    int count() const { return m_count; }
    int columnCount() const { return int(m_columns.size()); }
    // The text of a row; a row not yet taken is read first, with those
    // before it. Empty outside the rows.
    QString text(int row, int column) const;
    // A column's texts taken so far.
    TextColumn texts(int column) const;
    int taken() const { return m_columns.front().size(); }
    // Whether rows are still to be taken from a record set.
    bool isReading() const { return !m_reader.atEnd(); }

    // Every row replaced by those of `reader`, counted at once, the first
    // batch read; the rows of the record set before are let go. A record
    // set that reads its rows from the file reads them all into memory first
    // and lets go of the file, where they fit in its budget; beyond it, the
    // file is held until the last row is taken or the rows are replaced.
    void setReader(RecordsetTexts reader);
    // Every row replaced by `columns`, all at once.
    void setRows(std::vector<TextColumn> columns);
    // Reads the rows through `row` (and the rest of a batch).
    void takeThrough(int row);

Q_SIGNALS:
    void aboutToReplace();
    void replaced();
    // The record set gave fewer rows than it counted (a row with nothing to
    // show that its order did not put first): the rows from `first` go,
    // once the list is no longer being drawn.
    void aboutToShorten(int first, int last);
    void shortened();

private:
    void dropMissingRows();

    // The text of a row far ahead, read with its batch; empty when there is
    // none.
    QString textAhead(int row, int column);

    std::vector<TextColumn> m_columns;
    RecordsetTexts m_reader;
    // Batches read ahead, by their first row.
    std::map<int, std::vector<TextColumn>> m_ahead;
    int m_count = 0;
};
