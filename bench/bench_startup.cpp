// Start-up to the main window shown, for `bench/startup.sh`: with the
// argument "marshveil" the program's own start-up (its application set-up,
// settings, map list, the map viewer) from the program folder given second; with "bare" a plain
// Qt Widgets window started the same way. Either exits once its window is
// on the screen.
#include "BenchEnvironment.h"
#include "core/App.h"
#include "core/ApplicationSetup.h"
#include "core/FrmMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("marshveil")) {
        setUpApplication();
        BenchEnvironment env(args[2]);
        App app(env);
        FrmMain &main = app.frmMain.show();
        return QTest::qWaitForWindowExposed(&main) ? 0 : 1;
    }
    QWidget window;
    window.resize(206, 197);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? 0 : 1;
}
