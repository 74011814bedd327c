// Marshveil: a companion tool for players of Marshveil.
#include "core/App.h"
#include "app/ApplicationSetup.h"
#include "app/FrmMain.h"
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
