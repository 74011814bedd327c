/*
 * A tooltip-styled label announces that a code was copied. showFor() sets the text, places the
 * note through LookupLayout, shows it, starts a single-shot timer and installs an application-wide
 * event filter. dismiss() undoes the timer and the filter together, so a note never keeps
 * filtering once hidden.
 */
#include "lookup/CopyNote.h"

#include "lookup/LookupLayout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>

namespace {

// Assistive technology hears the note as an alert, which screen readers
// speak as soon as it appears.
QAccessibleInterface *alertInterface(const QString &className, QObject *object)
{
    // Qt asks every installed factory for every object. Only objects whose class is CopyNote get
    // the alert role, and all others return nullptr so Qt's own factories serve them.
    if (className == QLatin1String("CopyNote") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

CopyNote::CopyNote(QWidget *window) : QLabel(window)
{
    // A function-local static runs once per process, so the factory is installed once however many
    // notes are made.
    static const bool installed = [] {
        QAccessible::installFactory(alertInterface);
        return true;
    }();
    Q_UNUSED(installed);

    setObjectName(QStringLiteral("CopyNote"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(2);
    hide();

    m_timer.setSingleShot(true);
    m_timer.setInterval(kLifetime);
    connect(&m_timer, &QTimer::timeout, this, &CopyNote::dismiss);
}

QString CopyNote::textFor(const QString &code)
{
    return QStringLiteral("已复制 ") + code;
}

void CopyNote::showFor(const QString &code, const QWidget *anchor, QRect row)
{
    QWidget *window = parentWidget();
    if (code.isEmpty() || !anchor || !window)
        return;
    const QString text = textFor(code);
    setText(text);
    setAccessibleName(text);
    adjustSize();

    // The anchor's rectangle and the row are both mapped into window coordinates. An empty row
    // stays an empty QRect, which the layout takes as placing against the anchor alone.
    const QRect list(anchor->mapTo(window, QPoint()), anchor->size());
    const QRect inWindow =
        row.isEmpty() ? QRect() : QRect(anchor->mapTo(window, row.topLeft()), row.size());
    move(LookupLayout::copyNotePosition(inWindow, list, size(), window->rect()));
    raise();
    show();

    // Showing again while already shown restarts the full lifetime.
    m_timer.start();
    qApp->installEventFilter(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

std::chrono::milliseconds CopyNote::lifetime() const
{
    return m_timer.intervalAsDuration();
}

void CopyNote::setLifetime(std::chrono::milliseconds lifetime)
{
    m_timer.setInterval(lifetime);
}

bool CopyNote::eventFilter(QObject *watched, QEvent *event)
{
    // A key press anywhere in the application dismisses the note; the event is not consumed and
    // still reaches its target.
    if (event->type() == QEvent::KeyPress)
        dismiss();
    return QLabel::eventFilter(watched, event);
}

void CopyNote::dismiss()
{
    qApp->removeEventFilter(this);
    m_timer.stop();
    hide();
}
