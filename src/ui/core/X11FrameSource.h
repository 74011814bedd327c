// The frames of the program's windows as an X window manager states them
// (EWMH): asked for with _NET_REQUEST_FRAME_EXTENTS where the window
// manager takes that request, read from each window's _NET_FRAME_EXTENTS,
// and heard of when that property changes. Qt passes such a change to no
// widget, and its own note that its frame is out of date comes only after
// the native event filters have seen the event, so the property is read
// here, at the change.
#pragma once

#include "core/FrameSource.h"
#include "core/X11Link.h"

#include <map>
#include <set>

class X11FrameSource : public FrameSource {
public:
    explicit X11FrameSource(X11Link &link);

    // True where the window manager lists _NET_FRAME_EXTENTS; the request
    // is sent where it also lists _NET_REQUEST_FRAME_EXTENTS.
    bool ask(QObject *window) override;
    // Waits (polling the property every few milliseconds) only for a
    // window whose frame was requested.
    std::optional<QMargins> read(QObject *window, int waitMs) override;
    void watch(QObject *window, std::function<void(const QMargins &)> stated) override;

private:
    static xcb_window_t nativeWindow(QObject *window);
    std::optional<QMargins> statedFor(xcb_window_t window);
    bool propertyChanged(const xcb_generic_event_t &event);

    X11Link &m_link;
    // Lives as long as the source: the link's listener and the
    // connections to the windows' destruction end with it.
    QObject m_lifetime;
    std::set<xcb_window_t> m_requested;
    std::map<xcb_window_t, std::function<void(const QMargins &)>> m_watched;
};
