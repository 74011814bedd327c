// Prints where the main window's controls that the end-to-end run clicks
// stand, from the window's own figures (core/MainLayout.h): one line a
// control, its name and the centre of its rectangle in the window's client
// area, in pixels of a screen at 96 dpi, as the window places them.
//
//   mainlayout
//   CmoMapList 50 110
//   CmdSubProgram(0) 134 124
//   ...
#include "core/MainLayout.h"
#include "core/Twips.h"

#include <QRectF>

#include <cstdio>

namespace {

// The pixels of a rectangle in twips, each side rounded as a window's are.
struct Pixels {
    int left, top, width, height;
};

Pixels pixels(const QRectF &twips)
{
    const double perPixel = Twips::perPixel(96);
    return {Twips::toPixels(twips.left(), perPixel), Twips::toPixels(twips.top(), perPixel),
            Twips::toPixels(twips.width(), perPixel), Twips::toPixels(twips.height(), perPixel)};
}

// A control of a frame: the frame stands in the client area, the control in
// the frame.
void print(const char *name, const QRectF &frame, const QRectF &control)
{
    const Pixels f = pixels(frame);
    const Pixels c = pixels(control);
    std::printf("%s %d %d\n", name, f.left + c.left + c.width / 2, f.top + c.top + c.height / 2);
}

} // namespace

int main()
{
    print("CmoMapList", MainLayout::kMapFrame, MainLayout::kMapList);
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CmdSubProgram(%d)", i);
        print(name, MainLayout::kToolFrame, MainLayout::kToolButtons[i]);
    }
    return 0;
}
