/*
 * Lays out and draws a map's decorations: grid lines with numbers round the edges, a title banner,
 * a compass and a scale bar. layoutDecorations comes first and fixes the rectangles for the title,
 * compass and scale, plus the height of the edge band; drawTitle, drawCompass and drawScale then
 * paint into those rectangles. Grid lines, grid numbers and the scale bar all turn game units into
 * pixels through gridPixel with the same factor, so the three agree at any scale.
 */
#include "mapgrid.h"

#include "drawkit.h"
#include "mapdesign.h"
#include "maps.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

using DrawKit::Anchor;

namespace SampleMaps {

namespace {

QFont gridFont()
{
    return DrawKit::pixelFont(DrawKit::chineseSansFamily(), 10, QFont::Medium);
}

// The ink height of the grid numbers, the same for every label.
double digitHeight(const QFont &font)
{
    // Measuring all ten digits together gives one height for every label, so a label of zeros and
    // one holding an 8 get boxes of equal height and share a baseline.
    QPainterPath path;
    path.addText(0, 0, font, QStringLiteral("0123456789"));
    return path.boundingRect().height();
}

QFont titleFont(int width)
{
    // The title size grows with the square root of the map width, clamped to 26..54 pixels. Width
    // 600 gives round(24.49 × 1.1) = 27, width 1600 gives 44, and 2400 gives 53.9, rounded to 54.
    const int size = std::clamp(int(std::lround(std::sqrt(double(width)) * 1.1)), 26, 54);
    return DrawKit::pixelFont(DrawKit::chineseSerifFamily(), size, QFont::Bold, 115);
}

} // namespace

Decorations layoutDecorations(const MapDesign &design, int factor)
{
    Decorations d;
    const QFont font = gridFont();
    // The band is the digits' ink height rounded up plus 6 pixels, a little taller than a label
    // box (digits + 4). The title, compass and scale are all offset past it so they clear the grid
    // numbers.
    d.edgeBand = int(std::ceil(digitHeight(font))) + 6;

    const QFont title = titleFont(design.width);
    // The name is anchored below the top centre, pushed down past the edge band, plus 8 pixels,
    // plus 0.4 of the font size. The padding after it widens the box by 0.9 of the font size on
    // each side.
    QRectF text = DrawKit::textBox(design.name, title, QPointF(design.width / 2.0, 0),
                                   Anchor::Below, d.edgeBand + 8 + title.pixelSize() * 0.4);
    d.title = text.adjusted(-title.pixelSize() * 0.9, -title.pixelSize() * 0.4,
                            title.pixelSize() * 0.9, title.pixelSize() * 0.4);

    // Radius is width / 50 kept within 18..40. Width 600 gives 12, raised to 18; 1200 gives 24;
    // 2400 gives 48, capped at 40.
    const double radius = std::clamp(design.width / 50.0, 18.0, 40.0);
    const QPointF compassCentre(design.width - d.edgeBand - 30 - radius,
                                d.edgeBand + 14 + radius * 1.5);
    // The box is 2.8 radii tall. drawCompass places the dial centre one radius above the box's
    // bottom, leaving the upper 0.8 radius for the north character.
    d.compass = QRectF(compassCentre.x() - radius, compassCentre.y() - radius * 1.5, radius * 2,
                       radius * 2.8);

    // The bar is the pixel distance of 100 game units, measured with gridPixel, so it matches the
    // grid spacing on the same picture.
    const double barLength = gridPixel(100, factor) - gridPixel(0, factor);
    d.scale = QRectF(d.edgeBand + 34, design.height - d.edgeBand - 52, barLength + 20, 42);
    return d;
}

void drawTitle(QPainter &p, const MapDesign &design, const Decorations &d)
{
    const QFont font = titleFont(design.width);
    const QRectF box = d.title;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // A banner with pointed ends.
    const double notch = box.height() * 0.35;
    QPolygonF banner;
    // The outline runs clockwise from the top-left. Its outer corners stand notch pixels beyond
    // the box on both sides, and the two inner points at the box edges, at mid-height, cut a V
    // into each end. The box is then filled over the middle.
    banner << QPointF(box.left() - notch, box.top()) << box.topRight() + QPointF(notch, 0)
           << QPointF(box.right(), box.center().y()) << box.bottomRight() + QPointF(notch, 0)
           << QPointF(box.left() - notch, box.bottom()) << QPointF(box.left(), box.center().y());
    p.setPen(QPen(QColor(0x6b, 0x3a, 0x24), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0xb8, 0x8e, 0x5c));
    p.drawPolygon(banner);
    p.setBrush(QColor(0xf2, 0xe5, 0xc2));
    p.drawRect(box);
    p.setPen(QPen(QColor(0xa8, 0x81, 0x4f), 1.0));
    p.setBrush(Qt::NoBrush);
    // A thin rule 4 pixels inside the box. The name drawn next has no halo: transparent colour and
    // width 0.
    p.drawRect(box.adjusted(4, 4, -4, -4));
    const QRectF text = DrawKit::textBox(design.name, font, box.center(), Anchor::Centre);
    DrawKit::drawHaloText(p, text, design.name, font, QColor(0x4a, 0x23, 0x13), Qt::transparent,
                          0.0);
    p.restore();
}

void drawCompass(QPainter &p, const Decorations &d)
{
    const double r = d.compass.width() / 2;
    const QPointF c(d.compass.center().x(), d.compass.bottom() - r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x4a, 0x38, 0x26), 1.2));
    p.setBrush(QColor(0xf2, 0xe5, 0xc2));
    p.drawEllipse(c, r * 0.72, r * 0.72);
    const QColor darkInk(0x4a, 0x38, 0x26);
    const QColor lightInk(0xc9, 0xb4, 0x8a);
    // Each arm is two triangles split along its direction, one dark and one light; bright swaps
    // the two shades. Only the upward arm, (0, -1) because y grows downward, is drawn bright.
    auto point = [&](QPointF dir, double length, bool bright) {
        const QPointF normal(-dir.y(), dir.x());
        const QPointF tip = c + dir * length;
        const QPointF side = c + normal * (r * 0.16);
        const QPointF other = c - normal * (r * 0.16);
        p.setPen(QPen(darkInk, 0.8));
        p.setBrush(bright ? darkInk : lightInk);
        p.drawPolygon(QPolygonF() << c << side << tip);
        p.setBrush(bright ? lightInk : darkInk);
        p.drawPolygon(QPolygonF() << c << tip << other);
    };
    // East and west arms reach 0.62 of the radius and north and south 0.95, past the dial disc of
    // 0.72.
    point(QPointF(1, 0), r * 0.62, false);
    point(QPointF(-1, 0), r * 0.62, false);
    point(QPointF(0, 1), r * 0.95, false);
    point(QPointF(0, -1), r * 0.95, true);
    p.setPen(QPen(QColor(0x8e, 0x3b, 0x2a), 1.0));
    p.setBrush(QColor(0x8e, 0x3b, 0x2a));
    p.drawEllipse(c, r * 0.07 + 0.8, r * 0.07 + 0.8);
    // Size is max(11, 0.6 r): radius 18 gives 10.8, raised to 11; radius 40 gives 24. The
    // character sits above the north tip with a 3-pixel gap.
    const QFont font = DrawKit::pixelFont(DrawKit::chineseSerifFamily(),
                                          int(std::max(11.0, r * 0.6)), QFont::Bold);
    const QRectF box = DrawKit::textBox(QStringLiteral("北"), font, c - QPointF(0, r * 0.95),
                                        Anchor::Above, 3);
    DrawKit::drawHaloText(p, box, QStringLiteral("北"), font, QColor(0x6a, 0x24, 0x14),
                          QColor(0xf6, 0xee, 0xd6), 2.0);
    p.restore();
}

void drawScale(QPainter &p, const Decorations &d, int factor)
{
    const QFont font = gridFont();
    const QFont caption = DrawKit::pixelFont(DrawKit::chineseSansFamily(), 11, QFont::Medium);
    const double x0 = d.scale.left() + 10;
    const double y = d.scale.top() + 20;
    // Both lengths come from gridPixel differences rather than halving, so each tick lands where
    // the grid line for 50 or 100 units would.
    const double half = gridPixel(50, factor) - gridPixel(0, factor);
    const double whole = gridPixel(100, factor) - gridPixel(0, factor);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0x3a, 0x2a, 0x1a), 1.0));
    p.setBrush(QColor(0x3a, 0x2a, 0x1a));
    // Dark first half, light second half. Antialiasing is off so the 5-pixel bars keep hard edges.
    p.drawRect(QRectF(x0, y, half, 5));
    p.setBrush(QColor(0xf6, 0xee, 0xd6));
    p.drawRect(QRectF(x0 + half, y, whole - half, 5));
    const QColor paper(0xf6, 0xee, 0xd6);
    const QColor text(0x3a, 0x2a, 0x1a);
    for (const auto &[units, offset] : {std::pair<int, double>{0, 0.0}, {50, half}, {100, whole}}) {
        const QString label = QString::number(units);
        const QRectF box =
            DrawKit::textBox(label, font, QPointF(x0 + offset, y + 6), Anchor::Below, 3);
        DrawKit::drawHaloText(p, box, label, font, text, paper, 1.8);
    }
    const QString title = QStringLiteral("比例尺（坐标）");
    const QRectF box = DrawKit::textBox(title, caption, QPointF(x0, y - 3), Anchor::Above, 0);
    DrawKit::drawHaloText(p, box.translated(box.width() / 2, 0), title, caption, text, paper, 2.0);
    p.restore();
}

void drawGridLines(QPainter &p, int width, int height, int factor)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor line(0x4a, 0x36, 0x20, 70);
    // Each line is a 1-pixel fill at alpha 70 of 255 with antialiasing off. Each loop stops at the
    // first line whose pixel is negative or at or past the edge, and tries no later lines.
    for (int units = 0;; units += kGridStep) {
        const int x = gridPixel(units, factor);
        if (x < 0 || x >= width)
            break;
        p.fillRect(QRect(x, 0, 1, height), line);
    }
    for (int units = 0;; units += kGridStep) {
        const int y = gridPixel(units, factor);
        if (y < 0 || y >= height)
            break;
        p.fillRect(QRect(0, y, width, 1), line);
    }
    p.restore();
}

// The grid's numbers along all four edges, each centred on its line; a
// number that would run into one already placed is left out.
void drawGridLabels(QPainter &p, int width, int height, int factor)
{
    const QFont font = gridFont();
    const double digits = digitHeight(font);
    const double boxHeight = digits + 4;
    const QColor paper(0xf4, 0xec, 0xd4);
    const QColor border(0x8c, 0x75, 0x50);
    const QColor text(0x3a, 0x2a, 0x1a);
    std::vector<QRectF> placed;

    // First come, first kept: a box is dropped if, grown by 2 pixels each side, it touches any
    // kept box. Order is top, bottom, left, right, so at a corner an x number beats a y number.
    auto tryPlace = [&](const QString &label, QRectF box) {
        for (const QRectF &other : placed) {
            if (box.adjusted(-2, -2, 2, 2).intersects(other))
                return;
        }
        placed.push_back(box);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(border, 1.0));
        p.setBrush(paper);
        // Shrunk one pixel at the right and bottom so the 1-pixel border stays inside the box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.restore();
        QPainterPath ink;
        ink.addText(0, 0, font, label);
        const QRectF inkBox = ink.boundingRect();
        // Digits share one baseline: centre the ink's width, and the digit
        // height vertically.
        const QPointF origin(box.center().x() - inkBox.width() / 2 - inkBox.left(),
                             box.center().y() + digits / 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(ink.translated(origin), text);
        p.restore();
    };

    auto labelWidth = [&](const QString &label) {
        QPainterPath ink;
        ink.addText(0, 0, font, label);
        // Ink width rounded up, plus 5 pixels of padding.
        return std::ceil(ink.boundingRect().width()) + 5;
    };

    struct Line {
        int units;
        int pixel;
    };
    std::vector<Line> columns, rows;
    // Same stopping rule as drawGridLines, so numbers are made only for lines that were drawn.
    for (int units = 0;; units += kGridStep) {
        const int x = gridPixel(units, factor);
        if (x < 0 || x >= width)
            break;
        columns.push_back({units, x});
    }
    for (int units = 0;; units += kGridStep) {
        const int y = gridPixel(units, factor);
        if (y < 0 || y >= height)
            break;
        rows.push_back({units, y});
    }

    // The top and bottom edges carry x, the left and right edges y.
    for (const bool top : {true, false}) {
        for (const Line &c : columns) {
            const QString label = QString::number(c.units);
            const double w = labelWidth(label);
            // Centred on the line's pixel centre, then kept 1 pixel inside the edges. For a line
            // at pixel 0 and a box 11 wide, round(0.5 - 5.5) = -5 is pulled up to 1.
            double left = std::round(c.pixel + 0.5 - w / 2);
            left = std::clamp(left, 1.0, width - 1.0 - w);
            const double topEdge = top ? 1.0 : height - 1.0 - boxHeight;
            tryPlace(label, QRectF(left, topEdge, w, boxHeight));
        }
    }
    for (const bool left : {true, false}) {
        for (const Line &r : rows) {
            const QString label = QString::number(r.units);
            const double w = labelWidth(label);
            // Rows are centred vertically the same way and clamped so the first and last numbers
            // stay on the picture. Right-edge boxes start w + 1 pixels in from the edge.
            double topEdge = std::round(r.pixel + 0.5 - boxHeight / 2);
            topEdge = std::clamp(topEdge, 1.0, height - 1.0 - boxHeight);
            const double leftEdge = left ? 1.0 : width - 1.0 - w;
            tryPlace(label, QRectF(leftEdge, topEdge, w, boxHeight));
        }
    }
}

} // namespace SampleMaps
