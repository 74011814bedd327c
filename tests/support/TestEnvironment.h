// A stand-in for the world outside the program: a temporary program folder,
// a 1024 x 768 screen at 96 dpi (15360 x 11520 twips), and a clipboard and
// URL handler that only record what they are given.
#pragma once

#include "core/App.h"
#include "core/Environment.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class TestEnvironment : public Environment {
public:
    TestEnvironment();

    QString programFolder() const override { return folder; }
    double twipsPerPixel() const override { return 15.0; }
    QSizeF screenSizeTwips() const override { return screen; }
    void clearClipboard() override;
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override { openedUrls.push_back(url); }

    QTemporaryDir dir;
    QString folder;
    QSizeF screen{15360, 11520};
    // Nothing when cleared and never set since.
    std::optional<QString> clipboard{QStringLiteral("(untouched)")};
    int clipboardClears = 0;
    std::vector<QUrl> openedUrls;

    // Writes `content` to a file of the program folder.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    // Copies the sample database (and, with `maps`, the sample maps) in.
    void installSampleData(bool maps = true) const;
};
