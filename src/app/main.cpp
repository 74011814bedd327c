// Marshveil: a companion tool for players of Marshveil.
#include "core/App.h"
#include "core/FrmMain.h"
#include "core/SystemEnvironment.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>

namespace {

// The interface is Chinese: a Chinese font at 9 pt where the default is not.
void useChineseFont()
{
    const QStringList families = QFontDatabase::families();
    const char *const preferred[] = {"宋体", "SimSun", "AR PL UMing CN", "Noto Sans CJK SC"};
    for (const char *name : preferred) {
        const QString family = QString::fromUtf8(name);
        if (families.contains(family)) {
            QFont font(family);
            font.setPointSize(9);
            QApplication::setFont(font);
            return;
        }
    }
}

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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/marshveil.png")));
    // The hidden map viewer outlives the other windows; the main window's
    // close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    useChineseFont();
    application.setStyleSheet(QString::fromLatin1(kStyleSheet));

    SystemEnvironment environment;
    App app(environment);
    app.frmMain.show();
    return QApplication::exec();
}
