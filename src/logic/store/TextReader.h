// The texts of some columns of a query, taken from its open record set a few
// rows at a time, as a list wants them. It holds the record set, and so its
// connection, until it has read the last row, is closed or goes.
#pragma once

#include "store/Recordset.h"
#include "store/TextColumn.h"

#include <QStringList>

#include <vector>

class TextReader {
public:
    enum class Nulls {
        Shown,            // a null value reads as an empty text
        FirstColumnSkips, // a row whose first column is null is no row at all
    };

    // Reads nothing.
    TextReader() = default;
    // No record set, or a column it does not have, gives no rows.
    TextReader(RecordsetPtr records, const QStringList &columns, Nulls nulls);

    int columnCount() const { return int(m_columns.size()); }
    bool atEnd() const { return !m_records; }

    // The number of rows it gives in all, those read so far included: the
    // record set's count, less the rows passed that gave none (with
    // FirstColumnSkips, the rows before the first with a first column; a
    // row without one further on is not foreseen, so the rows read may end
    // short of this). -1 when the record set cannot tell.
    int rowCount();

    // Appends the texts of up to `rows` more rows to `into` (one list per
    // column, in the order asked); returns the number of rows read.
    int read(int rows, std::vector<TextColumn> &into);
    int readAll(std::vector<TextColumn> &into);
    // Lets go of the record set and its connection.
    void close();

private:
    // Moves past the rows at the current one that give none.
    void skipEmptyRows();

    RecordsetPtr m_records;
    long m_passed = 0; // rows of the record set moved past
    int m_given = 0;   // rows given
    std::vector<int> m_columns;
    Nulls m_nulls = Nulls::Shown;
};
