#include "lookup/ListRows.h"

#include <algorithm>
#include <climits>

ListRows::ListRows(int columns, QObject *parent)
    : QObject(parent), m_columns(std::size_t(std::max(columns, 1)))
{
}

QString ListRows::text(int row, int column) const
{
    if (row < 0 || row >= m_count || column < 0 || column >= columnCount())
        return {};
    auto *self = const_cast<ListRows *>(this);
    if (row >= taken() + kBatch && m_reader.canReadAhead())
        return self->textAhead(row, column);
    if (row >= taken())
        self->takeThrough(row);
    return m_columns[std::size_t(column)].at(row);
}

QString ListRows::textAhead(int row, int column)
{
    const int first = row - row % kBatch;
    auto batch = m_ahead.find(first);
    if (batch == m_ahead.end()) {
        batch = m_ahead.emplace(first, std::vector<TextColumn>(m_columns.size())).first;
        m_reader.readAhead(first, kBatch, batch->second);
    }
    return batch->second[std::size_t(column)].at(row - first);
}

TextColumn ListRows::texts(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns[std::size_t(column)] : TextColumn();
}

void ListRows::setReader(RecordsetTexts reader)
{
    emit aboutToReplace();
    for (TextColumn &column : m_columns)
        column.clear();
    m_ahead.clear();
    m_reader = std::move(reader);
    // Rows read from the file hold it open, and on Windows it then cannot
    // be replaced while the list is shown: they are read into memory at
    // once where they fit in the memory budget (their record set lets go
    // of the file). Rows already in memory are left as they are.
    m_reader.letGoOfFile();
    m_count = m_reader.rowCount();
    if (m_count < 0) {
        // The record set cannot tell: its rows are all read to count them.
        m_reader.readAll(m_columns);
        m_count = taken();
    }
    // The first batch at once: the list shows it next, and a short result
    // lets go of its record set, and so of the file, straight away.
    takeThrough(0);
    emit replaced();
}

void ListRows::setRows(std::vector<TextColumn> columns)
{
    emit aboutToReplace();
    m_reader.close();
    m_ahead.clear();
    columns.resize(m_columns.size());
    m_columns = std::move(columns);
    m_count = taken();
    emit replaced();
}

void ListRows::takeThrough(int row)
{
    const int wanted = std::min(row + 1, m_count) - taken();
    if (wanted <= 0 || m_reader.atEnd())
        return;
    m_reader.read(std::max(wanted, kBatch), m_columns);
    if (m_reader.atEnd() && taken() < m_count) {
        // Asked while the list is drawn: the rows go once that is done.
        QMetaObject::invokeMethod(this, &ListRows::dropMissingRows, Qt::QueuedConnection);
    }
}

void ListRows::dropMissingRows()
{
    if (isReading() || taken() >= m_count)
        return;
    emit aboutToShorten(taken(), m_count - 1);
    m_count = taken();
    emit shortened();
}
