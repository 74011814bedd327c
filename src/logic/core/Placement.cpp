/*
 * Turns screen and window sizes in twips into a docked or centred frame position; PlaceAtCorner
 * measures the window, asks cornerPosition, then sets Left, then Top, and then notifies the
 * window.
 */
#include "core/Placement.h"


std::optional<QPointF> cornerPosition(std::int16_t locked, std::int16_t corner,
                                      QSizeF screen, QSizeF window)
{
    if (corner < 0 || corner > 3 || locked != 1)
        return std::nullopt;
    const bool right = corner == 0 || corner == 1;
    // Corner 2 with a 15360x11520 screen and a 4800x3600 window: right is false and bottom is
    // true, so the result is (0, 11520-3600-400 = 7520).
    const bool bottom = corner == 0 || corner == 2;
    return QPointF(right ? screen.width() - window.width() : 0.0,
                   bottom ? screen.height() - window.height() - kScreenBottomGap : 0.0);
}

QPointF centredPosition(QSizeF screen, QSizeF window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void PlaceAtCorner(std::int16_t locked, std::int16_t corner, Placeable &window, QSizeF screen)
{
    const auto position =
        cornerPosition(locked, corner, screen, QSizeF(window.Width(), window.Height()));
    if (!position)
        return;
    window.setLeft(position->x());
    window.setTop(position->y());
    window.placedAtCorner(corner, screen);
}
