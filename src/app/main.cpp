// Marshveil: a companion tool for players of Marshveil.
#include "core/App.h"
#include "core/Fonts.h"
#include "core/FrmMain.h"
#include "core/SystemEnvironment.h"

#include <QApplication>
#include <QIcon>

namespace {

// Group boxes drawn with their caption on the frame line, so that the
// controls placed just below the caption keep clear of the frame.
const char kStyleSheet[] = "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                           " margin-top: 6px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                           " padding: 0 2px; }";

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marshveil"));
    QIcon icon;
    for (const char *size : {"-32", "-48", ""})
        icon.addFile(QStringLiteral(":/art/marshveil%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    // The hidden map viewer outlives the other windows; the main window's
    // close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(songFont());
    application.setStyleSheet(QString::fromLatin1(kStyleSheet));

    SystemEnvironment environment;
    App app(environment);
    app.frmMain.show();
    return QApplication::exec();
}
