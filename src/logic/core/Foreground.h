// What brings the program's windows to the front from anywhere on the
// desktop and keeps them there, as the window system offers it: keys taken
// for the whole desktop, activating a window as the answer to such a key
// (and giving the focus back to another program's window), and windows
// that stay above the others. The windows reach these only through the
// environment (Environment::foreground()), so that tests can press a key
// and read a window's place without a desktop.
//
// A window is a top-level QWindow of the program's whose native window
// exists, passed as a QObject (this library knows no QtGui); another
// program's window is known only by the id the window system gives it.
#pragma once

#include "core/HotKey.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class Foreground {
public:
    // A window as the window system names it (an X window, an HWND); 0 is
    // none.
    using WindowId = std::uint64_t;

    // The system-menu command that switches a window's place above the
    // others (Windows): below the system's own commands (0xF000 up), its
    // low four bits zero, as the system keeps those for itself.
    static constexpr std::uint32_t kOnTopCommand = 0x0A10;

    virtual ~Foreground() = default;

    // The id the window system gives `window`; 0 when it has none.
    virtual WindowId idOf(QObject *window) = 0;

    // Takes `key` for the whole desktop: each press of it, wherever the
    // focus is, calls `pressed` from the event loop with the window that
    // was active at the press (0 when the system does not say). A held key's
    // repeats call nothing. False, and nothing taken, when the key cannot be
    // taken: another program holds it, the keyboard has no such key, or the
    // platform has no keys for the whole desktop; nothing is said about it.
    // `id` (1 and up) names the key for releaseKey(); a key taken under the
    // same id before is let go first.
    virtual bool grabKey(int id, const HotKey &key,
                         std::function<void(WindowId active)> pressed) = 0;
    virtual void releaseKey(int id) = 0;

    // Brings `window` (shown) above the others and gives it the focus, as
    // the answer to the key pressed last.
    virtual void activate(QObject *window) = 0;
    // Gives the focus back to `window`, as the answer to the key pressed
    // last.
    virtual void activate(WindowId window) = 0;

    // Whether `window` (shown) stays above the windows that do not; nothing
    // when the window system does not say.
    virtual std::optional<bool> onTop(QObject *window) = 0;
    // Asks that `window` stay above the others, or no longer: before it is
    // first shown, so that it appears so; or at once.
    virtual void setOnTop(QObject *window, bool on) = 0;
    // Where the program itself offers the choice, in the window's own system
    // menu (Windows), puts it there, checked when `on`; the menu's command
    // reaches the window as the system command kOnTopCommand. Nothing where
    // the window manager's menu has a choice of its own (X11).
    virtual void offerOnTop(QObject *window, bool on) = 0;
};

// Where there is nothing of the kind: no keys for the whole desktop, no
// place above the others.
class NoForeground : public Foreground {
public:
    WindowId idOf(QObject *) override { return 0; }
    bool grabKey(int, const HotKey &, std::function<void(WindowId)>) override { return false; }
    void releaseKey(int) override {}
    void activate(QObject *) override {}
    void activate(WindowId) override {}
    std::optional<bool> onTop(QObject *) override { return std::nullopt; }
    void setOnTop(QObject *, bool) override {}
    void offerOnTop(QObject *, bool) override {}
};
