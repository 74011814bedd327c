// Keys of the whole desktop and windows above the others under an X
// server, on the program's one line to it (X11Link):
//
// - a key is grabbed on the root window (xcb_grab_key_checked, and the
//   answer awaited, so that a key another client holds is refused here and
//   never reaches Qt's error handler as a warning), for the key's code in
//   the keyboard mapping and its modifiers, with and without NumLock (its
//   mask from the modifier mapping) and CapsLock; its presses arrive
//   through the link's native event filter, and a held key's repeats (a
//   press at the very time of the release before it) are passed over;
// - a window is activated, and the focus given back, by asking the window
//   manager through _NET_ACTIVE_WINDOW as a pager does (source 2), with the
//   time of the key's press: a window manager refuses an older one;
// - a window's place above the others is the window manager's
//   _NET_WM_STATE_ABOVE, set on the window before it is mapped (Qt keeps
//   what it finds there) and asked for afterwards, and read from the
//   window's _NET_WM_STATE.
#pragma once

#include "core/Foreground.h"
#include "core/X11Link.h"

#include <QObject>

#include <map>

class X11Foreground : public Foreground {
public:
    explicit X11Foreground(X11Link &link);
    ~X11Foreground() override;

    WindowId idOf(QObject *window) override;
    bool grabKey(int id, const HotKey &key, std::function<void(WindowId active)> pressed) override;
    void releaseKey(int id) override;
    void activate(QObject *window) override;
    void activate(WindowId window) override;
    std::optional<bool> onTop(QObject *window) override;
    void setOnTop(QObject *window, bool on) override;
    // The window manager's menu has its own.
    void offerOnTop(QObject *, bool) override {}

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        // The masks grabbed besides: none, CapsLock, NumLock, both.
        std::vector<std::uint16_t> alsoWith;
        std::function<void(WindowId)> pressed;
        bool held = false;
        xcb_timestamp_t releasedAt = XCB_CURRENT_TIME;
    };
    // The masks of the modifiers that vary from one keyboard mapping to
    // another: 0 where the mapping has none.
    struct Masks {
        std::uint16_t alt = 0;
        std::uint16_t super = 0;
        std::uint16_t numLock = 0;
    };

    bool keyEvent(const xcb_generic_event_t &event);
    std::optional<std::uint8_t> keycodeOf(std::uint32_t keysym, Masks &masks);
    void ungrab(const Grab &grab);
    WindowId activeWindow();
    void requestActivation(xcb_window_t window);

    X11Link &m_link;
    // Lives as long as this object: the link's listener and the queued
    // presses end with it.
    QObject m_lifetime;
    std::map<int, Grab> m_grabs;
    // The time of the last press of a key taken, for the activation that
    // answers it.
    xcb_timestamp_t m_pressedAt = XCB_CURRENT_TIME;
};
