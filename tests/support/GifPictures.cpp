#include "GifPictures.h"

#include <QRect>

#include <utility>

namespace GifPictures {

namespace {

QByteArray le16(int value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

// A GIF picture: a screen of `screen` with two colours, what comes before
// the frame, the frame (`frame` and its place), and its LZW data (minimum
// code size 2) as sub-blocks.
QByteArray gifPicture(QSize screen, const QByteArray &before, QRect frame, const QByteArray &data)
{
    QByteArray gif("GIF89a");
    gif += le16(screen.width()) + le16(screen.height()) + char(0x80) + char(0) + char(0);
    gif += QByteArray::fromHex("000000ffffff");
    gif += before;
    gif += char(0x2C) + le16(frame.x()) + le16(frame.y()) + le16(frame.width())
        + le16(frame.height()) + char(0);
    gif += char(2);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size()) + block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}

// LZW codes, each of its own width, packed from the lowest bit.
QByteArray packCodes(const std::vector<std::pair<int, int>> &codes)
{
    QByteArray bytes;
    quint32 bits = 0;
    int count = 0;
    for (const auto &[code, width] : codes) {
        bits |= quint32(code) << count;
        count += width;
        for (; count >= 8; count -= 8, bits >>= 8)
            bytes += char(bits & 0xFF);
    }
    if (count > 0)
        bytes += char(bits & 0xFF);
    return bytes;
}

// One pixel of colour 0: clear, 0, end.
QByteArray onePixel()
{
    return packCodes({{4, 3}, {0, 3}, {5, 3}});
}

// Data of one colour whose codes each put out the longest string built so
// far: the table fills with strings of 2 to 4091 pixels, then `repeats`
// codes put out 4091 pixels each.
QByteArray manyPixels(int repeats)
{
    std::vector<std::pair<int, int>> codes{{4, 3}, {0, 3}};
    int width = 3;
    for (int next = 6; next < 4096; ++next) {
        codes.push_back({next, width});
        if (next + 1 == (1 << width) && width < 12)
            ++width;
    }
    codes.insert(codes.end(), std::size_t(repeats), {4095, 12});
    codes.push_back({5, 12});
    return packCodes(codes);
}

// A graphic control extension: the disposal of the frame, and a
// transparent colour or none.
QByteArray graphicControl(int disposal, bool transparent)
{
    return QByteArray::fromHex("21f904") + char((disposal << 2) | (transparent ? 1 : 0))
        + QByteArray::fromHex("000000") + char(0);
}

} // namespace

std::vector<Case> cases()
{
    using V = PictureCheck::Verdict;
    const QSize refused;
    const QSize big(8191, 8191);
    std::vector<Case> list = {
        {"one pixel", gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel()), V::Fine, QSize(1, 1)},
        {"a frame inside a larger screen",
         gifPicture({40, 30}, graphicControl(3, true), {20, 10, 1, 1}, onePixel()), V::Fine,
         QSize(40, 30)},
        {"a screen of no size takes the frame and its place",
         gifPicture({0, 0}, {}, {3, 2, 1, 1}, onePixel()), V::Fine, QSize(4, 3)},
        // 1 + 2 + 3 + ... + 4091 pixels of one colour.
        {"data for as many pixels as the frame has",
         gifPicture({4091, 2046}, {}, {0, 0, 4091, 2046}, manyPixels(0)), V::Fine,
         QSize(4091, 2046)},

        // Pictures that would cost Qt's decoder hundreds of megabytes, or
        // seconds, for a few bytes.
        {"screen 8191 x 8191", gifPicture(big, {}, {0, 0, 1, 1}, onePixel()), V::TooLarge, refused},
        {"screen 8191 x 8191 with a transparent colour",
         gifPicture(big, graphicControl(0, true), {0, 0, 1, 1}, onePixel()), V::TooLarge, refused},
        {"screen 8191 x 8191 restoring what is under the frame",
         gifPicture(big, graphicControl(3, false), {0, 0, 8191, 8191}, onePixel()), V::TooLarge,
         refused},
        {"a screen of no size and an 8191 x 8191 frame",
         gifPicture({0, 0}, {}, {0, 0, 8191, 8191}, onePixel()), V::TooLarge, refused},
        {"a 65535 x 65535 frame on a screen of one pixel",
         gifPicture({1, 1}, {}, {0, 0, 65535, 65535}, onePixel()), V::TooLarge, refused},
        {"100 x 100, data for 16 million pixels",
         gifPicture({100, 100}, {}, {0, 0, 100, 100}, manyPixels(4000)), V::TooMuchData, refused},
    };

    // As Qt reads it, the first block of a graphic control extension is
    // taken whole even when it says it has no bytes: what looks like a
    // small frame right after it is skipped, and the large one behind it
    // is the picture.
    QByteArray hidden = QByteArray::fromHex("21f900") + char(44)
        + QByteArray::fromHex("2c000000000100010000") + char(2) + char(2) + onePixel() + char(0);
    hidden += QByteArray(44 - (hidden.size() - 4), char(0)) + char(0);
    list.push_back({"an 8191 x 8191 frame behind an extension's empty first block",
                    gifPicture({0, 0}, hidden, {0, 0, 8191, 8191}, onePixel()), V::TooLarge,
                    refused});

    QByteArray noSignature = gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel());
    noSignature.replace(0, 6, "PIC89a");
    list.push_back({"no GIF signature", noSignature, V::NotGif, refused});
    list.push_back({"cut before the frame",
                    gifPicture({1, 1}, {}, {0, 0, 1, 1}, onePixel()).left(19), V::Broken, refused});
    return list;
}

} // namespace GifPictures
