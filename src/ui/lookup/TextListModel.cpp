/*
 * Shows one column of a ListRows as a flat list model. Counts and texts come from the rows, and
 * the rows' replace and shorten signals become model resets and row removals in every model over
 * them.
 */
#include "lookup/TextListModel.h"

TextListModel::TextListModel(QObject *parent) : TextListModel(nullptr, 0, parent) {}

TextListModel::TextListModel(ListRows *rows, int column, QObject *parent)
    : QAbstractListModel(parent), m_rows(rows ? rows : new ListRows(1, this)), m_column(column)
{
    connect(m_rows, &ListRows::aboutToReplace, this, &TextListModel::beginResetModel);
    connect(m_rows, &ListRows::replaced, this, &TextListModel::endResetModel);
    connect(m_rows, &ListRows::aboutToShorten, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(m_rows, &ListRows::shortened, this, &TextListModel::endRemoveRows);
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows->count();
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    // Only column 0 of a top-level index has a text, for display or for editing; any other request
    // gets an empty variant.
    if (!index.isValid() || index.column() != 0
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row());
}
