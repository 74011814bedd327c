#include "lookup/LookupComboBox.h"

#include "lookup/TextListModel.h"
#include "core/ComboBoxClick.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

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
    lineEdit()->setCursorPosition(0);
    // A text chosen from the list shows from its start, however long.
    ComboBoxClick *click = ComboBoxClick::of(this);
    connect(click, &ComboBoxClick::clicked, this, [this] { lineEdit()->setCursorPosition(0); });
    // While the list is open its keys go to the list; their releases are
    // the box's all the same.
    connect(click, &ComboBoxClick::keyReleasedInList, this, &LookupComboBox::keyReleased);
}

void LookupComboBox::setItems(const TextColumn &items)
{
    const QString text = currentText();
    const int caret = lineEdit()->cursorPosition();
    const QSignalBlocker blocker(this);
    m_model->setRows({items});
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(caret);
}

void LookupComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        lineEdit()->selectAll();
}

void LookupComboBox::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    emit keyReleased();
}
