// The link labels' pointer: a pointing hand of the program's own, not the
// system's, as the design has it: 32 x 32 pixels in the 16 colours of a
// Windows cursor (this one uses black, white and dark grey), its hot spot
// the tip of the raised finger at (12, 1).
#pragma once

#include <QCursor>

QCursor handCursor();
