// The program's artwork: the map viewer's title picture and the window icons,
// drawn as PNG pictures (for the desktop's icon theme) and as a C++ source
// of their pixels (built into the program, which so needs no picture
// decoder to show them).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace Artwork {

// The file names written by writeAll, in a fixed order.
QStringList fileNames();

// Draws one picture by file name ("title.png", "map.png", ...); a null image
// for an unknown name.
QImage draw(const QString &fileName);

// The program's icon as a Windows .ico file: its 32, 48 and 64 pixel images.
QByteArray windowsIcon();

// Writes every picture into `folder` (which must exist), and the icon as
// marshveil.ico.
bool writeAll(const QString &folder, QString *error);

// Writes a C++ source file that defines, in namespace ArtPixels, one
// `const Art::Pixels` per picture, named after its file without ".png"
// ("marshveil-32.png" gives marshveil_32): the title picture as opaque
// 0xffRRGGBB pixels, the icons as premultiplied 0xAARRGGBB.
bool writeSource(const QString &path, QString *error);

} // namespace Artwork
