// Docking a window to a corner of the screen.
#pragma once

#include "core/Placeable.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

// Windows keep their lower edge this many twips above the screen's bottom
// (room for the taskbar): docked in a bottom corner, at the map viewer's
// first-run place, and the lookup windows when they open.
constexpr double kScreenBottomGap = 400.0;

// Where the outer frame of a window of size `window` stands in `corner` of a
// screen of size `screen` (all twips). The bottom corners keep the window's
// lower edge kScreenBottomGap above the screen's bottom. Nothing for a lock flag
// other than exactly 1 or a corner outside 0..3. No rounding is done here.
std::optional<QPointF> cornerPosition(std::int16_t locked, std::int16_t corner,
                                      QSizeF screen, QSizeF window);

// Where the outer frame of a window of size `window` stands centred on a
// screen of size `screen` (all twips), unrounded.
QPointF centredPosition(QSizeF screen, QSizeF window);

// Moves `window` into its corner (Left first, then Top) when `locked` is 1;
// leaves it where it is otherwise.
void PlaceAtCorner(std::int16_t locked, std::int16_t corner, Placeable &window, QSizeF screen);
