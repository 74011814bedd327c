/*
 * Draws a fixed-size icon for each kind of place, centred on a point and built from shared parts:
 * a curved roof, a small house, and a walled enclosure with battlements, corner towers and a gate.
 * drawIcon saves the painter, turns on antialiasing and restores the painter at the end, so the
 * caller gets back its own pen, brush and hints. The helpers change pen and brush freely and rely
 * on drawIcon's save. Sizes are in pixels and are not scaled, and regions, water names and exits
 * draw nothing. ink supplies the shared dark outline colour.
 */
#include "placeicons.h"

#include "mapdesign.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <vector>

namespace SampleMaps {

namespace {

// The roof's base spans the width plus 1.5 px on each side, and its apex stands height above
// baseY. The control points sit a quarter width from the centre at 35% of the height, below the
// straight line to the apex, which gives the sides a concave sweep. Closing the path runs the base
// line back.
void drawRoof(QPainter &p, double cx, double baseY, double width, double height,
              const QColor &colour)
{
    QPainterPath roof;
    roof.moveTo(cx - width / 2 - 1.5, baseY);
    roof.quadTo(cx - width / 4, baseY - height * 0.35, cx, baseY - height);
    roof.quadTo(cx + width / 4, baseY - height * 0.35, cx + width / 2 + 1.5, baseY);
    roof.closeSubpath();
    p.setPen(QPen(ink(), 1.0));
    p.setBrush(colour);
    p.drawPath(roof);
}

// The walls run from 0.35 size above cy to 0.4 size below it, and the roof, 0.6 size tall, sits on
// their top edge. Size 7 gives walls 7 by 5.25.
void drawHouse(QPainter &p, double cx, double cy, double size)
{
    p.setPen(QPen(ink(), 1.0));
    p.setBrush(QColor(0xec, 0xe0, 0xc4));
    p.drawRect(QRectF(cx - size / 2, cy - size * 0.35, size, size * 0.75));
    drawRoof(p, cx, cy - size * 0.35, size, size * 0.6, QColor(0x9a, 0x4b, 0x31));
}

void drawWalls(QPainter &p, const QRectF &r, double merlon)
{
    p.setPen(QPen(ink(), 1.4));
    p.setBrush(QColor(0xd9, 0xc8, 0xa0));
    p.drawRect(r);
    // Battlements along the top.
    p.setBrush(QColor(0xb9, 0xa5, 0x7c));
    p.setPen(QPen(ink(), 1.0));
    // Merlons are merlon wide with equal gaps between them, starting 1 px in and continuing while
    // the next one ends at least 0.5 px before the right edge. For a city, with width 32 and
    // merlon 3, they start at offsets 1, 7, 13, 19 and 25, five in all.
    for (double x = r.left() + 1; x + merlon <= r.right() - 0.5; x += merlon * 2)
        p.drawRect(QRectF(x, r.top() - merlon * 0.8, merlon, merlon * 0.8));
    // Corner towers.
    const double t = merlon * 1.6;
    // Corner towers are squares 1.6 merlons wide centred on each corner. They are drawn after the
    // merlons, so they cover any merlon at either end.
    for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawRect(QRectF(c.x() - t / 2, c.y() - t / 2, t, t));
    // The gate.
    QPainterPath gate;
    const double gw = merlon * 1.5;
    gate.moveTo(r.center().x() - gw / 2, r.bottom());
    gate.lineTo(r.center().x() - gw / 2, r.bottom() - gw * 0.8);
    // The arc's box is one gate wide and its top lies 1.3 gate widths above the bottom, so its
    // 180° point is exactly where the left side stops, 0.8 widths up. The -180 sweep then runs
    // over the top to the right side.
    gate.arcTo(QRectF(r.center().x() - gw / 2, r.bottom() - gw * 1.3, gw, gw), 180, -180);
    gate.lineTo(r.center().x() + gw / 2, r.bottom());
    gate.closeSubpath();
    p.setBrush(QColor(0x4a, 0x36, 0x24));
    p.setPen(Qt::NoPen);
    p.drawPath(gate);
}

} // namespace

QColor ink()
{
    return QColor(0x46, 0x34, 0x22);
}

void drawIcon(QPainter &p, Kind kind, QPointF c)
{
    const double x = c.x();
    const double y = c.y();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind) {
    case Kind::City: {
        // A city has walls 32 by 23 with merlon 3, two low roofs inside, and a central hall with
        // its roof drawn last above them.
        const QRectF r(x - 16, y - 11, 32, 23);
        drawWalls(p, r, 3.0);
        drawRoof(p, x - 6, y + 1, 9, 7, QColor(0x8e, 0x3b, 0x2a));
        drawRoof(p, x + 6, y + 1, 9, 7, QColor(0x8e, 0x3b, 0x2a));
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xec, 0xe0, 0xc4));
        p.drawRect(QRectF(x - 4, y - 6, 8, 5));
        drawRoof(p, x, y - 6, 10, 7, QColor(0xa8, 0x42, 0x2c));
        break;
    }
    case Kind::Town: {
        const QRectF r(x - 11, y - 7, 22, 15);
        // A town uses smaller walls, 22 by 15 with merlon 2.6, and a single hall.
        drawWalls(p, r, 2.6);
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xec, 0xe0, 0xc4));
        p.drawRect(QRectF(x - 3.5, y - 3, 7, 4));
        drawRoof(p, x, y - 3, 9, 6, QColor(0x9a, 0x40, 0x2c));
        break;
    }
    case Kind::Village:
        // The third and lowest house is drawn last, so it overlaps the other two.
        drawHouse(p, x - 4.5, y + 2.5, 7);
        drawHouse(p, x + 4.5, y - 1.5, 7);
        drawHouse(p, x + 3, y + 6, 6);
        break;
    case Kind::Pass: {
        // A wall across the valley with a gate tower.
        p.setPen(QPen(ink(), 1.3));
        p.setBrush(QColor(0xbf, 0xae, 0x8c));
        p.drawRect(QRectF(x - 18, y - 2, 36, 7));
        // Crenels run every 5 px from 17 px left of centre while still left of 17 px right, seven
        // in all, along the wall's top.
        for (double wx = x - 17; wx < x + 17; wx += 5)
            p.drawRect(QRectF(wx, y - 4.5, 2.5, 2.5));
        p.setBrush(QColor(0xd9, 0xc8, 0xa0));
        // The gate tower is drawn after the wall and covers its middle. Its arched gate is built
        // like the one in drawWalls, with the arc starting where the left side ends.
        p.drawRect(QRectF(x - 7, y - 9, 14, 14));
        drawRoof(p, x, y - 9, 16, 8, QColor(0x8e, 0x3b, 0x2a));
        QPainterPath gate;
        gate.moveTo(x - 3, y + 5);
        gate.lineTo(x - 3, y);
        gate.arcTo(QRectF(x - 3, y - 3, 6, 6), 180, -180);
        gate.lineTo(x + 3, y + 5);
        gate.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4a, 0x36, 0x24));
        p.drawPath(gate);
        break;
    }
    case Kind::Ferry: {
        // A landing stage and a boat with a sail.
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xa9, 0x84, 0x56));
        // The landing stage lies left of the boat. The hull and mast keep the ink pen set before
        // the stage.
        p.drawRect(QRectF(x - 9, y + 2, 7, 3));
        QPainterPath hull;
        hull.moveTo(x - 3, y + 1);
        hull.lineTo(x + 9, y + 1);
        hull.quadTo(x + 7, y + 5.5, x + 3, y + 5.5);
        hull.lineTo(x + 0.5, y + 5.5);
        hull.quadTo(x - 2, y + 4.5, x - 3, y + 1);
        p.setBrush(QColor(0x7a, 0x55, 0x33));
        p.drawPath(hull);
        p.drawLine(QPointF(x + 3, y + 1), QPointF(x + 3, y - 9));
        QPolygonF sail;
        sail << QPointF(x + 3.6, y - 8.5) << QPointF(x + 9, y - 0.5) << QPointF(x + 3.6, y - 0.5);
        p.setBrush(QColor(0xf3, 0xea, 0xd2));
        p.drawPolygon(sail);
        break;
    }
    case Kind::Temple: {
        // A small pagoda.
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xe6, 0xd8, 0xb6));
        p.drawRect(QRectF(x - 4, y + 1, 8, 5));
        drawRoof(p, x, y + 1, 13, 4, QColor(0x7e, 0x3a, 0x2c));
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xe6, 0xd8, 0xb6));
        p.drawRect(QRectF(x - 3, y - 5, 6, 3.5));
        drawRoof(p, x, y - 1.5, 10, 3.5, QColor(0x7e, 0x3a, 0x2c));
        drawRoof(p, x, y - 5, 7, 4, QColor(0x7e, 0x3a, 0x2c));
        p.setPen(QPen(ink(), 1.0));
        p.drawLine(QPointF(x, y - 9), QPointF(x, y - 12));
        break;
    }
    case Kind::Camp: {
        // The tent has a dark door triangle, a pole rising from its apex and a red pennant.
        QPolygonF tent;
        tent << QPointF(x - 8, y + 5) << QPointF(x, y - 5) << QPointF(x + 8, y + 5);
        p.setPen(QPen(ink(), 1.1));
        p.setBrush(QColor(0xd9, 0xc9, 0xa3));
        p.drawPolygon(tent);
        p.setBrush(QColor(0x5b, 0x45, 0x2c));
        p.drawPolygon(QPolygonF() << QPointF(x - 2, y + 5) << QPointF(x, y) << QPointF(x + 2, y + 5));
        p.drawLine(QPointF(x, y - 5), QPointF(x, y - 11));
        p.setBrush(QColor(0xb2, 0x3b, 0x2a));
        p.drawPolygon(QPolygonF() << QPointF(x, y - 11) << QPointF(x + 6, y - 9)
                                  << QPointF(x, y - 7));
        break;
    }
    case Kind::Tower: {
        p.setPen(QPen(ink(), 1.1));
        p.setBrush(QColor(0xcf, 0xc0, 0x9c));
        QPolygonF body;
        // The tower body tapers from 9 px wide at the foot to 6 px at the top, with a band across
        // its middle.
        body << QPointF(x - 4.5, y + 6) << QPointF(x - 3, y - 5) << QPointF(x + 3, y - 5)
             << QPointF(x + 4.5, y + 6);
        p.drawPolygon(body);
        p.drawLine(QPointF(x - 3.8, y + 0.5), QPointF(x + 3.8, y + 0.5));
        drawRoof(p, x, y - 5, 8, 5, QColor(0x8e, 0x3b, 0x2a));
        break;
    }
    case Kind::Ruin: {
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xb0, 0xa5, 0x8e));
        // The ruin is made of wall stumps of differing heights plus two small fallen stones.
        p.drawRect(QRectF(x - 8, y - 2, 3.5, 8));
        p.drawPolygon(QPolygonF() << QPointF(x - 2, y + 6) << QPointF(x - 2, y - 6)
                                  << QPointF(x + 0.5, y - 3.5) << QPointF(x + 1.5, y - 5)
                                  << QPointF(x + 1.5, y + 6));
        p.drawRect(QRectF(x + 4.5, y + 1, 3.5, 5));
        p.drawEllipse(QPointF(x + 6.5, y - 2.5), 1.3, 1.0);
        p.drawEllipse(QPointF(x - 4, y - 4.5), 1.1, 0.9);
        break;
    }
    case Kind::Peak: {
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0x6a, 0x5a, 0x46));
        // The peak is a dark triangle whose top 4 px is covered by a snow cap.
        p.drawPolygon(QPolygonF() << QPointF(x - 6, y + 4) << QPointF(x, y - 6)
                                  << QPointF(x + 6, y + 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf7, 0xf5, 0xef));
        p.drawPolygon(QPolygonF() << QPointF(x - 2.4, y - 2) << QPointF(x, y - 6)
                                  << QPointF(x + 2.4, y - 2));
        break;
    }
    // These kinds have no icon; iconRadius also gives them 0.
    case Kind::Region:
    case Kind::WaterName:
    case Kind::Exit:
        break;
    }
    p.restore();
}

} // namespace SampleMaps
