// The real environment: the executable's folder, the user's configuration
// folder, the primary screen, the frames an X window manager states (none
// elsewhere: Windows' own windows know theirs), the system clipboard and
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
    FrameSource &frameSource() override;
    void clearClipboard() override;
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;

private:
    std::unique_ptr<FrameSource> m_frames;
};
