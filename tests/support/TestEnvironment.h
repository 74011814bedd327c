// A stand-in for the world outside the program: a temporary program folder,
// a temporary per-user configuration folder (not made until the program
// writes to it), a 1024 x 768 screen at 96 dpi (15360 x 11520 twips), a
// scroll-bar colour of its own, a window manager that states frames only
// when a test says so, keys of the whole desktop that a test presses and
// windows whose place above the others a test reads and sets, and a
// clipboard and URL handler that only record what they are given.
#pragma once

#include "core/Environment.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A window manager that states the frames of windows as a test tells it.
// Until `states` is set it states none, as where there is no such window
// manager: the windows then go by the frames of Qt's platform.
class TestFrameSource : public FrameSource {
public:
    bool ask(QObject *window) override;
    std::optional<QMargins> read(QObject *window, int waitMs) override;
    void watch(QObject *window, std::function<void(const QMargins &)> stated) override;

    // States `frame` for `window` as a window manager does when the frame
    // changes: only the watcher hears of it, the window has no event.
    void state(QObject *window, const QMargins &frame);

    // Whether the window manager states frames at all.
    bool states = false;
    // The frame it answers with at once when asked; nothing: it answers
    // only later, through state().
    std::optional<QMargins> answer;
    // The windows asked for, in order, and how many of them were already
    // shown when asked.
    std::vector<QPointer<QObject>> asked;
    int askedWhileShown = 0;

private:
    std::map<QObject *, QMargins> m_stated;
    std::vector<std::pair<QPointer<QObject>, std::function<void(const QMargins &)>>> m_watchers;
};

// A desktop whose keys a test presses, and whose window system keeps the
// windows' places above the others as the program and the test set them.
// The system's active window is `active`: activating a window makes it so
// (and activates the program's own windows in Qt as well).
class TestForeground : public Foreground {
public:
    // A program's window is known by its address.
    WindowId idOf(QObject *window) override;
    bool grabKey(int id, const HotKey &key, std::function<void(WindowId)> pressed) override;
    void releaseKey(int id) override;
    void activate(QObject *window) override;
    void activate(WindowId window) override;
    std::optional<bool> onTop(QObject *window) override;
    void setOnTop(QObject *window, bool on) override;
    void offerOnTop(QObject *window, bool on) override;

    // Presses the key taken under `id`, as the system does: the program
    // hears of it from the event loop, with `active` the window active at
    // the press. False when no key is taken under `id`.
    bool press(int id);

    // The keys another program holds: grabKey refuses them.
    std::vector<HotKey> heldElsewhere;
    // The keys taken, by id.
    std::map<int, HotKey> taken;
    // The window the system has active.
    WindowId active = 0;
    // The other windows given the focus, in order.
    std::vector<WindowId> focusGivenTo;
    // Each window's place above the others, as the window system has it;
    // a window never set is not above.
    std::map<QObject *, bool> above;
    // Each request of setOnTop, with whether the window was shown then.
    struct OnTopRequest {
        QPointer<QObject> window;
        bool on;
        bool shown;
    };
    std::vector<OnTopRequest> onTopRequests;
    // The system-menu item of each window, checked or not.
    std::map<QObject *, bool> menuItem;

private:
    std::map<int, std::function<void(WindowId)>> m_pressed;
    // The presses not yet heard of end with this object.
    QObject m_lifetime;
};

class TestEnvironment : public Environment {
public:
    TestEnvironment();

    QString programFolder() const override { return folder; }
    QString userConfigFolder() const override { return userFolder; }
    double twipsPerPixel() const override { return 15.0; }
    QSizeF screenSizeTwips() const override { return screen; }
    quint32 scrollBarColour() const override { return scrollBar; }
    FrameSource &frameSource() override { return frames; }
    Foreground &foreground() override { return desktop; }
    void clearClipboard() override;
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override { openedUrls.push_back(url); }

    QTemporaryDir dir;
    QString folder;
    QTemporaryDir userDir;
    QString userFolder;
    QSizeF screen{15360, 11520};
    // A colour no style gives anything, so that where it shows is plain.
    quint32 scrollBar = 0x6b8e23;
    TestFrameSource frames;
    TestForeground desktop;
    // Nothing when cleared and never set since.
    std::optional<QString> clipboard{QStringLiteral("(untouched)")};
    int clipboardClears = 0;
    std::vector<QUrl> openedUrls;

    // Writes `content` to a file of the program folder.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    // The same in the per-user configuration folder.
    QString userFile(const QString &name) const;
    void writeUserFile(const QString &name, const QByteArray &content) const;
    QByteArray readUserFile(const QString &name) const;
    // Copies the sample database (and, with `maps`, the sample maps) in.
    void installSampleData(bool maps = true) const;
};
