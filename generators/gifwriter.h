// Writes a QImage as a single-frame GIF89a picture (the format of the map
// folder), reducing it to at most 256 colours on the way.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace MarshveilGif {

// The palette and pixel indices of an image reduced to at most 256 colours.
// `transparentIndex` is -1 unless some pixel is mostly transparent.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    QVector<QRgb> palette;      // 1..256 opaque colours
    QByteArray indices;         // width * height palette indices, row by row
    int transparentIndex = -1;
};

// Reduces `image` to at most 256 colours. An image that already has no more
// than 256 distinct colours keeps them exactly; otherwise a median cut over
// the image's own colours chooses the palette and every pixel takes the
// nearest palette colour (no dithering, so flat areas stay flat).
IndexedPicture reduceColours(const QImage &image);

} // namespace MarshveilGif

// Writes `image` to `path` as a GIF89a file with one frame. The file is
// replaced only when it has been written completely. On failure returns false
// and, when `error` is given, says why.
bool writeGif(const QImage &image, const QString &path, QString *error = nullptr);
