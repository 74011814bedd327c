// Lettering: the style of a place's name, and the arrows where roads leave the map.
#pragma once

#include "mapdesign.h"
#include "terrain.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace SampleMaps {

struct LabelStyle {
    QFont font;
    QColor fill;
    QColor halo;
    double haloWidth;
};

LabelStyle labelStyle(const PlaceDesign &place);

// Where a road leaves the picture, an arrow at the edge points the way.
void drawExitArrow(QPainter &p, const PlaceGeometry &g, int width, int height);

} // namespace SampleMaps
