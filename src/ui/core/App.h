// The running program: its environment, its settings and choices, and its
// five windows. Declared here, with the window mechanism, so that every
// window can reach the others through it without knowing them; made in
// app/AppWindows.cpp, where the program's windows are put together (making
// them needs them all).
#pragma once

#include "core/Choices.h"
#include "core/Environment.h"
#include "core/FormSlot.h"
#include "core/Settings.h"
#include "core/SettingsLocation.h"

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
    // What marshveil.ini keeps beside config.mvd: read at start-up,
    // written when a choice changes and at shut-down.
    Choices choices;

    FormSlot<FrmMain> frmMain;
    FormSlot<FrmMap> frmMap;
    FormSlot<FrmChat> frmChat;
    FormSlot<FrmExam> frmExam;
    FormSlot<FrmOption> frmOption;

    // Where config.mvd is kept (the program folder, or the per-user
    // folder when the program folder cannot hold it).
    SettingsLocation settingsLocation() const;

    // Writes marshveil.ini beside config.mvd as it is kept now; nothing
    // where there is no config.mvd. False when nothing was written.
    bool writeChoices() const;

    // Ends the program at once: the other windows go without running their
    // unload steps, and the event loop stops.
    void endProgram();
    // Whether endProgram() has run.
    bool ending() const { return m_ending; }

private:
    bool m_ending = false;
};
