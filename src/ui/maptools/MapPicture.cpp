/*
 * Reads a map picture only once PictureCheck accepts its bytes. The path form opens the file and
 * hands it on; the device form checks, rewinds and then decodes strictly as GIF.
 */
#include "maptools/MapPicture.h"

#include "maptools/PictureCheck.h"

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
    const qint64 start = device.pos();
    // check() reads ahead, so seeking back to start lets the decoder begin where the check began.
    if (PictureCheck::check(device) != PictureCheck::Verdict::Fine || !device.seek(start))
        return {};
    // The limit is in megabytes, at four bytes a pixel.
    QImageReader::setAllocationLimit(int(PictureCheck::kMostPixels * 4 / (1024 * 1024)));
    QImageReader reader(&device, "gif");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    // Drawn often, converted once (in place: no second copy of the pixels).
    image.convertTo(QImage::Format_RGB32);
    return image;
}

} // namespace MapPicture
