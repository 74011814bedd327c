// Texts in rows, in one column or several side by side (a question beside
// its answer), as the lookup lists show them. The rows come from a query's
// record set as the views need them, the first batch at once and more as a
// view scrolls to the end (canFetchMore/fetchMore); or all at once. A text
// is made only for the rows taken.
#pragma once

#include "store/TextReader.h"

#include <QAbstractTableModel>

#include <vector>

class TextListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows taken at a time: several screenfuls.
    static constexpr int kBatch = 256;

    explicit TextListModel(int columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Empties the rows and takes them from `reader` from now on: the first
    // batch at once. The record set of the rows before is let go.
    void setReader(TextReader reader);
    // Empties the rows and holds `columns`, every row at once.
    void setRows(std::vector<TextColumn> columns);

    // The text of a row taken so far; empty outside them.
    QString text(int row, int column = 0) const;
    // A column's texts taken so far.
    TextColumn texts(int column = 0) const;
    // Whether rows are still to be taken from a record set.
    bool isReading() const { return !m_reader.atEnd(); }

private:
    std::vector<TextColumn> m_columns;
    TextReader m_reader;
};
