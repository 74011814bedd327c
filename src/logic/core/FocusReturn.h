// Where a lookup window's key takes the focus: to its window, or, when its
// window is the active one, back to the window that had the focus before
// the key brought it forward (the game). Pressing the other lookup window's
// key meanwhile does not change which window gets the focus back.
#pragma once

#include "core/Foreground.h"

class FocusReturn {
public:
    using WindowId = Foreground::WindowId;

    struct Step {
        // False: bring the key's window forward. True: give the focus to
        // `to`.
        bool giveBack = false;
        WindowId to = 0;
    };

    // A press of the key of the window `own` (0 when it is not shown), with
    // `active` the window the system had active at the press (0 when it
    // does not say), which is one of the windows the keys bring forward
    // when `activeIsLookup`. The key's own window active gives the focus
    // back to the window remembered, when there is one other than it;
    // otherwise the window is brought forward, and the active window is
    // remembered, unless it is a lookup window while one is remembered
    // already.
    Step pressed(WindowId own, WindowId active, bool activeIsLookup);

    // The window that gets the focus back; 0 before any.
    WindowId remembered() const { return m_back; }

private:
    WindowId m_back = 0;
};
