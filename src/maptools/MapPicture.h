// Reading a map picture, as the viewer shows it: the first frame of a GIF
// file in 32-bit RGB. The file may come from anyone.
#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace MapPicture {

// Pictures larger than this many megabytes of decoded pixels are refused.
constexpr int kAllocationLimitMb = 256;

// The first frame of the GIF file at `path` or on `device` (read from where
// it stands), converted to QImage::Format_RGB32. A null image when the file
// is missing, is no GIF that can be read, or is larger than the viewer takes.
QImage read(const QString &path);
QImage read(QIODevice &device);

} // namespace MapPicture
