#include "TextList.h"

#include "store/Recordset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[std::size_t(index.row())];
    return {};
}

void TextListModel::setRows(std::vector<QString> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString TextListModel::row(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        return {};
    return m_rows[std::size_t(index)];
}

std::vector<QString> columnTexts(Recordset *records, const QString &column, bool skipNulls)
{
    std::vector<QString> texts;
    if (!records)
        return texts;
    const int index = records->columnIndex(column);
    if (index >= 0) {
        texts.reserve(std::size_t(records->RecordCount()));
        for (; !records->isEOF(); records->MoveNext()) {
            const auto value = records->Fields(index);
            if (!value || (skipNulls && value->isNull()))
                continue;
            texts.push_back(value->toDisplayText());
        }
    }
    records->Close();
    return texts;
}

TextListView::TextListView(QWidget *parent) : QListView(parent), m_model(new TextListModel(this))
{
    setModel(m_model);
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
    setCurrentIndex(m_model->index(row));
}

QString TextListView::currentText() const
{
    return m_model->row(currentRow());
}

LookupComboBox::LookupComboBox(const QString &hint, QWidget *parent)
    : QComboBox(parent), m_model(new TextListModel(this))
{
    setEditable(true);
    setModel(m_model);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    setEditText(hint);
}

void LookupComboBox::setItems(std::vector<QString> items)
{
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    m_model->setRows(std::move(items));
    setCurrentIndex(-1);
    setEditText(text);
}

void LookupComboBox::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    emit keyReleased();
}
