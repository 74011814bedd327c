/*
 * Implements the test doubles of the environment. The frame source answers only as a test
 * configures it. The foreground records grabbed keys, activations and on-top requests, and
 * delivers key presses through the event loop. The file helpers read and write inside the
 * temporary program and user folders. The doubles keep their state in public members, so a test
 * sets answers beforehand and inspects what was recorded afterwards.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

void writeWhole(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // The parent folder is made first, since the user folder does not exist until something is
    // written there. A file that cannot be opened is left unwritten, with no error reported.
    QDir().mkpath(QFileInfo(file).path());
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool TestFrameSource::ask(QObject *window)
{
    asked.emplace_back(window);
    // Counted by the window's visible property, so a window asked for before it is shown does not
    // count.
    if (window->property("visible").toBool())
        ++askedWhileShown;
    // A new window may take the place in memory of one destroyed.
    m_stated.erase(window);
    // A frame is stored only when the source states frames and has an answer ready. Otherwise
    // read() gives nothing until state() is called.
    if (states && answer)
        m_stated[window] = *answer;
    return states;
}

std::optional<QMargins> TestFrameSource::read(QObject *window, int)
{
    const auto it = m_stated.find(window);
    if (it == m_stated.end())
        return std::nullopt;
    return it->second;
}

void TestFrameSource::watch(QObject *window, std::function<void(const QMargins &)> stated)
{
    m_watchers.emplace_back(window, std::move(stated));
}

void TestFrameSource::state(QObject *window, const QMargins &frame)
{
    m_stated[window] = frame;
    // A copy: a watcher may move or close its window.
    const auto watchers = m_watchers;
    for (const auto &[watched, stated] : watchers) {
        // A watcher whose window was destroyed holds a null QPointer and is skipped.
        if (watched && watched == window)
            stated(frame);
    }
}

Foreground::WindowId TestForeground::idOf(QObject *window)
{
    return WindowId(reinterpret_cast<quintptr>(window));
}

bool TestForeground::grabKey(int id, const HotKey &key, std::function<void(WindowId)> pressed)
{
    // Any earlier key under the same id is released first, so a refused grab also leaves the id
    // with no key.
    releaseKey(id);
    for (const HotKey &held : heldElsewhere) {
        if (held == key)
            return false;
    }
    taken[id] = key;
    m_pressed[id] = std::move(pressed);
    return true;
}

void TestForeground::releaseKey(int id)
{
    taken.erase(id);
    m_pressed.erase(id);
}

bool TestForeground::press(int id)
{
    if (!m_pressed.count(id))
        return false;
    // The active window is captured at the press. The handler gets that window even if another is
    // activated before the queued call runs.
    const WindowId at = active;
    // Queued on m_lifetime, so the handler runs from the event loop and is dropped if this object
    // is destroyed first. The id is looked up again when it runs, so a key released in between is
    // not delivered.
    QMetaObject::invokeMethod(
        &m_lifetime,
        [this, id, at] {
            const auto found = m_pressed.find(id);
            if (found != m_pressed.end()) {
                const auto pressed = found->second;
                pressed(at);
            }
        },
        Qt::QueuedConnection);
    return true;
}

void TestForeground::activate(QObject *window)
{
    active = idOf(window);
    // QWindow::requestActivate(), a slot: this library knows no QtGui.
    QMetaObject::invokeMethod(window, "requestActivate");
}

void TestForeground::activate(WindowId window)
{
    active = window;
    focusGivenTo.push_back(window);
}

std::optional<bool> TestForeground::onTop(QObject *window)
{
    const auto found = above.find(window);
    // A window never set reads as false, never as nothing.
    return found != above.end() && found->second;
}

void TestForeground::setOnTop(QObject *window, bool on)
{
    above[window] = on;
    onTopRequests.push_back({window, on, window->property("visible").toBool()});
}

void TestForeground::offerOnTop(QObject *window, bool on)
{
    menuItem[window] = on;
}

// The user folder is only a path inside userDir. It is not created here.
TestEnvironment::TestEnvironment()
    : folder(dir.path()), userFolder(userDir.filePath(QStringLiteral("Marshveil")))
{
}

void TestEnvironment::clearClipboard()
{
    clipboard.reset();
    ++clipboardClears;
}

void TestEnvironment::setClipboardText(const QString &text)
{
    clipboard = text;
}

void TestEnvironment::writeFile(const QString &name, const QByteArray &content) const
{
    writeWhole(programFile(name), content);
}

QByteArray TestEnvironment::readFile(const QString &name) const
{
    return readWhole(programFile(name));
}

QString TestEnvironment::userFile(const QString &name) const
{
    return userFolder + QLatin1Char('/') + name;
}

void TestEnvironment::writeUserFile(const QString &name, const QByteArray &content) const
{
    writeWhole(userFile(name), content);
}

QByteArray TestEnvironment::readUserFile(const QString &name) const
{
    return readWhole(userFile(name));
}

void TestEnvironment::installSampleData(bool maps) const
{
    QFile::copy(QStringLiteral(MARSHVEIL_SAMPLE_DATABASE), programFile(QStringLiteral("info.mvd")));
    if (!maps)
        return;
    QDir().mkpath(programFile(QStringLiteral("map")));
    const QDir source(QStringLiteral(MARSHVEIL_SAMPLE_MAPS));
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), programFile(QStringLiteral("map/") + name));
}
