/*
 * A list model of map names that sorts them by pinyin only when their order is first needed.
 * setFiles stores the names unsorted and clears the sorted flag. names() sorts on first use and
 * hands out the list itself, so data, insertRows, removeRows and setData all work on the sorted
 * order, while rowCount only counts.
 */
#include "MapListModel.h"

#include "MapCatalogue.h"

void MapListModel::setFiles(const QStringList &files)
{
    // While the reset runs, flags reports every item as neither enabled nor selectable.
    m_changing = true;
    beginResetModel();
    m_names = MapCatalogue::unorderedMapNames(files);
    m_ordered = false;
    endResetModel();
    m_changing = false;
}

QStringList &MapListModel::names() const
{
    // Sorting happens from const methods, so the first data() call a view makes may reorder the
    // stored names.
    if (!m_ordered) {
        MapCatalogue::sortByPinyin(m_names);
        m_ordered = true;
    }
    return m_names;
}

int MapListModel::rowCount(const QModelIndex &parent) const
{
    // The count needs no order.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant MapListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return names().at(index.row());
}

Qt::ItemFlags MapListModel::flags(const QModelIndex &index) const
{
    if (m_changing || !index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool MapListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // A row equal to rowCount appends: with 5 names, row 5 and count 2 add empty rows 5 and 6.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    QStringList &list = names();
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        list.insert(row, QString());
    endInsertRows();
    return true;
}

bool MapListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The removed range must lie inside the list: with 5 names, row 3 and count 2 remove the last
    // two, while row 4 and count 2 is refused.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    QStringList &list = names();
    beginRemoveRows(parent, row, row + count - 1);
    list.remove(row, count);
    endRemoveRows();
    return true;
}

bool MapListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // The edited name stays at its row; the list is not sorted again after a change.
    names()[index.row()] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
