// The keys that bring the chat and exam windows forward from anywhere on
// the desktop, the game included (their texts in Choices). A press shows
// its window as its launcher button does (loading it when it was never
// loaded; for the exam window ExamWindowOpen is set), brings it above every
// other window, activates it and puts the focus in its combo box with the
// box's text selected. The same key pressed while its window is the
// active one gives the focus back to the window that had it before
// (FocusReturn).
//
// The keys are taken from the whole desktop through the environment's
// Foreground while this object lives. A key that cannot be read, or that
// another program holds, is not taken, and nothing is said.
#pragma once

#include "core/FocusReturn.h"

#include <QObject>

#include <cstdint>
#include <vector>

class App;
class FrmMain;
class LookupWindow;
struct Choices;

class LookupKeys : public QObject {
    Q_OBJECT

public:
    LookupKeys(App &app, FrmMain &main);
    ~LookupKeys() override;

    // Takes the keys that `choices` name.
    void grab(const Choices &choices);

    // A press of the key of the launcher button `index` (1 the chat window,
    // 2 the exam window), with the window active at the press.
    void pressed(std::int16_t index, Foreground::WindowId active);

private:
    LookupWindow *shown(std::int16_t index) const;

    App &m_app;
    FrmMain &m_main;
    FocusReturn m_focusReturn;
    std::vector<int> m_taken;
};
