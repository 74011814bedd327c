// A list view over one column of a TextListModel that reports a selected row
// the way the lookup windows want: on a mouse click (also on the row already
// selected) and whenever the current row moves without a mouse button held
// (keys, code).
#pragma once

#include <QListView>

class TextListModel;

class TextListView : public QListView {
    Q_OBJECT

public:
    // Shows `column` of `model`, which several views may share; without a
    // model the view has a one-column model of its own.
    explicit TextListView(QWidget *parent = nullptr, TextListModel *model = nullptr,
                          int column = 0);

    TextListModel *textModel() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString currentText() const;

Q_SIGNALS:
    void rowChosen();

private:
    TextListModel *m_model;
};
