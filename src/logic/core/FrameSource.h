// The frame that a window manager draws around the program's top-level
// windows, as the window manager itself states it. A window's Left, Top,
// Width and Height are those of its outer frame, so a window placed by
// them needs its frame: where the window manager states it, the program
// asks for it before a window is first shown and hears of it whenever it is
// stated anew, with no event of the window's own.
#pragma once

#include <QMargins>
#include <QObject>

#include <functional>
#include <optional>

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Asks the window manager for the frame it puts around `window` (a
    // top-level QWindow whose native window exists), best before the window
    // is first shown. True when the window manager states frames: the frame
    // of `window` is then read with read() and told through watch(). False
    // where no one states them (no window manager that does, or a platform
    // whose own windows know their frame); nothing is ever told then.
    virtual bool ask(QObject *window) = 0;

    // The frame last stated for `window`: left, top, right and bottom, in
    // pixels. When none is stated yet, waits at most `waitMs` milliseconds
    // for one without running the event loop. Nothing when none comes.
    virtual std::optional<QMargins> read(QObject *window, int waitMs) = 0;

    // Calls `stated` with the frame each time the window manager states it
    // for `window`, the same frame again included, until `window` is
    // destroyed. The call comes from the event loop, through no event of the
    // window's own.
    virtual void watch(QObject *window, std::function<void(const QMargins &)> stated) = 0;
};

// Where no one states frames.
class NoFrameSource : public FrameSource {
public:
    bool ask(QObject *) override { return false; }
    std::optional<QMargins> read(QObject *, int) override { return std::nullopt; }
    void watch(QObject *, std::function<void(const QMargins &)>) override {}
};
