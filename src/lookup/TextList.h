// Building blocks of the two lookup windows: a list of texts that can be
// refilled in one step (a per-item list widget is far too slow for tens of
// thousands of rows), and the editable combo box and list views set up the
// way both windows want them.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>

#include <vector>

class Recordset;

class TextListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setRows(std::vector<QString> rows);
    void clear() { setRows({}); }
    const std::vector<QString> &rows() const { return m_rows; }
    QString row(int index) const;

private:
    std::vector<QString> m_rows;
};

// The texts of `column` in every row of `records`, in order, closing it
// afterwards. A null value gives no row when `skipNulls` is set, an empty
// text otherwise. No record set gives no rows.
std::vector<QString> columnTexts(Recordset *records, const QString &column, bool skipNulls);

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

signals:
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
    void setItems(std::vector<QString> items);

signals:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TextListModel *m_model;
};
