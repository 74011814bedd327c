/*
 * A list view that shows one column of a TextListModel and owns a one-column model only when none
 * is passed. It sends rowChosen on clicks and on moves of the current row made by keys or by code.
 */
#include "TextListView.h"

#include "TextListModel.h"

#include <QApplication>

TextListView::TextListView(QWidget *parent, TextListModel *model, int column)
    : QListView(parent), m_model(model ? model : new TextListModel(1, this))
{
    setModel(m_model);
    setModelColumn(column);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, &TextListView::rowChosen);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A mouse click reports itself when the button comes up.
                if (current.isValid() && QApplication::mouseButtons() == Qt::NoButton)
                    emit rowChosen();
            });
}

int TextListView::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TextListView::setCurrentRow(int row)
{
    // The view's model column is used, so the index points at the text the view shows.
    setCurrentIndex(m_model->index(row, modelColumn()));
}

QString TextListView::currentText() const
{
    return m_model->text(currentRow(), modelColumn());
}
