// The rows of the main window's map list: the map names of the map folder's
// files (MapCatalogue), in the system's alphabetical order.
//
// Working out that order opens the system's collator (on a Chinese system
// its Chinese tables), which costs more than all the rest of the list's
// start-up work and keeps the collation tables in memory. The list shows no
// entry until the player opens it, so the order is worked out when a row's
// text is first read; whoever reads the rows sees them in that order.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class MapListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Makes the rows the map names of these files. While the rows change,
    // none of them is enabled, so that a combo box showing them chooses none
    // (the list starts with no entry chosen) and reads no text.
    void setFiles(const QStringList &files);

    // Whether the order has been worked out.
    bool isOrdered() const { return m_ordered; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The names, in the system's order (put in that order at the first call).
    const QStringList &names() const;

    mutable QStringList m_names;
    mutable bool m_ordered = true;
    bool m_changing = false;
};
