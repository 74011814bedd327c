// The texts of some columns of a query's record set, taken from it a few rows
// at a time as a list wants them (ListRows), into TextColumns. It holds the
// record set, and so its connection, until it has read the last row, is
// closed or goes, unless the record set has let go of the file
// (letGoOfFile).
#pragma once

#include "lookup/TextColumn.h"
#include "store/Recordset.h"

#include <QStringList>

#include <vector>

class RecordsetTexts {
public:
    enum class Nulls {
        Shown,            // a null value reads as an empty text
        FirstColumnSkips, // a row whose first column is null is no row at all
    };

    // Reads nothing.
    RecordsetTexts() = default;
    // No record set, or a column it does not have, gives no rows.
    RecordsetTexts(RecordsetPtr records, const QStringList &columns, Nulls nulls);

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

    // Whether rows further on can be read without those before them (the
    // record set's rows are in memory).
    bool canReadAhead() const { return m_records && m_records->canMove(); }
    // Reads up to `rows` rows from the row `first` on into `into`, as read()
    // does, where the record set can go to any row (see canReadAhead); read()
    // then goes on where it was. Rows after the first ones that give none
    // are not foreseen here either. Returns the number of rows read.
    int readAhead(int first, int rows, std::vector<TextColumn> &into);
    // Has the record set read its rows into memory, where they fit in its
    // budget, and let go of the file (see Recordset::letGoOfFile). True when
    // nothing of the file is held then.
    bool letGoOfFile() { return !m_records || m_records->letGoOfFile(); }
    // Lets go of the record set and its connection.
    void close();

private:
    // Moves past the rows at the current one that give none.
    void skipEmptyRows();
    // Appends the texts of up to `rows` rows from the current one on;
    // returns the number read. With `closeAtEnd`, lets go of the record
    // set after its last row.
    int readRows(int rows, std::vector<TextColumn> &into, bool closeAtEnd);

    RecordsetPtr m_records;
    long m_passed = 0; // rows of the record set moved past
    long m_leading = 0; // of them, the rows before the first given that give none
    bool m_aside = false; // the record set was moved by readAhead
    int m_given = 0;   // rows given
    std::vector<int> m_columns;
    Nulls m_nulls = Nulls::Shown;
};
