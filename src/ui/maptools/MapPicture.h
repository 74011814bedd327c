// Reading a map picture, as the viewer shows it: the first frame of a GIF
// file in 32-bit RGB, decoded by Qt once PictureCheck has found its cost in
// proportion to what the viewer shows.
#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace MapPicture {

// The first frame of the GIF file at `path` or on `device` (read from where
// it stands; a device that can seek), converted to QImage::Format_RGB32. A
// null image when the file is missing, is no GIF that can be read, or
// PictureCheck::check() refuses it.
QImage read(const QString &path);
QImage read(QIODevice &device);

} // namespace MapPicture
