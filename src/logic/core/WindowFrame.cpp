/*
 * Turns a window manager's four frame-extent cardinals into QMargins, and rejects malformed or
 * implausibly wide input.
 */
#include "core/WindowFrame.h"

namespace WindowFrame {

std::optional<QMargins> fromExtents(const std::uint32_t *values, std::size_t count)
{
    // A null array, or any count other than four, gives nothing rather than a partial frame.
    if (!values || count != 4)
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] > kWidestSide)
            return std::nullopt;
    }
    // QMargins takes left, top, right, bottom.
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

} // namespace WindowFrame
