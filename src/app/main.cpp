// Marshveil: a companion tool for players of Marshveil.
#include "core/App.h"
#include "core/ApplicationSetup.h"
#include "core/FrmMain.h"
#include "core/SystemEnvironment.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    SystemEnvironment environment;
    App app(environment);
    app.frmMain.show();
    return QApplication::exec();
}
