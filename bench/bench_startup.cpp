// Start-up to the main window on the screen, for `bench/startup.sh`: with
// the argument "marshveil" the program's own start-up (its application
// set-up, settings, map list, the map viewer) from the program folder given
// second; with "reference" a bare Qt Widgets window, started the same way,
// that shows one line of Chinese text in the program's typeface (the least
// any window of this program costs: fontconfig and FreeType included).
//
// Either prints, once its window is on the screen and drawn, the CPU time
// the process has used so far (microseconds, user and system) and its
// resident memory (kB), then exits.
#include "BenchEnvironment.h"
#include "core/App.h"
#include "app/ApplicationSetup.h"
#include "core/Fonts.h"
#include "app/FrmMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>

namespace {

int report(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL
        + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    long long rss = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    std::printf("%lld %lld\n", cpu, rss);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("marshveil")) {
        setUpApplication();
        BenchEnvironment env(args[2]);
        App app(env);
        return report(app.frmMain.show());
    }
    QApplication::setFont(songFont());
    QWidget window;
    window.resize(206, 197);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("星石成本计算")));
    window.show();
    return report(window);
}
