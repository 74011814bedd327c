/*
 * Turns a few control points into a natural-looking line and tests segments for crossings. wander
 * roughens a polyline by random midpoint displacement and smooths it with Catmull-Rom, pathOf
 * joins the points into a QPainterPath, and intersect finds where two segments cross.
 */
#include "maplines.h"

#include "drawkit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SampleMaps {

// Adds a little wander to a line by displacing midpoints, then smooths it
// into a dense polyline.
QPolygonF wander(const QPolygonF &points, DrawKit::Random &random, double roughness)
{
    QPolygonF rough = points;
    // Each level doubles the segments, so 4 points become 7, then 13, then 25. Offsets scale with
    // segment length times roughness, which shrinks by 0.6 per level; a zero-length segment gets a
    // zero normal and its midpoint stays put.
    for (int level = 0; level < 3; ++level) {
        QPolygonF next;
        for (int i = 0; i + 1 < rough.size(); ++i) {
            const QPointF a = rough[i];
            const QPointF b = rough[i + 1];
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            const QPointF normal = length > 0 ? QPointF(-d.y() / length, d.x() / length)
                                              : QPointF();
            const double offset = random.range(-1.0, 1.0) * length * roughness;
            next << a << (a + b) / 2.0 + normal * offset;
        }
        next << rough.last();
        rough = next;
        roughness *= 0.6;
    }
    // Catmull-Rom through the points.
    QPolygonF smooth;
    for (int i = 0; i + 1 < rough.size(); ++i) {
        const QPointF p0 = rough[std::max(i - 1, 0)];
        const QPointF p1 = rough[i];
        const QPointF p2 = rough[i + 1];
        const QPointF p3 = rough[std::min(i + 2, int(rough.size()) - 1)];
        // Six samples per segment, t = 0 to 5/6, with end segments reusing their endpoint as the
        // missing neighbour. With the closing point, 25 points give 6 × 24 + 1 = 145.
        const int steps = 6;
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            smooth << 0.5
                          * ((2.0 * p1) + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2
                             + (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3);
        }
    }
    smooth << rough.last();
    return smooth;
}

QPainterPath pathOf(const QPolygonF &polygon)
{
    QPainterPath path;
    if (polygon.isEmpty())
        return path;
    path.moveTo(polygon.first());
    for (int i = 1; i < polygon.size(); ++i)
        path.lineTo(polygon[i]);
    return path;
}

bool intersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
               QPointF *at)
{
    const QPointF r = b - a;
    const QPointF s = d - c;
    const double denominator = r.x() * s.y() - r.y() * s.x();
    // Parallel or collinear segments count as no crossing. Otherwise t and v are the positions
    // along ab and cd, both within 0..1, and at is written only on success.
    if (std::abs(denominator) < 1e-9)
        return false;
    const QPointF q = c - a;
    const double t = (q.x() * s.y() - q.y() * s.x()) / denominator;
    const double v = (q.x() * r.y() - q.y() * r.x()) / denominator;
    if (t < 0 || t > 1 || v < 0 || v > 1)
        return false;
    *at = a + r * t;
    return true;
}

} // namespace SampleMaps
