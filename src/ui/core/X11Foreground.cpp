#include "core/X11Foreground.h"

#include <QMetaObject>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Keysyms of the modifier keys whose masks the modifier mapping gives.
constexpr std::uint32_t kNumLock = 0xff7f;
constexpr std::uint32_t kAltLeft = 0xffe9, kAltRight = 0xffea;
constexpr std::uint32_t kSuperLeft = 0xffeb, kSuperRight = 0xffec;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> reply(T *r)
{
    return {r, &std::free};
}

// The keyboard mapping: the keysyms of each key code.
class Keymap {
public:
    explicit Keymap(xcb_connection_t *connection)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        m_first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_generic_error_t *error = nullptr;
        const auto mapping =
            reply(xcb_get_keyboard_mapping_reply(connection,
                                                 xcb_get_keyboard_mapping(connection, m_first,
                                                                          std::uint8_t(count)),
                                                 &error));
        std::free(error);
        if (!mapping)
            return;
        m_perCode = mapping->keysyms_per_keycode;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    }

    // The first key code that gives `keysym` unshifted, or else shifted
    // (in the keyboard's first group).
    std::optional<std::uint8_t> keycodeOf(std::uint32_t keysym) const
    {
        for (int column = 0; column < std::min(m_perCode, 2); ++column) {
            for (std::size_t i = std::size_t(column); i < m_keysyms.size();
                 i += std::size_t(m_perCode)) {
                if (m_keysyms[i] == keysym)
                    return std::uint8_t(m_first + int(i) / m_perCode);
            }
        }
        return std::nullopt;
    }

    // Whether the key `code` gives `keysym` at any level.
    bool gives(std::uint8_t code, std::uint32_t keysym) const
    {
        if (m_perCode <= 0 || code < m_first)
            return false;
        const std::size_t start = std::size_t(code - m_first) * std::size_t(m_perCode);
        for (std::size_t i = start; i < start + std::size_t(m_perCode) && i < m_keysyms.size();
             ++i) {
            if (m_keysyms[i] == keysym)
                return true;
        }
        return false;
    }

private:
    std::uint8_t m_first = 0;
    int m_perCode = 0;
    std::vector<xcb_keysym_t> m_keysyms;
};

} // namespace

X11Foreground::X11Foreground(X11Link &link) : m_link(link)
{
    m_link.listen(&m_lifetime,
                  [this](const xcb_generic_event_t &event) { return keyEvent(event); });
}

X11Foreground::~X11Foreground()
{
    for (const auto &[id, grab] : m_grabs)
        ungrab(grab);
}

Foreground::WindowId X11Foreground::idOf(QObject *window)
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    return qwindow && qwindow->handle() ? WindowId(qwindow->winId()) : 0;
}

std::optional<std::uint8_t> X11Foreground::keycodeOf(std::uint32_t keysym, Masks &masks)
{
    xcb_connection_t *connection = m_link.connection();
    const Keymap keymap(connection);
    xcb_generic_error_t *error = nullptr;
    const auto modifiers = reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), &error));
    std::free(error);
    if (modifiers) {
        const int perModifier = modifiers->keycodes_per_modifier;
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        // Mod1 to Mod5: Shift, Lock and Control are fixed.
        for (int m = 3; m < 8; ++m) {
            for (int k = 0; k < perModifier; ++k) {
                const xcb_keycode_t code = codes[m * perModifier + k];
                if (code == 0)
                    continue;
                const auto mask = std::uint16_t(1u << m);
                if (keymap.gives(code, kNumLock))
                    masks.numLock |= mask;
                if (keymap.gives(code, kAltLeft) || keymap.gives(code, kAltRight))
                    masks.alt |= mask;
                if (keymap.gives(code, kSuperLeft) || keymap.gives(code, kSuperRight))
                    masks.super |= mask;
            }
        }
    }
    return keymap.keycodeOf(keysym);
}

bool X11Foreground::grabKey(int id, const HotKey &key, std::function<void(WindowId)> pressed)
{
    releaseKey(id);
    Masks masks;
    const auto keycode = keycodeOf(key.x11Keysym(), masks);
    if (!keycode || m_link.root() == XCB_WINDOW_NONE)
        return false;

    Grab grab;
    grab.keycode = *keycode;
    if (key.modifiers.testFlag(Qt::ControlModifier))
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (key.modifiers.testFlag(Qt::ShiftModifier))
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (key.modifiers.testFlag(Qt::AltModifier)) {
        if (!masks.alt)
            return false;
        grab.modifiers |= masks.alt;
    }
    if (key.modifiers.testFlag(Qt::MetaModifier)) {
        if (!masks.super)
            return false;
        grab.modifiers |= masks.super;
    }
    // The key works whether CapsLock and NumLock are on or not.
    std::vector<std::uint16_t> alsoWith{0, XCB_MOD_MASK_LOCK};
    if (masks.numLock && !(masks.numLock & grab.modifiers)) {
        alsoWith.push_back(masks.numLock);
        alsoWith.push_back(std::uint16_t(masks.numLock | XCB_MOD_MASK_LOCK));
    }

    // Each grab is checked before the next: a key that another client
    // holds gives an error, taken here, and all of the key is let go.
    xcb_connection_t *connection = m_link.connection();
    for (const std::uint16_t also : alsoWith) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 0, m_link.root(), std::uint16_t(grab.modifiers | also),
                                 grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            std::free(error);
            ungrab(grab);
            return false;
        }
        grab.alsoWith.push_back(also);
    }
    grab.pressed = std::move(pressed);
    m_grabs[id] = std::move(grab);
    return true;
}

void X11Foreground::ungrab(const Grab &grab)
{
    for (const std::uint16_t also : grab.alsoWith)
        xcb_ungrab_key(m_link.connection(), grab.keycode, m_link.root(),
                       std::uint16_t(grab.modifiers | also));
    xcb_flush(m_link.connection());
}

void X11Foreground::releaseKey(int id)
{
    const auto found = m_grabs.find(id);
    if (found == m_grabs.end())
        return;
    ungrab(found->second);
    m_grabs.erase(found);
}

bool X11Foreground::keyEvent(const xcb_generic_event_t &event)
{
    const int type = event.response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Only the grabs deliver key events to the root window.
    const auto &key = reinterpret_cast<const xcb_key_press_event_t &>(event);
    if (key.event != m_link.root())
        return false;
    for (auto &entry : m_grabs) {
        const int id = entry.first;
        Grab &grab = entry.second;
        if (grab.keycode != key.detail)
            continue;
        if (type == XCB_KEY_RELEASE) {
            // Whatever modifiers are still held.
            if (grab.held) {
                grab.held = false;
                grab.releasedAt = key.time;
            }
            continue;
        }
        const std::uint16_t state = key.state & 0xff;
        if (std::none_of(grab.alsoWith.begin(), grab.alsoWith.end(),
                         [&](std::uint16_t also) { return state == (grab.modifiers | also); }))
            continue;
        // A held key repeats as a release and a press at one time.
        const bool repeat = grab.held || key.time == grab.releasedAt;
        grab.held = true;
        if (repeat)
            break;
        m_pressedAt = key.time;
        const WindowId active = activeWindow();
        // Answered from the event loop, not from within the filter; the key
        // may have been let go meanwhile.
        QMetaObject::invokeMethod(
            &m_lifetime,
            [this, id, active] {
                const auto found = m_grabs.find(id);
                if (found == m_grabs.end() || !found->second.pressed)
                    return;
                const auto pressed = found->second.pressed;
                pressed(active);
            },
            Qt::QueuedConnection);
        break;
    }
    // Qt sees the event too: it takes its time as that of the last input,
    // so that its own requests to the window manager (a window shown,
    // activated) carry the key's time and are not refused as stale.
    return false;
}

Foreground::WindowId X11Foreground::activeWindow()
{
    if (!m_link.windowManagerSupports("_NET_ACTIVE_WINDOW"))
        return 0;
    const auto active =
        m_link.property32(m_link.root(), m_link.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    return active && !active->values.empty() ? active->values.front() : 0;
}

void X11Foreground::requestActivation(xcb_window_t window)
{
    if (window == XCB_WINDOW_NONE)
        return;
    if (m_link.windowManagerSupports("_NET_ACTIVE_WINDOW")) {
        // Source 2, as a pager asks: the window manager obeys at once.
        m_link.sendToWindowManager(window, m_link.atom("_NET_ACTIVE_WINDOW"),
                                   {2, m_pressedAt, 0, 0, 0});
        return;
    }
    // Without a window manager: the window raised and given the focus
    // itself. A window that is gone gives an error, taken here.
    xcb_connection_t *connection = m_link.connection();
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    const xcb_void_cookie_t raised =
        xcb_configure_window_checked(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    const xcb_void_cookie_t focused =
        xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT, window, m_pressedAt);
    std::free(xcb_request_check(connection, raised));
    std::free(xcb_request_check(connection, focused));
}

void X11Foreground::activate(QObject *window)
{
    requestActivation(xcb_window_t(idOf(window)));
}

void X11Foreground::activate(WindowId window)
{
    requestActivation(xcb_window_t(window));
}

std::optional<bool> X11Foreground::onTop(QObject *window)
{
    const auto id = xcb_window_t(idOf(window));
    if (id == XCB_WINDOW_NONE || !m_link.windowManagerSupports("_NET_WM_STATE_ABOVE"))
        return std::nullopt;
    const xcb_atom_t above = m_link.atom("_NET_WM_STATE_ABOVE");
    // A window manager keeps a few states at a time.
    const auto states = m_link.property32(id, m_link.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return states
        && std::find(states->values.begin(), states->values.end(), above) != states->values.end();
}

void X11Foreground::setOnTop(QObject *window, bool on)
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    const auto id = xcb_window_t(idOf(window));
    if (!qwindow || id == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t state = m_link.atom("_NET_WM_STATE");
    const xcb_atom_t above = m_link.atom("_NET_WM_STATE_ABOVE");
    if (qwindow->isVisible()) {
        // _NET_WM_STATE_ADD or _REMOVE, from an application (source 1).
        m_link.sendToWindowManager(id, state, {on ? 1u : 0u, above, 0, 1, 0});
        return;
    }
    // A window not yet mapped states its own; Qt adds its states to those it
    // finds there when it maps the window.
    const auto held = m_link.property32(id, state, XCB_ATOM_ATOM, 64);
    std::vector<std::uint32_t> states = held ? held->values : std::vector<std::uint32_t>();
    states.erase(std::remove(states.begin(), states.end(), above), states.end());
    if (on)
        states.push_back(above);
    m_link.replaceProperty32(id, state, XCB_ATOM_ATOM, states);
}
