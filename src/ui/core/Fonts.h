// The interface's typeface.
#pragma once

#include <QFont>

// 宋体 where the system has it, else a font with the same 12-pixel cell at
// 9 pt (AR PL UMing), else any Chinese font; Qt takes the first family that
// is installed when it draws, without listing every font at start.
QFont songFont(int pointSize = 9);
