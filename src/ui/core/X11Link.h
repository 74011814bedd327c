// The program's own line to the X server, where Qt's platform is xcb: the
// connection Qt opened, atoms by name, what the window manager says it
// supports, properties read and requests sent, and one native event filter
// that hands every event from the X server to whoever listens, before Qt
// handles it (the window frames listen for property changes; anything else
// that needs events Qt passes on to no widget can listen the same way).
//
// Built only where an X server may be (not on Windows); elsewhere, and on
// any other platform of Qt's (Wayland, offscreen), there is no link.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class X11Link : public QObject, private QAbstractNativeEventFilter {
public:
    // The link, made on first use and kept for the application's life;
    // nullptr where Qt's platform is not xcb.
    static X11Link *get();

    xcb_connection_t *connection() const { return m_connection; }
    // The root window of the X server's first screen.
    xcb_window_t root() const { return m_root; }

    // The atom named `name`, asked of the server once; XCB_ATOM_NONE when
    // the server gives none.
    xcb_atom_t atom(const char *name);

    // Whether a window manager runs that says so as EWMH asks
    // (_NET_SUPPORTING_WM_CHECK), and whether it lists `name` in the root
    // window's _NET_SUPPORTED. Read afresh each time, since the window
    // manager may be replaced while the program runs.
    bool windowManagerRuns();
    bool windowManagerSupports(const char *name);

    // The 32-bit values of `property` on `window`, at most `most` of them,
    // with the count the window holds (which may be more); nothing when the
    // window has no such property, or one of another type or format.
    struct Values32 {
        std::vector<std::uint32_t> values;
        std::size_t held = 0;
    };
    std::optional<Values32> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                       std::uint32_t most);

    // Replaces `property` on `window` with `values` of `type`, 32 bits each;
    // no values delete it. An error (a window destroyed meanwhile) is taken
    // here. False when the server refused it.
    bool replaceProperty32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                           const std::vector<std::uint32_t> &values);

    // Sends a client message of `type` about `window` to the root window,
    // as the window manager takes requests, and flushes it.
    void sendToWindowManager(xcb_window_t window, xcb_atom_t type,
                             const std::array<std::uint32_t, 5> &data = {});

    // Hands every event from the X server to `listener`, before Qt handles
    // it, until `owner` is destroyed. A listener that returns true keeps the
    // event from Qt. A listener may add listeners, or destroy owners.
    using Listener = std::function<bool(const xcb_generic_event_t &event)>;
    void listen(QObject *owner, Listener listener);

private:
    X11Link(xcb_connection_t *connection, QObject *parent);
    ~X11Link() override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    struct Listening {
        QPointer<QObject> owner;
        Listener listener;
    };
    std::vector<Listening> m_listeners;
};
