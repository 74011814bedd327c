// One column of a list's rows (ListRows) as a list model: the names of the
// chat actions, or the questions, or the answers. The two exam lists each
// have one over the same rows, so that each shows, and tells assistive
// technology, exactly its own column while both hold the same rows.
#pragma once

#include "lookup/ListRows.h"

#include <QAbstractListModel>

class TextListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Over rows of its own, one column.
    explicit TextListModel(QObject *parent = nullptr);
    // Over `column` of `rows`, which other models may share.
    TextListModel(ListRows *rows, int column, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    ListRows *rows() const { return m_rows; }
    int column() const { return m_column; }

    // Every row replaced (see ListRows), for every model over the rows.
    void setReader(RecordsetTexts reader) { m_rows->setReader(std::move(reader)); }
    void setRows(std::vector<TextColumn> columns) { m_rows->setRows(std::move(columns)); }

    // The text of a row (read first if not yet taken); empty outside them.
    QString text(int row) const { return m_rows->text(row, m_column); }
    // The texts taken so far.
    TextColumn texts() const { return m_rows->texts(m_column); }
    // Whether rows are still to be taken from a record set.
    bool isReading() const { return m_rows->isReading(); }

private:
    ListRows *m_rows;
    int m_column;
};
