// A list view over a TextListModel that reports a selected row the way the
// lookup windows want: on a mouse click (also on the row already selected)
// and whenever the current row moves without a mouse button held (keys,
// code, or assistive technology selecting a row).
#pragma once

#include <QListView>

class TextListModel;

class TextListView : public QListView {
    Q_OBJECT

public:
    // Shows `model`; without one the view has a model of its own.
    explicit TextListView(QWidget *parent = nullptr, TextListModel *model = nullptr);

    TextListModel *textModel() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString currentText() const;

Q_SIGNALS:
    void rowChosen();

private:
    TextListModel *m_model;
};
