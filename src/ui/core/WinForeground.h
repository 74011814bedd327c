// Keys of the whole desktop and windows above the others on Windows:
//
// - a key is registered with RegisterHotKey (MOD_NOREPEAT: a held key
//   repeats nothing) for the program's thread; WM_HOTKEY reaches this
//   object's native event filter, and a key that another program holds is
//   refused by the system;
// - the window active at the press is GetForegroundWindow's; the hot-key
//   message lets the program take the foreground (SetForegroundWindow), for
//   its own window and for the one that gets the focus back;
// - a window's place above the others is its WS_EX_TOPMOST, set with
//   SetWindowPos(HWND_TOPMOST / HWND_NOTOPMOST), never through Qt's window
//   flags (which would hide the window), and offered as the item 总在最前 of
//   the window's system menu, whose command the window itself hears
//   (Form::nativeEvent).
//
// Under Wine a key is seen only while a window of the same Wine prefix has
// the focus. Wine (8.0, Debian 12's) keeps the foreground window to itself:
// it never asks the X window manager to activate a window it manages. There
// the window manager is led instead: a window of the program's that was
// open but not active at the press is shown anew (the window manager
// activates a window as it maps it) or restored; and the focus is given
// back by minimizing the program's window, whereupon the window manager
// gives the focus to the window that had it before.
#pragma once

#include "core/Foreground.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <map>
#include <vector>

class WinForeground : public Foreground, private QAbstractNativeEventFilter {
public:
    WinForeground();
    ~WinForeground() override;

    WindowId idOf(QObject *window) override;
    bool grabKey(int id, const HotKey &key, std::function<void(WindowId active)> pressed) override;
    void releaseKey(int id) override;
    void activate(QObject *window) override;
    void activate(WindowId window) override;
    std::optional<bool> onTop(QObject *window) override;
    void setOnTop(QObject *window, bool on) override;
    void offerOnTop(QObject *window, bool on) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Lives as long as this object: the queued presses end with it.
    QObject m_lifetime;
    std::map<int, std::function<void(WindowId)>> m_keys;
    // At the last press: the active window, and the program's windows on
    // the screen (shown, not minimized).
    WindowId m_activeAtPress = 0;
    std::vector<WindowId> m_shownAtPress;
    const bool m_wine;
};
