/*
 * Draws one scattered map symbol as a few vector strokes and fills, with its foot at the mark's
 * point and the rest of the shape rising above it toward smaller y. Most lengths are multiplied by
 * the mark's size, so a size of 1.15 draws the symbol 15% larger, while pen widths and a few
 * offsets, such as the reeds' lean, stay fixed. Each case sets its own pen and brush and leaves
 * them on the painter, with no save or restore, so a caller that cares about painter state must
 * set it again afterwards.
 */
#include "mapsymbols.h"


#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace SampleMaps {

void drawMark(QPainter &p, const Mark &mark)
{
    const double x = mark.at.x();
    const double y = mark.at.y();
    const double s = mark.size;
    switch (mark.symbol) {
    case Symbol::Tree: {
        // Autumn trees are always broadleaf, whatever their variant; green trees are broadleaf
        // only for variant 0.
        if (mark.variant == 0 || mark.autumn) {
            // A broadleaf tree.
            static const QColor crowns[4][3] = {
                {QColor(0x2f, 0x52, 0x29), QColor(0x5c, 0x8a, 0x4a), QColor(0x7b, 0xa5, 0x5f)},
                {QColor(0x6e, 0x22, 0x14), QColor(0xb8, 0x44, 0x26), QColor(0xd8, 0x6a, 0x3c)},
                {QColor(0x7a, 0x3c, 0x12), QColor(0xd0, 0x7a, 0x2a), QColor(0xe8, 0xa0, 0x48)},
                {QColor(0x5e, 0x1c, 0x16), QColor(0x9c, 0x30, 0x22), QColor(0xc4, 0x52, 0x34)},
            };
            // The autumn value, clamped to 0..3, picks the row: row 0 is green and rows 1 to 3 are
            // autumn colours. The three columns are the outline, the crown fill and a small
            // highlight.
            const QColor *c = crowns[std::clamp(mark.autumn, 0, 3)];
            p.setPen(QPen(QColor(0x5b, 0x4a, 0x32), 1.2));
            p.drawLine(QPointF(x, y), QPointF(x, y - 3 * s));
            p.setPen(QPen(c[0], 1.0));
            p.setBrush(c[1]);
            // The crown is centred 4.6 units above the foot, so it overlaps the 3-unit trunk; the
            // highlight sits above it and to the left.
            p.drawEllipse(QPointF(x, y - 4.6 * s), 3.9 * s, 3.6 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(c[2]);
            p.drawEllipse(QPointF(x - 1.2 * s, y - 5.6 * s), 1.5 * s, 1.3 * s);
        } else {
            // A conifer.
            QPolygonF tree;
            // The conifer is a triangle from 10 units above the foot down to 1.5 above it, 8 units
            // wide at its base, standing on a 2-unit trunk.
            tree << QPointF(x, y - 10 * s) << QPointF(x + 4 * s, y - 1.5 * s)
                 << QPointF(x - 4 * s, y - 1.5 * s);
            p.setPen(QPen(QColor(0x5b, 0x4a, 0x32), 1.2));
            p.drawLine(QPointF(x, y), QPointF(x, y - 2 * s));
            p.setPen(QPen(QColor(0x26, 0x47, 0x2a), 1.0));
            p.setBrush(QColor(0x47, 0x75, 0x48));
            p.drawPolygon(tree);
        }
        break;
    }
    case Symbol::Hill: {
        QPainterPath hill;
        hill.moveTo(x - 10 * s, y);
        hill.cubicTo(x - 6 * s, y - 8 * s, x + 5 * s, y - 9 * s, x + 10 * s, y);
        // The hill is an open outline with no brush, followed by a lighter stroke down its right
        // flank as shading.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x86, 0x70, 0x48), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(hill);
        QPainterPath shade;
        shade.moveTo(x + 2 * s, y - 5.5 * s);
        shade.quadTo(x + 6 * s, y - 3 * s, x + 7 * s, y - 0.5 * s);
        p.setPen(QPen(QColor(0xa0, 0x8a, 0x5e), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(shade);
        break;
    }
    case Symbol::Mountain: {
        // Variant 1 keeps the summit straight above the foot; each step of variant away from 1
        // moves it 1.5 units sideways.
        const QPointF top(x + (mark.variant - 1) * 1.5 * s, y - 15 * s);
        const QPointF left(x - 12 * s, y);
        const QPointF right(x + 12 * s, y);
        // The two faces meet at a foot 1.5 units right of centre, with the left face pale and the
        // right face dark.
        const QPointF foot(x + 1.5 * s, y);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd8, 0xce, 0xba));
        p.drawPolygon(QPolygonF() << left << top << foot);
        p.setBrush(QColor(0x93, 0x84, 0x6d));
        p.drawPolygon(QPolygonF() << top << right << foot);
        if (mark.snow) {
            // The snow cap reaches 32% of the way down each flank, and its lower edge dips 1.5
            // units below the midpoint of those two points.
            const QPointF a = top + (left - top) * 0.32;
            const QPointF b = top + (right - top) * 0.32;
            p.setBrush(QColor(0xf7, 0xf5, 0xef));
            p.drawPolygon(QPolygonF() << a << top << b << (a + b) / 2.0 + QPointF(0, 1.5 * s));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x5a, 0x4c, 0x3a), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The outline is drawn last, over both faces and the cap, and follows only the two flanks,
        // not the base.
        p.drawPolyline(QPolygonF() << left << top << right);
        break;
    }
    case Symbol::Reed: {
        p.setPen(QPen(QColor(0x7c, 0xa2, 0xa0), 1.2, Qt::SolidLine, Qt::RoundCap));
        // A short water line, 10 units wide, sits 1 px below the foot.
        p.drawLine(QPointF(x - 5 * s, y + 1), QPointF(x + 5 * s, y + 1));
        p.setPen(QPen(QColor(0x57, 0x66, 0x38), 1.0, Qt::SolidLine, Qt::RoundCap));
        // The lean is in pixels and is not scaled by size: variant 0 tilts the stalk tops 0.8 px
        // left and variant 2 tilts them 0.8 px right.
        const double lean = (mark.variant - 1) * 0.8;
        p.drawLine(QPointF(x - 1.5 * s, y), QPointF(x - 3.5 * s + lean, y - 6 * s));
        p.drawLine(QPointF(x, y), QPointF(x + lean, y - 8 * s));
        p.drawLine(QPointF(x + 1.5 * s, y), QPointF(x + 3.5 * s + lean, y - 5.5 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6b, 0x4a, 0x2c));
        // The seed head sits near the top of the middle stalk and follows 0.9 of the lean.
        p.drawEllipse(QPointF(x + lean * 0.9, y - 7.6 * s), 0.9 * s, 1.7 * s);
        break;
    }
    case Symbol::Tuft: {
        p.setPen(QPen(QColor(0x86, 0x9e, 0x5a), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 2 * s, y), QPointF(x - 3 * s, y - 3 * s));
        p.drawLine(QPointF(x, y), QPointF(x, y - 4 * s));
        p.drawLine(QPointF(x + 2 * s, y), QPointF(x + 3 * s, y - 3 * s));
        break;
    }
    case Symbol::Wave: {
        QPainterPath wave;
        wave.moveTo(x - 8 * s, y);
        // Each half is a quadratic arc 8 units wide; its control point 3.5 units up gives a crest
        // about 1.75 units high.
        wave.quadTo(x - 4 * s, y - 3.5 * s, x, y);
        wave.quadTo(x + 4 * s, y - 3.5 * s, x + 8 * s, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xb3, 0xd2, 0xdd), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wave);
        break;
    }
    }
}

} // namespace SampleMaps
