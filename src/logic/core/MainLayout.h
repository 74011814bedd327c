// Where the main window's frames and the controls a player starts from
// stand, in twips: a frame within the window's client area, a control
// within its frame. The window and the end-to-end run of the Windows
// program (tests/e2e) both read them from here.
#pragma once

#include <QRectF>

namespace MainLayout {

// The client area.
constexpr double kWidth = 3090;
constexpr double kHeight = 2955;

// The frame "地图" and its map list.
constexpr QRectF kMapFrame{0, 1260, 1515, 615};
constexpr QRectF kMapList{60, 240, 1395, 300};

// The frame "功能项" and its four buttons (地图, 聊天, 科考, 选项), in the
// order of their index.
constexpr QRectF kToolFrame{1560, 1500, 1515, 855};
constexpr QRectF kToolButtons[4] = {{60, 240, 675, 255},
                                    {780, 240, 675, 255},
                                    {60, 540, 675, 255},
                                    {780, 540, 675, 255}};

} // namespace MainLayout
