#include "app/ApplicationSetup.h"

#include "core/Art.h"
#include "core/Fonts.h"
#include "app/Version.h"

#include <QApplication>

namespace {

// Group boxes drawn with their caption on the frame line, so that the
// controls placed just below the caption keep clear of the frame.
const char kStyleSheet[] = "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                           " margin-top: 6px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                           " padding: 0 2px; }";

} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Marshveil"));
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(MARSHVEIL_APP_ID));
    QApplication::setWindowIcon(Art::icon(Art::Picture::Program));
    // The hidden map viewer outlives the other windows; the main window's
    // close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(songFont());
    qApp->setStyleSheet(QString::fromLatin1(kStyleSheet));
}
