/*
 * Keeps the map names unsorted when the files are set, and sorts them in the system's order only
 * when a row's text is first asked for. m_ordered marks whether that sort has been done, and
 * m_changing disables every row during a reset.
 */
#include "maptools/MapListModel.h"

#include "maptools/MapCatalogue.h"

void MapListModel::setFiles(const QStringList &files)
{
    m_changing = true;
    beginResetModel();
    m_names = MapCatalogue::unorderedMapNames(files);
    m_ordered = false;
    endResetModel();
    m_changing = false;
}

const QStringList &MapListModel::names() const
{
    if (!m_ordered) {
        // Sorting inside a const method is why m_names and m_ordered are mutable.
        MapCatalogue::sortInSystemOrder(m_names);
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
    // Invalid or foreign indexes are refused before names() runs, so they never trigger the sort
    // or an out-of-range read.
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
