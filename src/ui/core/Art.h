// The program's own artwork (the map viewer's title picture and the window
// icons), built into the program as pixels at build time (mvmapgen
// artsource), so that showing it needs no picture decoder: no image-format
// plugin is loaded for it.
#pragma once

#include <QIcon>
#include <QImage>

namespace Art {

// One picture's pixels, row after row without padding: opaque 0xffRRGGBB,
// or premultiplied 0xAARRGGBB.
struct Pixels {
    const quint32 *data;
    int width;
    int height;
    bool opaque;
};

enum class Picture { Title, Program, Program32, Program48, Map, Chat, Exam, Option };

// The picture over the built-in pixels (nothing is copied until it is
// changed).
QImage image(Picture picture);
// A window's icon; the program's icon holds its three sizes.
QIcon icon(Picture picture);

} // namespace Art

// Defined by the source that mvmapgen writes.
namespace ArtPixels {
extern const Art::Pixels title, marshveil, marshveil_32, marshveil_48, map, chat, exam, option;
} // namespace ArtPixels
