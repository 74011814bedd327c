/*
 * Reads query columns into lists of UTF-8 text pointers and shows them through a list model, a
 * list view and an editable combo box. readColumns points each row at bytes held by the record
 * set's storage, or at its own converted copy for a field with no such bytes. It stores one shared
 * handle to both in every TextRows, alongside the pointers. TextListModel swaps a whole TextRows
 * in a single reset and makes a QString only when a row is asked for. The view and the combo box
 * each own such a model and refill through it.
 */
#include "TextList.h"

#include "store/Recordset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

// Out-of-range indexes, such as the -1 that currentRow gives when nothing is current, give an
// empty text rather than failing; a new QString is built from the stored bytes on each call.
QString TextRows::at(int index) const
{
    if (index < 0 || index >= size())
        return {};
    const Text &t = texts[std::size_t(index)];
    return QString::fromUtf8(t.data, t.length);
}

std::vector<TextRows> readColumns(Recordset *records, const QStringList &columns,
                                  bool skipNullFirst)
{
    // One TextRows per requested column, so the result has columns.size() entries even when
    // nothing is read.
    std::vector<TextRows> result(std::size_t(columns.size()));
    if (!records)
        return result;
    std::vector<int> indexes;
    for (const QString &column : columns)
        indexes.push_back(records->columnIndex(column));
    // If any column name is unknown (index -1), no row is read at all, yet the record set is still
    // closed below.
    if (std::find(indexes.begin(), indexes.end(), -1) == indexes.end()) {
        // Texts are shown straight from the record set's storage; the odd
        // value that is not a text gets its text form kept here.
        auto converted = std::make_shared<std::vector<QByteArray>>();
        // Room for every record; rows skipped for a null first column only leave some of it
        // unused.
        for (TextRows &rows : result)
            rows.texts.reserve(std::size_t(records->RecordCount()));
        for (; !records->isEOF(); records->MoveNext()) {
            // The skip is decided before any column of the row is added, so all columns stay the
            // same length.
            if (skipNullFirst && records->Fields(indexes[0])->isNull())
                continue;
            for (std::size_t c = 0; c < indexes.size(); ++c) {
                const FieldValue value = *records->Fields(indexes[c]);
                TextRows::Text text{value.utf8(), value.utf8Length()};
                // A null pointer with a non-null value means the field has no UTF-8 bytes in
                // storage; a null value keeps the null pointer and zero length, which at() turns
                // into an empty text.
                if (!text.data && !value.isNull()) {
                    converted->push_back(value.toDisplayText().toUtf8());
                    text = {converted->back().constData(), int(converted->back().size())};
                }
                result[c].texts.push_back(text);
            }
        }
        // Every column gets the same handle to the storage and the converted texts, so a single
        // TextRows kept on its own still holds its bytes.
        for (TextRows &rows : result)
            rows.keepAlive = std::make_shared<std::pair<std::shared_ptr<const RecordStorage>,
                                                        std::shared_ptr<std::vector<QByteArray>>>>(
                records->storage(), converted);
    }
    // Closed whether or not rows were read, including when a column was missing.
    records->Close();
    return result;
}

int TextListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TextListModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry text; every other role, and any row past the end,
    // gives an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row());
    return {};
}

void TextListModel::setRows(TextRows rows)
{
    // One reset for the whole list, so a view refreshes once rather than once per row; the old
    // rows and their keep-alive handle are dropped when replaced.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Converts every row to a QString, so the cost grows with the length of the list.
QStringList TextListModel::allRows() const
{
    QStringList texts;
    texts.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        texts << m_rows.at(i);
    return texts;
}

// A click reports through clicked; a current-row change reports only when no mouse button is down,
// so a click that also moves the current row is reported once, when the button comes up.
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

// An out-of-range row gives an invalid index, so no item is current afterwards.
void TextListView::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row));
}

QString TextListView::currentText() const
{
    return m_model->row(currentRow());
}

// With no completer and no insert policy, typing neither completes words nor adds entries; uniform
// item sizes spare the drop-down list from measuring each of many rows.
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

void LookupComboBox::setItems(TextRows items)
{
    // Saved before the refill and restored after it, with signals blocked so the refill and the
    // restore report no index or text change.
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    m_model->setRows(std::move(items));
    setCurrentIndex(-1);
    setEditText(text);
}

void LookupComboBox::keyReleaseEvent(QKeyEvent *event)
{
    // The base class handles the release first, so listeners see the box as it is after the key.
    QComboBox::keyReleaseEvent(event);
    emit keyReleased();
}
