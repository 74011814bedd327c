// The sample map pictures of the map folder: small game maps with terrain,
// roads, places and a coordinate grid that matches the viewer's read-out.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace SampleMaps {

// The maps that can be drawn, by name (the picture's file name without
// ".gif").
QStringList names();

// The picture size of a named map, if there is such a map.
std::optional<QSize> pictureSize(const QString &name);

// The picture pixel at which the viewer reads out game coordinate `units`
// for a map of scale `factor` (twips of picture per game unit, 15 twips a
// pixel): the pixel nearest to units * factor / 15 whose read-out,
// round-half-even(pixel * 15 / factor), is exactly `units`; -1 if none is.
int gridPixel(int units, int factor);

// The viewer's read-out for picture pixel `pixel` at scale `factor`.
int readout(int pixel, int factor);

// Draws the named map with its coordinate grid laid out for `factor`.
// Returns a null image for an unknown name or a factor below 1.
QImage draw(const QString &name, int factor);

} // namespace SampleMaps
