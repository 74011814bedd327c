#include "maptools/PictureCheck.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>

namespace PictureCheck {

namespace {

// Data may decode to a little more than its frame holds, never this much.
constexpr long long kSpareDecodedPixels = 8192;

// Reads a device a chunk at a time.
class Bytes {
public:
    explicit Bytes(QIODevice &device) : m_device(device) {}

    // The next byte; -1 at the end.
    int next()
    {
        if (m_at == m_chunk.size()) {
            m_chunk = m_device.read(64 * 1024);
            m_at = 0;
            if (m_chunk.isEmpty())
                return -1;
        }
        return static_cast<unsigned char>(m_chunk[m_at++]);
    }

    // The next two bytes as a little-endian number; -1 at the end.
    long long number()
    {
        const int low = next();
        const int high = next();
        return low < 0 || high < 0 ? -1 : low | (high << 8);
    }

    bool skip(long long n)
    {
        for (; n > 0; --n) {
            if (next() < 0)
                return false;
        }
        return true;
    }

    // Skips data sub-blocks up to the empty one that ends them.
    bool skipSubBlocks()
    {
        for (int size = next(); size != 0; size = next()) {
            if (size < 0 || !skip(size))
                return false;
        }
        return true;
    }

private:
    QIODevice &m_device;
    QByteArray m_chunk;
    qsizetype m_at = 0;
};

// The number of pixels that a frame's LZW data decodes to, counted the way
// Qt's GIF decoder reads the codes but without decoding them: a new code's
// string is one longer than the one it extends. Counting stops at the end
// code, at the end of the data, or once the count passes `most`.
long long decodedPixels(Bytes &bytes, int minimumCodeSize, long long most)
{
    constexpr int kCodes = 1 << 12;
    // The longest string Qt's decoder puts out for one code (it gives up
    // on a longer one).
    constexpr long long kLongestString = 2 * kCodes;
    std::array<long long, kCodes> length{};
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int codeSize = minimumCodeSize + 1;
    int nextCode = clear + 2;
    int sizeLimit = 2 * clear;
    bool first = true;
    int previous = 0;
    unsigned long long bits = 0;
    int bitCount = 0;
    long long count = 0;
    // A string whose length the table does not tell (a code that is not in
    // it yet, or one built on such a code) counts as the longest there is.
    auto lengthOf = [&](int code) {
        if (code < clear)
            return 1LL;
        return code < nextCode ? length[std::size_t(code)] : kLongestString;
    };

    for (int size = bytes.next(); size > 0; size = bytes.next()) {
        for (int i = 0; i < size; ++i) {
            const int b = bytes.next();
            if (b < 0)
                return count;
            bits |= static_cast<unsigned long long>(b) << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                const int code = int(bits & ((1u << codeSize) - 1));
                bits >>= codeSize;
                bitCount -= codeSize;
                if (code == clear) {
                    codeSize = minimumCodeSize + 1;
                    sizeLimit = 2 * clear;
                    nextCode = clear + 2;
                    first = true;
                    continue;
                }
                if (code == end)
                    return count;
                if (first) {
                    // The first code after a clear is one pixel.
                    count += 1;
                    first = false;
                } else {
                    // A code not yet in the table: the previous string and
                    // its own first character.
                    count += code >= nextCode ? std::min(lengthOf(previous) + 1, kLongestString)
                                              : lengthOf(code);
                    if (nextCode < kCodes) {
                        length[std::size_t(nextCode)] =
                            std::min(lengthOf(previous) + 1, kLongestString);
                        ++nextCode;
                        if (nextCode >= sizeLimit && sizeLimit < kCodes) {
                            sizeLimit *= 2;
                            ++codeSize;
                        }
                    }
                }
                previous = code;
                if (count > most)
                    return count;
            }
        }
    }
    return count;
}

} // namespace

Verdict check(QIODevice &device)
{
    Bytes bytes(device);
    QByteArray signature;
    for (int i = 0; i < 6; ++i)
        signature += char(bytes.next());
    if (signature != "GIF87a" && signature != "GIF89a")
        return Verdict::NotGif;
    const long long screenWidth = bytes.number();
    const long long screenHeight = bytes.number();
    const int flags = bytes.next();
    if (screenHeight < 0 || flags < 0 || !bytes.skip(2))
        return Verdict::Broken;
    if ((flags & 0x80) && !bytes.skip(3LL * (2 << (flags & 7))))
        return Verdict::Broken;

    // Extensions, up to the first frame. As Qt reads them, the first block
    // of a graphic control or application extension is taken whole even
    // when it says it is empty.
    for (int introducer = bytes.next(); introducer != 0x2C; introducer = bytes.next()) {
        if (introducer != 0x21)
            return Verdict::Broken; // the end, the trailer, or no GIF block: no picture
        const int label = bytes.next();
        if (label < 0)
            return Verdict::Broken;
        if (label == 0xF9 || label == 0xFF) {
            const int size = bytes.next();
            if (size < 0 || !bytes.skip(size))
                return Verdict::Broken;
        }
        if (!bytes.skipSubBlocks())
            return Verdict::Broken;
    }
    const long long left = bytes.number();
    const long long top = bytes.number();
    const long long width = bytes.number();
    const long long height = bytes.number();
    const int frameFlags = bytes.next();
    if (frameFlags < 0)
        return Verdict::Broken;
    // Qt makes the picture the size of the screen, or where the screen has
    // no size, of the frame and its place.
    const long long pictureWidth = screenWidth > 0 ? screenWidth : left + width;
    const long long pictureHeight = screenHeight > 0 ? screenHeight : top + height;
    if (pictureWidth * pictureHeight > kMostPixels || width * height > kMostPixels)
        return Verdict::TooLarge;
    if ((frameFlags & 0x80) && !bytes.skip(3LL * (2 << (frameFlags & 7))))
        return Verdict::Broken;
    // The GIF format's code sizes (a byte a pixel at most).
    const int minimumCodeSize = bytes.next();
    if (minimumCodeSize < 0 || minimumCodeSize > 8)
        return Verdict::Broken;
    // Qt's decoder spends time on every pixel the data decodes to, inside
    // the frame or not.
    const long long most = width * height + kSpareDecodedPixels;
    if (decodedPixels(bytes, minimumCodeSize, most) > most)
        return Verdict::TooMuchData;
    return Verdict::Fine;
}

} // namespace PictureCheck
