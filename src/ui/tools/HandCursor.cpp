#include "tools/HandCursor.h"

#include <QImage>
#include <QPixmap>

namespace {

// The 16 colours of a Windows cursor, by index: 0 black, 8 dark grey,
// f white, the others unused here.
constexpr QRgb kColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                               0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The hand, a row a line: a colour's index in hex, "." where the pointer
// shows what is under it. The raised finger's tip is row 1, columns 12 and
// 13; the folded fingers' creases are dark grey.
constexpr const char *kHand[32] = {
    "................................", "............00..................",
    "...........0ff0.................", "...........0ff0.................",
    "...........0ff0.................", "...........0ff0.................",
    "...........0ff000...............", "...........0ff0ff000............",
    "...........0ff0ff0ff000.........", ".......00..0ff0ff0ff0ff0........",
    "......0ff0.0ff8ff8ff8ff0........", "......0fff00ff8ff8ff8ff0........",
    ".......0fffffffffffffff0........", ".......0fffffffffffffff0........",
    ".......0fffffffffffffff0........", "........0ffffffffffffff0........",
    "........0ffffffffffffff0........", ".........0fffffffffffff0........",
    "..........0fffffffffff0.........", "...........0ffffffffff0.........",
    "...........0ffffffffff0.........", "...........000000000000.........",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

constexpr int kSide = 32;
constexpr int kHotX = 12;
constexpr int kHotY = 1;

} // namespace

QCursor handCursor()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const char c = kHand[y][x];
            const int index = c >= 'a' ? c - 'a' + 10 : c - '0';
            image.setPixel(x, y, c == '.' ? 0u : 0xff000000u | kColours[index]);
        }
    }
    return QCursor(QPixmap::fromImage(image), kHotX, kHotY);
}
