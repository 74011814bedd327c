/*
 * Reads a GIF map picture with a limit on its decoded size and the format fixed to GIF, turning
 * any failure into a null image.
 */
#include "MapPicture.h"

#include <QFile>
#include <QImageReader>

namespace MapPicture {

QImage read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file);
}

QImage read(QIODevice &device)
{
    // The limit is process-wide in QImageReader, so it also applies to images read elsewhere
    // afterwards.
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QImageReader reader(&device, "gif");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    // Drawn often, converted once.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace MapPicture
