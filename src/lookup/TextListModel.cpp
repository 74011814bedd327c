/*
 * A table model that holds texts column by column, filled either in batches from a TextReader as
 * views ask for more, or all at once. rowCount takes the first column's size for all columns.
 * setReader and setRows each reset the model, and fetchMore appends one batch under an insert
 * notice.
 */
#include "TextListModel.h"

#include <algorithm>

TextListModel::TextListModel(int columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::size_t(std::max(columns, 1)))
{
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.front().size());
}

int TextListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

bool TextListModel::canFetchMore(const QModelIndex &parent) const
{
    // Views call this as they near the end of the list; it stays true until the reader reports its
    // end.
    return !parent.isValid() && isReading();
}

void TextListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<TextColumn> more(m_columns.size());
    // The reader fills one TextColumn per model column; the count it returns is taken as the
    // number of rows added to each column.
    const int rows = m_reader.read(kBatch, more);
    // Nothing read means no insert notice, since an empty range cannot be announced.
    if (rows == 0)
        return;
    const int first = rowCount();
    // For example, with 256 rows held and a full batch of 256, rows 256 to 511 are announced.
    beginInsertRows({}, first, first + rows - 1);
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c].append(more[c]);
    endInsertRows();
}

void TextListModel::setReader(TextReader reader)
{
    beginResetModel();
    for (TextColumn &column : m_columns)
        column.clear();
    m_reader = std::move(reader);
    endResetModel();
    // The first batch is read at once so that a view shows rows without scrolling.
    fetchMore({});
}

void TextListModel::setRows(std::vector<TextColumn> columns)
{
    beginResetModel();
    m_reader.close();
    // Missing columns become empty and extra ones are dropped, so the column count stays as it was
    // built.
    columns.resize(m_columns.size());
    m_columns = std::move(columns);
    endResetModel();
}

QString TextListModel::text(int row, int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return {};
    return m_columns[std::size_t(column)].at(row);
}

TextColumn TextListModel::texts(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)]
                                                         : TextColumn();
}
