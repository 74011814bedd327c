#include "lookup/TextListView.h"

#include "lookup/TextListModel.h"

#include <QApplication>
#include <QStyledItemDelegate>

namespace {

// With rows of one size a list view takes the size of its last row for all
// of them; a row not yet read gives the size of the first, which is read
// anyway, so that laying the list out reads no more rows than it shows.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const TextListModel *>(index.model());
        if (model && index.row() > 0 && index.row() >= model->rows()->taken())
            return QStyledItemDelegate::sizeHint(option, index.siblingAtRow(0));
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

} // namespace

TextListView::TextListView(QWidget *parent, TextListModel *model)
    : QListView(parent), m_model(model ? model : new TextListModel(this))
{
    setModel(m_model);
    setItemDelegate(new RowDelegate(this));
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
    // A row selected without moving the current row (assistive technology
    // selects that way) becomes the current row, as a key would make it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (selected.size() == 1 && selected.front() != currentIndex())
            selectionModel()->setCurrentIndex(selected.front(), QItemSelectionModel::NoUpdate);
    });
}

int TextListView::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TextListView::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row, 0));
}

QString TextListView::currentText() const
{
    return m_model->text(currentRow());
}
