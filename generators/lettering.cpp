/*
 * Chooses the font, text colour and halo used for each kind of place name, and draws the small
 * arrow that marks where a road leaves the picture.
 */
#include "lettering.h"

#include "drawkit.h"
#include "mapdesign.h"
#include "terrain.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace SampleMaps {

LabelStyle labelStyle(const PlaceDesign &place)
{
    const QString sans = DrawKit::chineseSansFamily();
    const QString serif = DrawKit::chineseSerifFamily();
    const QColor paper(0xf6, 0xee, 0xd6);
    const QColor text(0x2a, 0x1c, 0x10);
    // A textSize of 0 selects the kind's usual size. Kinds without a case of their own, such as
    // villages, ferries and temples, share the default 13-pixel medium style.
    const int size = place.textSize;
    switch (place.kind) {
    case Kind::City:
        return {DrawKit::pixelFont(sans, size ? size : 21, QFont::Bold), text, paper, 2.6};
    case Kind::Town:
        return {DrawKit::pixelFont(sans, size ? size : 16, QFont::Bold), text, paper, 2.4};
    case Kind::Pass:
        return {DrawKit::pixelFont(serif, size ? size : 22, QFont::Black, 110),
                QColor(0x7a, 0x24, 0x14), paper, 2.6};
    case Kind::Region:
        // Region and water names use wider letter spacing, 150 and 160 percent, and halos tinted
        // to suit the land and the water beneath them.
        return {DrawKit::pixelFont(serif, size ? size : 16, QFont::DemiBold, 150),
                QColor(0x5a, 0x46, 0x30), QColor(0xee, 0xe6, 0xcc), 2.0};
    case Kind::WaterName:
        return {DrawKit::pixelFont(serif, size ? size : 16, QFont::DemiBold, 160),
                QColor(0x24, 0x4e, 0x6a), QColor(0xc6, 0xdd, 0xe6), 2.0};
    case Kind::Exit:
        return {DrawKit::pixelFont(sans, size ? size : 12, QFont::Medium),
                QColor(0x6a, 0x2c, 0x18), paper, 2.0};
    default:
        return {DrawKit::pixelFont(sans, size ? size : 13, QFont::Medium), text, paper, 2.2};
    }
}

// Where a road leaves the picture, an arrow at the edge points the way.
void drawExitArrow(QPainter &p, const PlaceGeometry &g, int width, int height)
{
    const QPointF c = g.centre;
    const double toLeft = c.x();
    const double toRight = width - c.x();
    const double toTop = c.y();
    const double toBottom = height - c.y();
    const double nearest = std::min({toLeft, toRight, toTop, toBottom});
    QPointF direction;
    // The arrow points to the nearest edge, with ties going to left, right, top and bottom in that
    // order. Example: a centre at (5, 100) in a 400 by 300 picture points left.
    if (nearest == toLeft)
        direction = QPointF(-1, 0);
    else if (nearest == toRight)
        direction = QPointF(1, 0);
    else if (nearest == toTop)
        direction = QPointF(0, -1);
    else
        direction = QPointF(0, 1);
    const QPointF normal(-direction.y(), direction.x());
    const QPointF tip = c + direction * 7.0;
    QPolygonF arrow;
    // The tip lies 7 pixels outward and the base 1 pixel behind the centre, 10 pixels wide. In the
    // example above this gives a tip at (-2, 100) and base points at (6, 95) and (6, 105).
    arrow << tip << c - direction * 1.0 + normal * 5.0 << c - direction * 1.0 - normal * 5.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xf6, 0xee, 0xd6), 1.5));
    p.setBrush(QColor(0x8a, 0x34, 0x1c));
    p.drawPolygon(arrow);
    p.restore();
}

} // namespace SampleMaps
