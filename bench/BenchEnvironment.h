// An environment for benchmarks: a given program folder, a 1024 x 768
// screen, Windows 10's scroll-bar colour, and a clipboard and URL handler
// that do nothing.
#pragma once

#include "core/Environment.h"

#include <QApplication>

#include <benchmark/benchmark.h>

class BenchEnvironment : public Environment {
public:
    explicit BenchEnvironment(QString folder) : m_folder(std::move(folder)) {}
    QString programFolder() const override { return m_folder; }
    double twipsPerPixel() const override { return 15.0; }
    QSizeF screenSizeTwips() const override { return {15360, 11520}; }
    // Windows 10's.
    quint32 scrollBarColour() const override { return 0xc8c8c8; }
    void clearClipboard() override {}
    void setClipboardText(const QString &) override {}
    void openUrl(const QUrl &) override {}

private:
    QString m_folder;
};

// main() of a benchmark that needs widgets: runs them on the offscreen
// platform.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
