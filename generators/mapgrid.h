// The coordinate grid along the edges, the title, the compass and the scale bar.
#pragma once

#include "mapdesign.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

namespace SampleMaps {

// Game units between grid lines.
constexpr int kGridStep = 50;

struct Decorations {
    QRectF title;
    QRectF compass;
    QRectF scale;
    int edgeBand = 0; // height of the grid labels along the edges
};

Decorations layoutDecorations(const MapDesign &design, int factor);

void drawTitle(QPainter &p, const MapDesign &design, const Decorations &d);

void drawCompass(QPainter &p, const Decorations &d);

void drawScale(QPainter &p, const Decorations &d, int factor);

void drawGridLines(QPainter &p, int width, int height, int factor);

// The grid's numbers along all four edges, each centred on its line; a
// number that would run into one already placed is left out.
void drawGridLabels(QPainter &p, int width, int height, int factor);

} // namespace SampleMaps
