/*
 * Answers the program's questions about the real system: folders from Qt's standard locations, the
 * primary screen's measures in twips, a scroll-bar colour packed as 0xRRGGBB, the clipboard and
 * opening links. The frame source and the foreground are built on their first call and cached in
 * unique_ptrs. Each picks the X11 implementation when an X11 link exists, the Windows one
 * (foreground only) on Qt's "windows" platform, and otherwise a fallback that does nothing, so
 * callers always get an object back.
 */
#include "core/SystemEnvironment.h"

#include "core/Twips.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "core/WinForeground.h"

#include <windows.h>
#endif

#ifdef MARSHVEIL_X11
#include "core/X11Foreground.h"
#include "core/X11FrameSource.h"
#endif

SystemEnvironment::SystemEnvironment() = default;
SystemEnvironment::~SystemEnvironment() = default;

QString SystemEnvironment::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}

QString SystemEnvironment::userConfigFolder() const
{
    // For example ~/.config/Marshveil on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

double SystemEnvironment::twipsPerPixel() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, Twips::perPixel is handed zero dots per inch and decides that case
    // itself.
    return Twips::perPixel(screen ? screen->logicalDotsPerInch() : 0.0);
}

QSizeF SystemEnvironment::screenSizeTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The screen's size is in logical pixels, so at 15 twips per pixel a 1920 by 1080 screen gives
    // 28800 by 16200 twips.
    const double perPixel = twipsPerPixel();
    const QSize size = screen->size();
    return {size.width() * perPixel, size.height() * perPixel};
}

quint32 SystemEnvironment::scrollBarColour() const
{
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_SCROLLBAR); // 0x00BBGGRR
    // COLORREF stores red in the low byte, so the bytes are swapped into 0xRRGGBB: red 200, green
    // 100, blue 50 becomes 0x00C86432.
    return quint32(GetRValue(colour)) << 16 | quint32(GetGValue(colour)) << 8
        | quint32(GetBValue(colour));
#else
    // rgb() is 0xAARRGGBB; masking off the alpha byte leaves the same 0xRRGGBB layout as the
    // Windows branch.
    return QGuiApplication::palette().color(QPalette::Mid).rgb() & 0xffffffu;
#endif
}

FrameSource &SystemEnvironment::frameSource()
{
    // Made on first use, once Qt's platform is running.
    if (!m_frames) {
#ifdef MARSHVEIL_X11
        if (X11Link *link = X11Link::get())
            m_frames = std::make_unique<X11FrameSource>(*link);
#endif
        // Reached on builds without X11 support or when no X11 link can be had.
        if (!m_frames)
            m_frames = std::make_unique<NoFrameSource>();
    }
    return *m_frames;
}

Foreground &SystemEnvironment::foreground()
{
    // Made on first use, once Qt's platform is running: on the platform
    // of the window system itself, not offscreen.
    if (!m_foreground) {
#ifdef MARSHVEIL_X11
        if (X11Link *link = X11Link::get())
            m_foreground = std::make_unique<X11Foreground>(*link);
#endif
#ifdef Q_OS_WIN
        if (QGuiApplication::platformName() == QLatin1String("windows"))
            m_foreground = std::make_unique<WinForeground>();
#endif
        // A Windows build running on another Qt platform, such as offscreen, also ends here.
        if (!m_foreground)
            m_foreground = std::make_unique<NoForeground>();
    }
    return *m_foreground;
}

void SystemEnvironment::clearClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void SystemEnvironment::setClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void SystemEnvironment::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
