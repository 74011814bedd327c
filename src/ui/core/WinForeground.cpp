#include "core/WinForeground.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWindow>

#include <windows.h>

#include <algorithm>

namespace {

HWND handleOf(QObject *window)
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    return qwindow && qwindow->handle() ? reinterpret_cast<HWND>(qwindow->winId()) : nullptr;
}

// The system menu's item, in the program's language.
const wchar_t *onTopText()
{
    static const QString text = QStringLiteral("总在最前");
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// Whether the program runs under Wine, which names its version in ntdll.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Collects the windows on the screen: shown, not minimized.
BOOL CALLBACK addShown(HWND hwnd, LPARAM shown)
{
    if (IsWindowVisible(hwnd) && !IsIconic(hwnd))
        reinterpret_cast<std::vector<Foreground::WindowId> *>(shown)->push_back(
            Foreground::WindowId(reinterpret_cast<quintptr>(hwnd)));
    return TRUE;
}

} // namespace

WinForeground::WinForeground() : m_wine(underWine())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WinForeground::~WinForeground()
{
    for (const auto &[id, pressed] : m_keys)
        UnregisterHotKey(nullptr, id);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

Foreground::WindowId WinForeground::idOf(QObject *window)
{
    return WindowId(reinterpret_cast<quintptr>(handleOf(window)));
}

bool WinForeground::grabKey(int id, const HotKey &key, std::function<void(WindowId)> pressed)
{
    releaseKey(id);
    const UINT virtualKey = key.windowsVirtualKey();
    // For the thread, not a window: the key outlives any one window.
    if (virtualKey == 0
        || !RegisterHotKey(nullptr, id, key.windowsModifiers() | MOD_NOREPEAT, virtualKey))
        return false;
    m_keys[id] = std::move(pressed);
    return true;
}

void WinForeground::releaseKey(int id)
{
    if (m_keys.erase(id))
        UnregisterHotKey(nullptr, id);
}

bool WinForeground::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (!msg || msg->message != WM_HOTKEY)
        return false;
    const int id = int(msg->wParam);
    if (!m_keys.count(id))
        return false;
    const WindowId active = WindowId(reinterpret_cast<quintptr>(GetForegroundWindow()));
    m_activeAtPress = active;
    m_shownAtPress.clear();
    EnumThreadWindows(GetCurrentThreadId(), addShown, reinterpret_cast<LPARAM>(&m_shownAtPress));
    // Answered from the event loop, not from within the filter; the key may
    // have been let go meanwhile.
    QMetaObject::invokeMethod(
        &m_lifetime,
        [this, id, active] {
            const auto found = m_keys.find(id);
            if (found == m_keys.end() || !found->second)
                return;
            const auto pressed = found->second;
            pressed(active);
        },
        Qt::QueuedConnection);
    return true;
}

void WinForeground::activate(QObject *window)
{
    const HWND hwnd = handleOf(window);
    if (!hwnd)
        return;
    const WindowId id = idOf(window);
    if (IsIconic(hwnd)) {
        ShowWindow(hwnd, SW_RESTORE);
    } else if (m_wine && id != m_activeAtPress
               && std::find(m_shownAtPress.begin(), m_shownAtPress.end(), id)
                   != m_shownAtPress.end()) {
        // On the screen behind another window: shown anew, the window
        // manager activates it. (A window shown or restored since the
        // press was just mapped.)
        ShowWindow(hwnd, SW_HIDE);
        ShowWindow(hwnd, SW_SHOW);
    }
    SetForegroundWindow(hwnd);
}

void WinForeground::activate(WindowId window)
{
    const HWND hwnd = reinterpret_cast<HWND>(quintptr(window));
    if (!hwnd || !IsWindow(hwnd))
        return;
    // Under Wine the program's own window, active at the press, makes way:
    // the window manager then gives the focus to the window before it.
    const HWND own = reinterpret_cast<HWND>(quintptr(m_activeAtPress));
    DWORD process = 0;
    if (m_wine && own && own != hwnd && GetWindowThreadProcessId(own, &process)
        && process == GetCurrentProcessId())
        ShowWindow(own, SW_MINIMIZE);
    SetForegroundWindow(hwnd);
}

std::optional<bool> WinForeground::onTop(QObject *window)
{
    const HWND hwnd = handleOf(window);
    if (!hwnd)
        return std::nullopt;
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void WinForeground::setOnTop(QObject *window, bool on)
{
    if (HWND hwnd = handleOf(window))
        SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WinForeground::offerOnTop(QObject *window, bool on)
{
    const HWND hwnd = handleOf(window);
    HMENU menu = hwnd ? GetSystemMenu(hwnd, FALSE) : nullptr;
    if (!menu)
        return;
    // A native window made anew has a new menu: the item goes in again.
    if (GetMenuState(menu, Foreground::kOnTopCommand, MF_BYCOMMAND) == UINT(-1)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, Foreground::kOnTopCommand, onTopText());
    }
    CheckMenuItem(menu, Foreground::kOnTopCommand, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
