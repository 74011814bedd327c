// What a map picture's bytes say about the cost of decoding it, read without
// decoding it.
//
// The file may come from anyone, and Qt's GIF decoder spends memory on the
// picture's size and time on every pixel the data decodes to, whatever the
// file's own size. So the file's structure is read first, as that decoder
// reads it, and a picture is refused before the decoder sees it when it is
// larger than kMostPixels, or when its data decodes to more pixels than
// its frame holds. MapPicture::read (the window library) calls it.
#pragma once

class QIODevice;

namespace PictureCheck {

// The largest picture the viewer shows: 64 MiB of 32-bit pixels, 4096 x
// 4096 or as many (the largest sample map is 2400 x 1800).
constexpr long long kMostPixels = 16LL * 1024 * 1024;

enum class Verdict {
    Fine,
    NotGif,      // no GIF signature
    Broken,      // ends, or holds something no GIF holds, before its first frame's data
    TooLarge,    // the picture or its first frame has more than kMostPixels
    TooMuchData, // the first frame's data decodes to more pixels than the frame holds
};

// What the bytes from the device's position up to the end of the first
// frame's data say about the picture.
Verdict check(QIODevice &device);

} // namespace PictureCheck
