/*
 * An editable combo box over a one-column TextListModel that keeps its edit text across a refill
 * of its list and emits keyReleased after each key release is handled.
 */
#include "LookupComboBox.h"

#include "TextListModel.h"

#include <QKeyEvent>
#include <QListView>

LookupComboBox::LookupComboBox(const QString &hint, QWidget *parent)
    : QComboBox(parent), m_model(new TextListModel(1, this))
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

void LookupComboBox::setItems(const TextColumn &items)
{
    // Saved before the refill and put back after it, since resetting the model and clearing the
    // current index may replace the edit text.
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    m_model->setRows({items});
    setCurrentIndex(-1);
    setEditText(text);
}

void LookupComboBox::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    emit keyReleased();
}
