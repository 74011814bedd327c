/*
 * Reduces an image to an indexed palette and writes it as a one-frame GIF through giflib into a
 * QSaveFile. reduceColours counts the image's opaque colours, keeps them exactly when they fit or
 * otherwise chooses a palette by median cut and maps each colour to its nearest entry, and adds
 * one entry for transparency. writeGif pads that palette to a power-of-two table, then writes the
 * screen descriptor, an optional transparency extension, the image descriptor and the rows in that
 * order, and replaces the target file only after every step has succeeded.
 */
#include "gifwriter.h"

#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace MarshveilGif {

namespace {

// The most entries a GIF colour table can hold; reduceColours reserves one of them for
// transparency when it is needed.
constexpr int kMaxColours = 256;

struct ColourCount {
    std::uint32_t rgb = 0; // 0xRRGGBB
    std::uint64_t count = 0;
};

// Axis 0 is red, 1 green and 2 blue; for example 0x123456 on axis 1 gives 0x34.
int channel(std::uint32_t rgb, int axis)
{
    return int((rgb >> (16 - 8 * axis)) & 0xff);
}

// A box of the colour cube holding entries [begin, end) of the colour list.
struct Box {
    // Entries are distinct colours, since they come from a histogram, so a box of two or more
    // entries always has a nonzero longest side.
    int begin = 0;
    int end = 0;
    int low[3] = {0, 0, 0};
    int high[3] = {0, 0, 0};
    // The sum of the pixel counts of the entries, used both as the box's weight and as the divisor
    // of its mean.
    std::uint64_t count = 0;

    int longestAxis() const
    {
        // On ties the lower axis wins, so red is preferred over green and green over blue.
        int best = 0;
        for (int axis = 1; axis < 3; ++axis) {
            if (high[axis] - low[axis] > high[best] - low[best])
                best = axis;
        }
        return best;
    }
    int longestSide() const
    {
        const int axis = longestAxis();
        return high[axis] - low[axis];
    }
    // How much is gained by splitting this box: its weight times the square
    // of its extent, a cheap stand-in for its squared error.
    double score() const
    {
        // Boxes holding a single colour score -1, so medianCut never picks them.
        if (end - begin < 2)
            return -1.0;
        const double side = longestSide();
        return double(count) * side * side;
    }
};

Box makeBox(const std::vector<ColourCount> &colours, int begin, int end)
{
    Box box;
    box.begin = begin;
    box.end = end;
    for (int axis = 0; axis < 3; ++axis) {
        // Inverted starting bounds let the first entry set both low and high.
        box.low[axis] = 255;
        box.high[axis] = 0;
    }
    for (int i = begin; i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const int v = channel(colours[size_t(i)].rgb, axis);
            box.low[axis] = std::min(box.low[axis], v);
            box.high[axis] = std::max(box.high[axis], v);
        }
        box.count += colours[size_t(i)].count;
    }
    return box;
}

QRgb meanColour(const std::vector<ColourCount> &colours, const Box &box)
{
    double sum[3] = {0.0, 0.0, 0.0};
    for (int i = box.begin; i < box.end; ++i) {
        const ColourCount &c = colours[size_t(i)];
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += double(channel(c.rgb, axis)) * double(c.count);
    }
    int mean[3];
    for (int axis = 0; axis < 3; ++axis)
        mean[axis] = std::clamp(int(sum[axis] / double(box.count) + 0.5), 0, 255);
    return qRgb(mean[0], mean[1], mean[2]);
}

// Median cut: the box that gains most is split at its weighted median along
// its longest side, until there are `wanted` boxes or none can be split.
QVector<QRgb> medianCut(std::vector<ColourCount> colours, int wanted)
{
    std::vector<Box> boxes;
    boxes.push_back(makeBox(colours, 0, int(colours.size())));
    while (int(boxes.size()) < wanted) {
        int chosen = -1;
        // Starting from 0 rather than -1 excludes boxes scoring 0 or -1; when no box scores above
        // 0 the loop ends early with fewer than `wanted` colours.
        double best = 0.0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const double score = boxes[size_t(i)].score();
            if (score > best) {
                best = score;
                chosen = i;
            }
        }
        if (chosen < 0)
            break;
        const Box box = boxes[size_t(chosen)];
        const int axis = box.longestAxis();
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [axis](const ColourCount &a, const ColourCount &b) {
                      const int ca = channel(a.rgb, axis);
                      const int cb = channel(b.rgb, axis);
                      // Ties on the axis are broken by the whole colour, so the order, and so the
                      // palette, stays the same from run to run.
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        std::uint64_t running = 0;
        // The split stays between begin + 1 and end - 1, so both halves are never empty. Example:
        // counts 5, 1, 1, 1 (total 8) stop at the first entry, because 5 * 2 >= 8, giving a split
        // of begin + 1.
        int split = box.begin + 1;
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += colours[size_t(i)].count;
            split = i + 1;
            if (running * 2 >= box.count)
                break;
        }
        // Never split between two entries of the same value on this axis
        // when a cleaner cut is possible: move to the end of the run.
        const int cutValue = channel(colours[size_t(split - 1)].rgb, axis);
        int cleaner = split;
        while (cleaner < box.end && channel(colours[size_t(cleaner)].rgb, axis) == cutValue)
            ++cleaner;
        // When the run of equal values reaches the end of the box, the original split is kept,
        // even though it cuts through that run.
        if (cleaner < box.end)
            split = cleaner;
        // The chosen box is replaced in place and its upper half appended, so palette order
        // follows the order of the splits.
        boxes[size_t(chosen)] = makeBox(colours, box.begin, split);
        boxes.push_back(makeBox(colours, split, box.end));
    }
    QVector<QRgb> palette;
    palette.reserve(int(boxes.size()));
    for (const Box &box : boxes)
        palette.append(meanColour(colours, box));
    return palette;
}

int nearest(const QVector<QRgb> &palette, std::uint32_t rgb)
{
    const int r = channel(rgb, 0);
    const int g = channel(rgb, 1);
    const int b = channel(rgb, 2);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r;
        const int dg = qGreen(palette[i]) - g;
        const int db = qBlue(palette[i]) - b;
        // The eye is most sensitive to green and least to blue.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

IndexedPicture reduceColours(const QImage &source)
{
    IndexedPicture out;
    if (source.isNull())
        return out;
    const bool hasAlpha = source.hasAlphaChannel();
    // Converting to a 32-bit layout lets every scanline be read as QRgb. In RGB32 the alpha byte
    // is ignored, so it is masked off below.
    const QImage image =
        source.convertToFormat(hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.width = image.width();
    out.height = image.height();

    // The image's own colours and how often each is used.
    std::unordered_map<std::uint32_t, std::uint64_t> histogram;
    bool anyTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        std::uint32_t last = 0xffffffffu;
        std::uint64_t *lastCount = nullptr;
        for (int x = 0; x < image.width(); ++x) {
            // Pixels with alpha under 128 count as transparent and add nothing to the histogram.
            if (hasAlpha && qAlpha(line[x]) < 128) {
                anyTransparent = true;
                continue;
            }
            const std::uint32_t rgb = line[x] & 0xffffffu;
            // Neighbouring pixels often share a colour, so a pointer to the last count skips the
            // hash lookup. The pointer stays valid because unordered_map keeps its elements in
            // place when it rehashes.
            if (rgb != last || !lastCount) {
                last = rgb;
                lastCount = &histogram[rgb];
            }
            ++*lastCount;
        }
    }

    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (const auto &[rgb, count] : histogram)
        colours.push_back({rgb, count});
    // A fixed order, so that the same picture always gives the same file.
    std::sort(colours.begin(), colours.end(), [](const ColourCount &a, const ColourCount &b) {
        // Most-used colours come first, so in the exact case the commonest colour takes index 0.
        return a.count != b.count ? a.count > b.count : a.rgb < b.rgb;
    });

    const int room = kMaxColours - (anyTransparent ? 1 : 0);
    std::unordered_map<std::uint32_t, int> lookup;
    lookup.reserve(colours.size());
    // When the colours fit, each keeps its exact value and is assigned its place in sorted order.
    if (int(colours.size()) <= room) {
        for (const ColourCount &c : colours) {
            lookup.emplace(c.rgb, out.palette.size());
            out.palette.append(qRgb(channel(c.rgb, 0), channel(c.rgb, 1), channel(c.rgb, 2)));
        }
    } else {
        out.palette = medianCut(colours, room);
        for (const ColourCount &c : colours)
            lookup.emplace(c.rgb, nearest(out.palette, c.rgb));
    }
    if (anyTransparent) {
        // The transparent entry always comes after every opaque colour, so it is 255 at most,
        // because `room` then leaves one slot.
        out.transparentIndex = out.palette.size();
        out.palette.append(qRgb(0, 0, 0));
    }
    // Ensures the palette has at least one entry in every case.
    if (out.palette.isEmpty())
        out.palette.append(qRgb(0, 0, 0));

    // One byte per pixel, row after row with no padding.
    out.indices.resize(qsizetype(out.width) * out.height);
    auto *dst = reinterpret_cast<unsigned char *>(out.indices.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        std::uint32_t last = 0xffffffffu;
        int lastIndex = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (hasAlpha && qAlpha(line[x]) < 128) {
                *dst++ = static_cast<unsigned char>(out.transparentIndex);
                continue;
            }
            const std::uint32_t rgb = line[x] & 0xffffffu;
            // The starting value 0xffffffff can never equal a masked 24-bit colour, so the first
            // pixel of each row always performs a lookup.
            if (rgb != last) {
                last = rgb;
                // at() cannot fail, because every opaque colour counted above was given an entry
                // in `lookup`.
                lastIndex = lookup.at(rgb);
            }
            *dst++ = static_cast<unsigned char>(lastIndex);
        }
    }
    return out;
}

} // namespace MarshveilGif

namespace {

int writeBytes(GifFileType *gif, const GifByteType *data, int length)
{
    // UserData holds the QSaveFile that writeGif passed to EGifOpen; the byte count returned from
    // write tells giflib whether writing succeeded.
    auto *file = static_cast<QSaveFile *>(gif->UserData);
    return int(file->write(reinterpret_cast<const char *>(data), length));
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString gifError(int code)
{
    // GifErrorString may return null for a code it does not know, hence the numeric fallback.
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("giflib error %1").arg(code);
}

} // namespace

bool writeGif(const QImage &image, const QString &path, QString *error)
{
    if (image.isNull())
        return fail(error, QStringLiteral("%1: the picture is empty").arg(path));
    // GIF stores each side as a 16-bit field.
    if (image.width() > 65535 || image.height() > 65535)
        return fail(error, QStringLiteral("%1: a GIF picture is at most 65535 pixels a side")
                               .arg(path));

    const MarshveilGif::IndexedPicture picture = MarshveilGif::reduceColours(image);

    // The colour table of a GIF file has a power-of-two size, at least 2.
    int tableSize = 2;
    // Examples: 3 colours give a table of 4, 200 give 256, and a single colour still gives 2. The
    // unused slots stay black.
    while (tableSize < picture.palette.size())
        tableSize *= 2;
    std::vector<GifColorType> table(size_t(tableSize), GifColorType{0, 0, 0});
    for (int i = 0; i < picture.palette.size(); ++i) {
        const QRgb c = picture.palette[i];
        table[size_t(i)] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)),
                                        GifByteType(qBlue(c))};
    }

    QSaveFile file(path);
    // The target path is untouched until commit; an unfinished QSaveFile is discarded when it is
    // destroyed.
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));

    int code = 0;
    GifFileType *gif = EGifOpen(&file, writeBytes, &code);
    if (!gif)
        return fail(error, QStringLiteral("%1: %2").arg(path, gifError(code)));

    ColorMapObject *colourMap = GifMakeMapObject(tableSize, table.data());
    if (!colourMap) {
        // The gif handle is closed before returning so that giflib frees it.
        EGifCloseFile(gif, &code);
        return fail(error, QStringLiteral("%1: out of memory").arg(path));
    }
    // The number of bits per index that the table needs, for example 8 for a table of 256.
    const int bits = GifBitSize(tableSize);

    // Marks the file as GIF89a, the version that carries the graphics control extension used for
    // transparency.
    EGifSetGifVersion(gif, true);
    // A background colour index of 0 and a colour resolution matching the table size.
    bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, bits, 0, colourMap)
              == GIF_OK;
    // giflib keeps its own copy of the screen's colour table.
    GifFreeMapObject(colourMap);

    if (ok && picture.transparentIndex >= 0) {
        GraphicsControlBlock control;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = picture.transparentIndex;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The four-byte graphics control block is what names the transparent index; without it
        // every index would be drawn opaque.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    // EGifPutLine takes a non-const pointer; the rows are only read.
    auto *rows = reinterpret_cast<GifPixelType *>(const_cast<char *>(picture.indices.constData()));
    for (int y = 0; ok && y < picture.height; ++y)
        ok = EGifPutLine(gif, rows + qsizetype(y) * picture.width, picture.width) == GIF_OK;

    // The error is read before closing because EGifCloseFile frees the gif structure.
    const int lastError = gif->Error;
    const bool closed = EGifCloseFile(gif, &code) == GIF_OK;
    if (!ok || !closed) {
        // Cancelling makes the later destruction discard the partial file instead of replacing the
        // target.
        file.cancelWriting();
        // A failure while writing reports the stored error; a failure only when closing reports
        // the close code.
        return fail(error, QStringLiteral("%1: %2").arg(path, gifError(ok ? code : lastError)));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return true;
}
