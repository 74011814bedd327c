// A map picture from anyone, through the viewer's loading path
// (MapPicture::read, which PictureBox::loadPicture calls).
//
// Qt's GIF plugin is not built for fuzzing, so this target sees little of
// its coverage; what it watches is that no GIF makes the loading path crash,
// hang or take memory out of proportion to what the viewer shows.
#include "maptools/MapPicture.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    const QImage image = MapPicture::read(buffer);
    if (!image.isNull() && image.format() != QImage::Format_RGB32) {
        std::fprintf(stderr, "gif: a picture of format %d\n", int(image.format()));
        std::abort();
    }
    return 0;
}
