// The program's artwork: the map viewer's title picture and the window icons,
// drawn as PNG pictures.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace Artwork {

// The file names written by writeAll, in a fixed order.
QStringList fileNames();

// Draws one picture by file name ("title.png", "map.png", ...); a null image
// for an unknown name.
QImage draw(const QString &fileName);

// Writes every picture into `folder` (which must exist).
bool writeAll(const QString &folder, QString *error);

} // namespace Artwork
