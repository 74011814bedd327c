// Everything the program touches outside itself: its folder, the per-user
// configuration folder, the screen, a system colour, the window manager's
// frames, the keys and places of the whole desktop, the clipboard and the
// system's URL handler. The windows reach these only through this
// interface, so that tests can stand in for them.
#pragma once

#include "core/Foreground.h"
#include "core/FrameSource.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

class Environment {
public:
    virtual ~Environment() = default;

    // The folder of the program, without a trailing separator. config.mvd,
    // info.mvd and the map folder lie in it.
    virtual QString programFolder() const = 0;

    // The per-user configuration folder, without a trailing separator; it
    // need not exist yet. config.mvd is kept there only when the program
    // folder cannot hold it. Empty when there is no such folder.
    virtual QString userConfigFolder() const { return {}; }

    // Twips per logical pixel of the primary screen (15 at 96 dpi).
    virtual double twipsPerPixel() const = 0;

    // The primary screen's size in twips.
    virtual QSizeF screenSizeTwips() const = 0;

    // The system's scroll-bar colour as 0xRRGGBB: the back colour of the
    // main window's two tinted frames.
    virtual quint32 scrollBarColour() const = 0;

    // The frames the window manager draws around the program's windows,
    // where it states them; by default no one does.
    virtual FrameSource &frameSource()
    {
        static NoFrameSource none;
        return none;
    }

    // Keys for the whole desktop, activating a window from them, and
    // windows that stay above the others, where the system offers them; by
    // default it offers none.
    virtual Foreground &foreground()
    {
        static NoForeground none;
        return none;
    }

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    // Hands a web or mail address to the system's default handler.
    virtual void openUrl(const QUrl &url) = 0;

    // `name` inside the program folder.
    QString programFile(const QString &name) const
    {
        return programFolder() + QLatin1Char('/') + name;
    }
};
