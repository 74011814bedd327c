// The program as one start sees it, on a test's environment: started by
// showing the main window, closed by closing it, as a player does.
#pragma once

#include "TestEnvironment.h"
#include "app/FrmMain.h"
#include "core/App.h"

#include <memory>

struct ProgramRun {
    explicit ProgramRun(TestEnvironment &environment) : env(environment), app(new App(env)) {}
    FrmMain &start() { return app->frmMain.show(); }
    void close()
    {
        if (FrmMain *main = app->frmMain.get())
            main->close();
    }
    TestEnvironment &env;
    std::unique_ptr<App> app;
};
