// The real environment: the executable's folder, the user's configuration
// folder, the primary screen, the system's colours, the frames an X window
// manager states (none elsewhere: Windows' own windows know theirs), keys
// of the whole desktop and windows above the others under X11 and on
// Windows (none elsewhere, Wayland among them), the system clipboard and
// QDesktopServices.
#pragma once

#include "core/Environment.h"

#include <memory>

class SystemEnvironment : public Environment {
public:
    SystemEnvironment();
    ~SystemEnvironment() override;

    QString programFolder() const override;
    QString userConfigFolder() const override;
    double twipsPerPixel() const override;
    QSizeF screenSizeTwips() const override;
    // On Windows GetSysColor(COLOR_SCROLLBAR). Elsewhere there is no such
    // system colour: the nearest of the palette's, its Mid (between the
    // button face and its shadow), which is the scroll-bar colour itself on
    // Windows 10 (200, 200, 200, with the face at 240 and the shadow at 160).
    quint32 scrollBarColour() const override;
    FrameSource &frameSource() override;
    Foreground &foreground() override;
    void clearClipboard() override;
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;

private:
    std::unique_ptr<FrameSource> m_frames;
    std::unique_ptr<Foreground> m_foreground;
};
