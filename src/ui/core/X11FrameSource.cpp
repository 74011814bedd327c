#include "core/X11FrameSource.h"

#include "core/WindowFrame.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>

X11FrameSource::X11FrameSource(X11Link &link) : m_link(link)
{
    m_link.listen(&m_lifetime,
                  [this](const xcb_generic_event_t &event) { return propertyChanged(event); });
}

xcb_window_t X11FrameSource::nativeWindow(QObject *window)
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    if (!qwindow || !qwindow->handle())
        return XCB_WINDOW_NONE;
    return xcb_window_t(qwindow->winId());
}

bool X11FrameSource::ask(QObject *window)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_WINDOW_NONE || !m_link.windowManagerSupports("_NET_FRAME_EXTENTS"))
        return false;
    if (m_link.windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS")) {
        m_link.sendToWindowManager(native, m_link.atom("_NET_REQUEST_FRAME_EXTENTS"));
        m_requested.insert(native);
        QObject::connect(window, &QObject::destroyed, &m_lifetime,
                         [this, native] { m_requested.erase(native); });
    }
    return true;
}

std::optional<QMargins> X11FrameSource::statedFor(xcb_window_t window)
{
    // Four values; a fifth is read to tell a longer property.
    const auto extents =
        m_link.property32(window, m_link.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 5);
    if (!extents)
        return std::nullopt;
    return WindowFrame::fromExtents(extents->values.data(), extents->held);
}

std::optional<QMargins> X11FrameSource::read(QObject *window, int waitMs)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_WINDOW_NONE)
        return std::nullopt;
    // The window manager answers the request by setting the property; each
    // read is a round trip to the server, so the wait ends as soon as the
    // answer is there. The event loop does not run meanwhile.
    const QDeadlineTimer deadline(m_requested.count(native) ? waitMs : 0);
    for (;;) {
        if (const auto frame = statedFor(native))
            return frame;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(2);
    }
}

void X11FrameSource::watch(QObject *window, std::function<void(const QMargins &)> stated)
{
    const xcb_window_t native = nativeWindow(window);
    if (native == XCB_WINDOW_NONE)
        return;
    m_watched[native] = std::move(stated);
    QObject::connect(window, &QObject::destroyed, &m_lifetime,
                     [this, native] { m_watched.erase(native); });
}

bool X11FrameSource::propertyChanged(const xcb_generic_event_t &event)
{
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
    if (change.state != XCB_PROPERTY_NEW_VALUE || change.atom != m_link.atom("_NET_FRAME_EXTENTS"))
        return false;
    const auto watched = m_watched.find(change.window);
    if (watched == m_watched.end())
        return false;
    // A copy: the window may be closed by what the frame sets off.
    const auto stated = watched->second;
    if (const auto frame = statedFor(change.window))
        stated(*frame);
    // Qt still marks its own frame out of date.
    return false;
}
