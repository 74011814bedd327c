// Lines on the map: rivers and roads.
#pragma once

#include "drawkit.h"
#include "mapdesign.h"

#include <QPainterPath>
#include <QPolygonF>

namespace SampleMaps {

struct River {
    QPolygonF line;
    double startWidth, endWidth;
    double widthAt(int i) const
    {
        const double t = line.size() > 1 ? double(i) / (line.size() - 1) : 0.0;
        return startWidth + (endWidth - startWidth) * t;
    }
};

struct Road {
    QPolygonF line;
    RoadKind kind;
};

// Adds a little wander to a line by displacing midpoints, then smooths it
// into a dense polyline.
QPolygonF wander(const QPolygonF &points, DrawKit::Random &random, double roughness);

QPainterPath pathOf(const QPolygonF &polygon);

bool intersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
               QPointF *at);

} // namespace SampleMaps
