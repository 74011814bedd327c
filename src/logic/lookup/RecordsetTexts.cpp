/*
 * Reads the chosen columns of a record set into TextColumns, counting the rows moved past
 * (m_passed) and the rows given (m_given) so that the total can be foreseen. read() continues in
 * order and closes the record set after its last row. readAhead() moves the record set elsewhere,
 * sets m_aside and restores m_passed, so the next read() moves back first. With FirstColumnSkips,
 * the rows skipped before the first given row are remembered in m_leading.
 */
#include "lookup/RecordsetTexts.h"

#include <algorithm>
#include <climits>

RecordsetTexts::RecordsetTexts(RecordsetPtr records, const QStringList &columns, Nulls nulls)
    : m_records(std::move(records)), m_nulls(nulls)
{
    for (const QString &column : columns)
        m_columns.push_back(m_records ? m_records->columnIndex(column) : -1);
    // A record set with no rows or a missing column is closed at once, so atEnd() is true and
    // nothing is read.
    if (m_records
        && (m_records->isEOF() || m_columns.empty()
            || std::find(m_columns.begin(), m_columns.end(), -1) != m_columns.end()))
        close();
}

void RecordsetTexts::skipEmptyRows()
{
    // Only where the rows are read in order: readAhead() may have left the
    // record set elsewhere, or past its end.
    if (m_nulls != Nulls::FirstColumnSkips || m_aside)
        return;
    while (m_records && !m_records->isEOF() && m_records->Fields(m_columns.front())->isNull()) {
        m_records->MoveNext();
        ++m_passed;
        // Only skips before the first given row count as leading; gaps further on are not known in
        // advance.
        if (m_given == 0)
            m_leading = m_passed;
        if (m_records->isEOF())
            close();
    }
}

int RecordsetTexts::rowCount()
{
    skipEmptyRows();
    if (!m_records)
        return m_given;
    const long count = m_records->RecordCount();
    if (count < 0)
        return -1;
    // Example: a count of 100 with 3 leading rows passed and none given gives 0 + 97 = 97; after
    // 10 more rows are read, 10 + (100 − 13) is still 97.
    return int(std::min<long>(INT_MAX, m_given + std::max(0L, count - m_passed)));
}

int RecordsetTexts::read(int rows, std::vector<TextColumn> &into)
{
    if (m_aside && m_records) {
        // Puts the record set back after the last row read in order, before continuing from there.
        m_records->moveTo(m_passed);
        m_aside = false;
    }
    const int read = readRows(rows, into, true);
    m_given += read;
    return read;
}

int RecordsetTexts::readAhead(int first, int rows, std::vector<TextColumn> &into)
{
    skipEmptyRows();
    // `first` counts given rows, which start after the leading skipped ones, hence the added
    // m_leading.
    if (!m_records || !m_records->moveTo(m_leading + first))
        return 0;
    const long passed = m_passed;
    m_aside = true;
    const int read = readRows(rows, into, false);
    // Rows passed out of order must not change rowCount() or where read() resumes.
    m_passed = passed;
    return read;
}

int RecordsetTexts::readRows(int rows, std::vector<TextColumn> &into, bool closeAtEnd)
{
    into.resize(std::max(into.size(), m_columns.size()));
    int read = 0;
    while (m_records && !m_records->isEOF() && read < rows) {
        const FieldValue first = *m_records->Fields(m_columns.front());
        if (m_nulls == Nulls::Shown || !first.isNull()) {
            for (std::size_t c = 0; c < m_columns.size(); ++c) {
                // Texts go over as their bytes; the odd number as its text.
                const FieldValue value = c == 0 ? first : *m_records->Fields(m_columns[c]);
                if (value.utf8())
                    into[c].append(value.utf8(), value.utf8Length());
                else
                    into[c].append(value.toDisplayText());
            }
            ++read;
        }
        m_records->MoveNext();
        ++m_passed;
        // readAhead passes false, so reaching the end out of order does not close a record set
        // that ordered reads still need.
        if (closeAtEnd && m_records->isEOF())
            close();
    }
    return read;
}

int RecordsetTexts::readAll(std::vector<TextColumn> &into)
{
    return read(INT_MAX, into);
}

void RecordsetTexts::close()
{
    if (m_records)
        m_records->Close();
    m_records.reset();
}
