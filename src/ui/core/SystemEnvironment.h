// The real environment: the executable's folder, the user's configuration
// folder, the primary screen, the system clipboard and QDesktopServices.
#pragma once

#include "core/Environment.h"

class SystemEnvironment : public Environment {
public:
    QString programFolder() const override;
    QString userConfigFolder() const override;
    double twipsPerPixel() const override;
    QSizeF screenSizeTwips() const override;
    void clearClipboard() override;
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;
};
