// The arithmetic of the map tools, in twips.
//
// The scale factor is the map's correction text (CurrentEmendation) turned
// into a 32-bit integer at each use, halves to even: the number of twips of
// map picture per game unit. Products with it are 32-bit products; an
// overflow, a failed conversion or a zero divisor is a failure (an empty
// optional), which callers treat as a skipped step.
#pragma once

#include <QRectF>
#include <Qt>
#include <QString>

#include <cstdint>
#include <optional>

namespace MapMath {

std::optional<std::int32_t> scaleFactor(const QString &emendation);

// A search range typed into the options window: a whole number from 0 to
// 32767. Nothing for anything else (an emptied box, a larger number), and
// the range then keeps its previous value.
std::optional<std::int16_t> searchRange(const QString &text);

// `units` game units as twips of picture: units x scale factor.
std::optional<std::int32_t> scaledExtent(std::int32_t units, const QString &emendation);

// The left (or top) edge of a marker of size `extent` centred on the game
// coordinate typed as `coordinateText`: coordinate x scale - extent / 2,
// kept as a single-precision twip value.
std::optional<float> centredEdge(const QString &coordinateText, const QString &emendation,
                                 float extent);

// Where the read-out label goes for a pointer at (x, y) over a picture box
// `pictureWidth` twips wide: to the right of the pointer, or to its left when
// the pointer is less than 2000 twips from the right edge; 100 twips above.
float readoutLabelLeft(float pictureWidth, float x);
float readoutLabelTop(float y);

// The game coordinate read out for `twips` of picture along one axis at the
// scale factor `scale` (not 0): twips / scale in double precision, rounded
// halves to even. The sample-map generator lays its grid out by this too.
double readoutUnits(float twips, std::int32_t scale);

// The read-out text "gx,gy": the pointer's position divided by the scale
// factor, rounded halves to even. Nothing when the factor is 0 or not a
// number.
std::optional<QString> readoutText(float x, float y, const QString &emendation);

// The outline of a marker with shape code `shape` in its box: the square,
// the circle and the rounded square (codes 1, 3, 5) take the smaller side,
// centred in the box; the others fill it.
QRectF shapeOutline(int shape, const QRectF &box);

// How a marker with shape code `shape` (0 to 5) and fill code `fill` (0 to
// 7) is drawn: rectangles (0, 1) with square corners and hard edges,
// ellipses (2, 3) and rounded rectangles (4, 5) smoothed; filled solid (0),
// not at all (1), or hatched across, down, either diagonal, crossed or
// crossed diagonally (2 to 7).
struct MarkerDrawing {
    enum class Figure { Rectangle, Ellipse, RoundedRectangle };
    Figure figure = Figure::Rectangle;
    Qt::BrushStyle fill = Qt::SolidPattern;
    bool smooth = false;
};
MarkerDrawing markerDrawing(int shape, int fill);

// The corner radius of a rounded rectangle marker drawn in `outline`: a
// sixth of its smaller side.
double cornerRadius(const QRectF &outline);

} // namespace MapMath
