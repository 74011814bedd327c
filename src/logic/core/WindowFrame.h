// The frame of a top-level window as an X window manager states it.
#pragma once

#include <QMargins>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace WindowFrame {

// The widest side a frame is taken to have, in pixels: a window manager's
// frame is a border of a few pixels and a title bar, and any program on the
// display may write the property, so a larger figure is no frame.
constexpr std::uint32_t kWidestSide = 4096;

// The frame stated in a window's _NET_FRAME_EXTENTS property, `count`
// 32-bit cardinals in the order left, right, top, bottom. Nothing for any
// other count, or for a side wider than kWidestSide. Four zeros are a
// frame: a window manager that draws none around the window.
std::optional<QMargins> fromExtents(const std::uint32_t *values, std::size_t count);

} // namespace WindowFrame
