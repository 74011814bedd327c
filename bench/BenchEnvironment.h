// An environment for benchmarks: a given program folder, a 1024 x 768
// screen, and a clipboard and URL handler that do nothing.
#pragma once

#include "core/Environment.h"

class BenchEnvironment : public Environment {
public:
    explicit BenchEnvironment(QString folder) : m_folder(std::move(folder)) {}
    QString programFolder() const override { return m_folder; }
    double twipsPerPixel() const override { return 15.0; }
    QSizeF screenSizeTwips() const override { return {15360, 11520}; }
    void clearClipboard() override {}
    void setClipboardText(const QString &) override {}
    void openUrl(const QUrl &) override {}

private:
    QString m_folder;
};
