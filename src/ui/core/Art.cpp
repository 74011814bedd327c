/*
 * Maps each Picture to its built-in pixel table, which image() wraps in a QImage read in place and
 * icon() turns into an icon, the program's holding three sizes.
 */
#include "core/Art.h"

#include <QPixmap>

namespace Art {

namespace {

const Pixels &pixels(Picture picture)
{
    switch (picture) {
    case Picture::Title:
        return ArtPixels::title;
    case Picture::Program:
        return ArtPixels::marshveil;
    case Picture::Program32:
        return ArtPixels::marshveil_32;
    case Picture::Program48:
        return ArtPixels::marshveil_48;
    case Picture::Map:
        return ArtPixels::map;
    case Picture::Chat:
        return ArtPixels::chat;
    case Picture::Exam:
        return ArtPixels::exam;
    case Picture::Option:
        return ArtPixels::option;
    }
    // Reached only by a value outside the enumeration; falls back to the program's picture.
    return ArtPixels::marshveil;
}

} // namespace

QImage image(Picture picture)
{
    const Pixels &p = pixels(picture);
    // Each row is width × 4 bytes, since rows carry no padding; the opaque flag picks RGB32 over
    // premultiplied ARGB32.
    return QImage(reinterpret_cast<const uchar *>(p.data), p.width, p.height,
                  qsizetype(p.width) * 4,
                  p.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

QIcon icon(Picture picture)
{
    QIcon icon;
    if (picture == Picture::Program) {
        for (const Picture size : {Picture::Program32, Picture::Program48, Picture::Program})
            icon.addPixmap(QPixmap::fromImage(image(size)));
    } else {
        icon.addPixmap(QPixmap::fromImage(image(picture)));
    }
    return icon;
}

} // namespace Art
