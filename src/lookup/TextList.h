// Building blocks of the two lookup windows: lists of texts that refill in
// one step and convert a text only when it is shown (tens of thousands of
// rows would make a per-item list, or converting every row, far too slow),
// and the editable combo box and list views set up the way both windows
// want them.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>

#include <memory>
#include <vector>

class Recordset;

// The UTF-8 texts of one column of a query, and what keeps their bytes.
struct TextRows {
    struct Text {
        const char *data = nullptr;
        int length = 0;
    };
    std::vector<Text> texts;
    std::shared_ptr<const void> keepAlive;

    int size() const { return int(texts.size()); }
    QString at(int index) const;
};

// Reads `columns` of every row of `records` in order and closes it. A null
// value shows as an empty text; with `skipNullFirst`, a row whose first
// column is null gives no row at all. No record set gives no rows.
std::vector<TextRows> readColumns(Recordset *records, const QStringList &columns,
                                  bool skipNullFirst);

class TextListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setRows(TextRows rows);
    QString row(int index) const { return m_rows.at(index); }
    QStringList allRows() const;

private:
    TextRows m_rows;
};

// A list view over a TextListModel that reports a selected row the way the
// windows want: on a mouse click (also on the row already selected) and
// whenever the current row moves without a mouse button held (keys, code).
class TextListView : public QListView {
    Q_OBJECT

public:
    explicit TextListView(QWidget *parent = nullptr);
    TextListModel *textModel() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString currentText() const;

Q_SIGNALS:
    void rowChosen();

private:
    TextListModel *m_model;
};

// An editable combo box that holds a hint text until the player replaces it,
// never completes or inserts on its own, and reports every key release.
class LookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit LookupComboBox(const QString &hint, QWidget *parent = nullptr);
    TextListModel *textModel() const { return m_model; }
    // Fills the drop-down list and puts the edit text back as it was.
    void setItems(TextRows items);

Q_SIGNALS:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TextListModel *m_model;
};
