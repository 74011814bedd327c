/*
 * Extends QLineEdit with select-all on focus, a digits-only filter on typed keys and input-method
 * commits, and an optional tooltip holding the whole text when it overflows. The tooltip is
 * recomputed on text, size, font and style changes, since each can change whether textFits holds.
 * A key press is turned into a TextInput::Key and reaches the base class only when
 * TextInput::digitsOnlyTakes accepts it.
 */
#include "core/TextBox.h"

#include "core/TextInput.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    // textChanged fires for setText as well as typing, so fill also refreshes the tooltip.
    connect(this, &QLineEdit::textChanged, this, [this] { updateWholeTextTip(); });
}

void TextBox::setWholeTextTip(bool on)
{
    m_wholeTextTip = on;
    // Applied at once so the current text is judged without waiting for a change.
    updateWholeTextTip();
}

bool TextBox::textFits() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    room = room.marginsRemoved(textMargins());
    // A line edit keeps 2 pixels clear on each side of its text.
    const int margin = 2;
    // For example, a 100-pixel content rectangle with no text margins fits text up to 96 pixels
    // wide.
    return fontMetrics().horizontalAdvance(text()) <= room.width() - 2 * margin;
}

void TextBox::updateWholeTextTip()
{
    // When the option is off the tooltip is left alone, so a tooltip set elsewhere survives.
    if (m_wholeTextTip)
        setToolTip(textFits() ? QString() : text());
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateWholeTextTip();
}

void TextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateWholeTextTip();
}

void TextBox::fill(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click that brings the focus would put the caret where it landed;
    // select everything again once the button comes up.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected part of the text leaves a selection, which is kept.
    if (m_selectOnRelease && !hasSelectedText())
        selectAll();
    // Cleared on every release so only the click that brought the focus counts.
    m_selectOnRelease = false;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_digitsOnly) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    TextInput::Key key;
    key.key = event->key();
    key.text = event->text();
    key.control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    key.shift = event->modifiers() & Qt::ShiftModifier;
    // Marking the platform's edit shortcuts lets TextInput decide them apart from ordinary
    // letters.
    key.editShortcut = event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::Redo);
    if (TextInput::digitsOnlyTakes(key))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    // Emitted for every release, including keys the digit filter swallowed on press.
    emit keyReleased();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_digitsOnly && !TextInput::digitsOnlyTakes(event->commitString())) {
        // An input method's text other than digits is dropped, as a typed
        // letter would be.
        QInputMethodEvent dropped;
        // An empty input-method event clears any composition in progress while committing nothing.
        QLineEdit::inputMethodEvent(&dropped);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}
