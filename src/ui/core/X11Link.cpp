/*
 * Wraps the connection Qt's xcb platform opened so the rest of the program can read and write
 * properties, send messages to the window manager and see raw events. get() builds one link lazily
 * as a child of the application; the constructor takes the first screen's root and installs the
 * link as a native event filter. Atoms are cached by name, while the window manager's presence and
 * support list are read from the server on every call. Property reads and checked writes wait for
 * the server's answer and absorb its errors. Events go to listeners in the order they called
 * listen(), until one returns true.
 */
#include "core/X11Link.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

// An xcb reply, freed as it goes.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply stays a null pointer, and freeing it is a no-op, so callers test it like any
// pointer.
template <typename T>
Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

} // namespace

X11Link *X11Link::get()
{
#if QT_CONFIG(xcb)
    // A QPointer goes null once the link is destroyed with its application, so a later call builds
    // a fresh link rather than returning a dangling one.
    static QPointer<X11Link> link;
    if (link)
        return link;
    // A program running only a QCoreApplication has no platform connection, so it gets no link.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    const auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    // On a platform other than xcb there is no X11 interface or connection, so there is no link.
    if (!x11 || !x11->connection())
        return nullptr;
    // A child of the application: it goes when the application does.
    link = new X11Link(x11->connection(), application);
    return link;
#else
    return nullptr;
#endif
}

X11Link::X11Link(xcb_connection_t *connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    // Only the first screen is used; with no screens m_root stays XCB_WINDOW_NONE, and
    // windowManagerSupports() and sendToWindowManager() then do nothing.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem > 0)
        m_root = screens.data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Link::~X11Link()
{
    // The application may already be gone by the time the link is destroyed, and then there is no
    // filter list to leave.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

xcb_atom_t X11Link::atom(const char *name)
{
    const QByteArray key(name);
    // Only atoms the server gave are cached, so a failed lookup is asked again next time.
    const auto found = m_atoms.constFind(key);
    if (found != m_atoms.constEnd())
        return *found;
    xcb_generic_error_t *error = nullptr;
    const auto answer = reply(
        xcb_intern_atom_reply(m_connection,
                              xcb_intern_atom(m_connection, 0, std::uint16_t(key.size()), name),
                              &error));
    // The error is freed whether or not one came back; free(nullptr) does nothing.
    std::free(error);
    if (!answer)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, answer->atom);
    return answer->atom;
}

bool X11Link::windowManagerRuns()
{
    // The window manager names a window of its own on the root window, and
    // the same window on itself; a window manager that ended leaves the
    // root's properties behind, but not its window.
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto named = property32(m_root, check, XCB_ATOM_WINDOW, 1);
    if (!named || named->values.empty())
        return false;
    // If the named window no longer exists, property32 absorbs the error and returns nothing, so a
    // stale check property reads as no window manager.
    const auto itself = property32(named->values.front(), check, XCB_ATOM_WINDOW, 1);
    return itself && !itself->values.empty() && itself->values.front() == named->values.front();
}

bool X11Link::windowManagerSupports(const char *name)
{
    const xcb_atom_t wanted = atom(name);
    // The cheap checks come first; windowManagerRuns() costs two round trips before the support
    // list itself is read.
    if (wanted == XCB_ATOM_NONE || m_root == XCB_WINDOW_NONE || !windowManagerRuns())
        return false;
    // A window manager lists a few hundred atoms at most.
    const auto supported = property32(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported)
        return false;
    for (const std::uint32_t listed : supported->values) {
        if (listed == wanted)
            return true;
    }
    return false;
}

std::optional<X11Link::Values32> X11Link::property32(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type, std::uint32_t most)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    // An error (a window destroyed meanwhile) is taken here, so that it
    // never reaches Qt's handler as a warning.
    xcb_generic_error_t *error = nullptr;
    const auto answer = reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, property, type, 0, most),
                               &error));
    std::free(error);
    // When the property exists with another type, the server still answers, but with that type and
    // no data; this check turns that into nothing.
    if (!answer || answer->type != type || answer->format != 32)
        return std::nullopt;
    const int length = xcb_get_property_value_length(answer.get());
    if (length < 0 || length % 4 != 0)
        return std::nullopt;
    const auto *first = static_cast<const std::uint32_t *>(xcb_get_property_value(answer.get()));
    Values32 read;
    read.values.assign(first, first + length / 4);
    // bytes_after counts the bytes left beyond those read. For example, reading at most 5 from a
    // property of 6 values gives 5 values with bytes_after 4, so held is 6.
    read.held = read.values.size() + answer->bytes_after / 4;
    return read;
}

bool X11Link::replaceProperty32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                const std::vector<std::uint32_t> &values)
{
    if (property == XCB_ATOM_NONE)
        return false;
    // The checked variants are needed because xcb_request_check only reports errors for checked
    // requests; it waits for the server to process them.
    const xcb_void_cookie_t cookie = values.empty()
        ? xcb_delete_property_checked(m_connection, window, property)
        : xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, window, property, type,
                                      32, std::uint32_t(values.size()), values.data());
    xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
    const bool done = error == nullptr;
    std::free(error);
    return done;
}

void X11Link::sendToWindowManager(xcb_window_t window, xcb_atom_t type,
                                  const std::array<std::uint32_t, 5> &data)
{
    if (type == XCB_ATOM_NONE || m_root == XCB_WINDOW_NONE)
        return;
    // Zero-initialised, so every field not set below, including unused data words, goes out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    // The window manager selects substructure redirect on the root, so a message sent to the root
    // with these masks reaches it whichever window it is about.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // Flushed at once, so the request is not held until Qt next flushes the connection.
    xcb_flush(m_connection);
}

void X11Link::listen(QObject *owner, Listener listener)
{
    // No duplicates are removed: an owner that listens twice hears each event twice, in order of
    // listening.
    m_listeners.push_back({owner, std::move(listener)});
}

bool X11Link::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_listeners.empty() || eventType != "xcb_generic_event_t" || !message)
        return false;
    // Those whose owners are gone leave; the rest hear of the event from a
    // copy, since a listener may add listeners or destroy owners.
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [](const Listening &l) { return !l.owner; }),
                      m_listeners.end());
    const std::vector<Listening> listeners = m_listeners;
    const auto &event = *static_cast<const xcb_generic_event_t *>(message);
    for (const Listening &l : listeners) {
        // The owner is checked again because an earlier listener in this round may have destroyed
        // it; returning true also stops the listeners after this one.
        if (l.owner && l.listener(event))
            return true;
    }
    return false;
}
