// The map viewer's figures, in twips.
#pragma once

#include <QSizeF>

namespace ViewerLayout {

// The viewer's outer width and height when it comes into being; the first
// run places it by this size too.
constexpr double kDesignedSide = 5790;

// What the viewer's caption and frame add to the picture's height when the
// viewer is sized to a map.
constexpr double kAbovePicture = 400;

// Where the read-out label waits, off the picture's top-left corner, until
// the pointer moves.
constexpr float kLabelParked = -100.0f;

// The viewer's outer size for a picture box of `box` twips (the picture and
// the box's border): as wide as the box, and as high with the caption and
// frame above it.
constexpr QSizeF outerSizeFor(QSizeF box)
{
    return {box.width(), box.height() + kAbovePicture};
}

} // namespace ViewerLayout
