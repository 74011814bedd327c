// The running program: its environment, its settings and its five windows.
// Declared here, with the window mechanism, so that every window can reach
// the others through it without knowing them; made in app/AppWindows.cpp,
// where the program's windows are put together (making them needs them
// all).
#pragma once

#include "core/Environment.h"
#include "core/FormSlot.h"
#include "core/Settings.h"

class FrmMain;
class FrmMap;
class FrmChat;
class FrmExam;
class FrmOption;

class App {
public:
    explicit App(Environment &environment);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    Environment &env;
    Settings settings;

    FormSlot<FrmMain> frmMain;
    FormSlot<FrmMap> frmMap;
    FormSlot<FrmChat> frmChat;
    FormSlot<FrmExam> frmExam;
    FormSlot<FrmOption> frmOption;

    // Ends the program at once: the other windows go without running their
    // unload steps, and the event loop stops.
    void endProgram();
};
