/*
 * Parses a map's number texts and converts map units to twips and back through a scale factor,
 * reporting 32-bit overflow as nothing. It also places the coordinate read-out label and picks a
 * marker's figure and fill from its shape and fill codes.
 */
#include "maptools/MapMath.h"

#include "core/Numbers.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace MapMath {

namespace {

std::optional<std::int32_t> product32(std::int64_t a, std::int64_t b)
{
    // Callers pass 32-bit values, so the 64-bit product cannot overflow; only whether it fits 32
    // bits is checked.
    const std::int64_t p = a * b;
    if (p < std::numeric_limits<std::int32_t>::min() || p > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(p);
}

} // namespace

std::optional<std::int32_t> scaleFactor(const QString &emendation)
{
    return Numbers::toInt32(emendation);
}

std::optional<std::int16_t> searchRange(const QString &text)
{
    const auto value = Numbers::toInt16(text);
    // Negative text is rejected as well as text that does not parse.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> scaledExtent(std::int32_t units, const QString &emendation)
{
    const auto scale = scaleFactor(emendation);
    if (!scale)
        return std::nullopt;
    return product32(units, *scale);
}

std::optional<float> centredEdge(const QString &coordinateText, const QString &emendation,
                                 float extent)
{
    const auto scale = scaleFactor(emendation);
    const auto coordinate = Numbers::toInt32(coordinateText);
    if (!scale || !coordinate)
        return std::nullopt;
    const auto centre = product32(*coordinate, *scale);
    if (!centre)
        return std::nullopt;
    // Example: coordinate 10, scale 15 and extent 300 give 150 − 150 = 0, the edge that centres
    // the extent on the coordinate.
    return static_cast<float>(double(*centre) - double(extent) / 2.0);
}

float readoutLabelLeft(float pictureWidth, float x)
{
    // Within 2000 twips of the right edge the label goes 600 left of the pointer, otherwise 100
    // right of it: width 5000 with x 3500 gives 2900; with x 1000 it gives 1100.
    return pictureWidth - x < 2000.0f ? x - 600.0f : x + 100.0f;
}

float readoutLabelTop(float y)
{
    return y - 100.0f;
}

double readoutUnits(float twips, std::int32_t scale)
{
    return Numbers::roundHalfEven(double(twips) / scale);
}

std::optional<QString> readoutText(float x, float y, const QString &emendation)
{
    const auto scale = scaleFactor(emendation);
    // A zero scale would divide by zero in readoutUnits, so it gives no text. Example: x 150, y
    // 301 and scale 15 read "10,20".
    if (!scale || *scale == 0)
        return std::nullopt;
    // Adding 0.0 turns a negative zero into a plain one.
    const double gx = readoutUnits(x, *scale) + 0.0;
    const double gy = readoutUnits(y, *scale) + 0.0;
    return QString::number(gx, 'f', 0) + QLatin1Char(',') + QString::number(gy, 'f', 0);
}

QRectF shapeOutline(int shape, const QRectF &box)
{
    // For shapes 1, 3 and 5 the outline is the largest square centred in the box: a 40 by 20 box
    // at 0,0 gives 10,0,20,20.
    if (shape != 1 && shape != 3 && shape != 5)
        return box;
    const double side = qMin(box.width(), box.height());
    return {box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side};
}

MarkerDrawing markerDrawing(int shape, int fill)
{
    static const Qt::BrushStyle fills[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
    };
    MarkerDrawing drawing;
    // Shapes 2 and 3 draw ellipses, 4 and 5 rounded rectangles, and any other code a rectangle;
    // `smooth` is set from shape 2 on.
    drawing.figure = shape == 2 || shape == 3 ? MarkerDrawing::Figure::Ellipse
        : shape == 4 || shape == 5          ? MarkerDrawing::Figure::RoundedRectangle
                                            : MarkerDrawing::Figure::Rectangle;
    drawing.smooth = shape >= 2;
    // A fill code outside the table keeps the drawing's default fill.
    if (fill >= 0 && fill < int(std::size(fills)))
        drawing.fill = fills[fill];
    return drawing;
}

double cornerRadius(const QRectF &outline)
{
    // Example: a 30 by 60 outline gets a radius of 5.
    return std::min(outline.width(), outline.height()) / 6.0;
}

} // namespace MapMath
