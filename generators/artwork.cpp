/*
 * Draws the program's artwork in code with QPainter and writes it out: a title picture, the
 * program icon at 32, 48 and 64 pixels, and four 32-pixel icons for maps, chat, exams and options.
 * fileNames lists the file names, and draw turns each name into its image; both writers walk that
 * list and call draw. A name listed but not known to draw gives a null image, and writeAll or
 * writeSource then fails. writeAll saves every image as a PNG and packs the program icon into a
 * .ico first, while writeSource emits the same images as C++ pixel tables. The title's scattered
 * details come from DrawKit::Random and its hills from DrawKit::Noise, both given fixed seeds.
 */
#include "artwork.h"

#include "drawkit.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QSaveFile>

#include <cmath>

namespace Artwork {

namespace {

QImage blank(int width, int height)
{
    // Every picture starts from this image. A QImage's pixels are not initialised on construction,
    // so the fill is needed. Anything not painted afterwards stays fully transparent, which gives
    // the icons their see-through corners.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A ridge line across the picture: a filled silhouette from `baseY` down.
QPainterPath ridge(double width, double bottom, double baseY, double amplitude, double wavelength,
                   std::uint32_t seed)
{
    // Samples the noise every 2 pixels from x = 0 to x = width; the extra 0.1 lets the last step
    // reach width itself despite rounding. With n = -1 a point sits at baseY and with n = 1 at
    // baseY - amplitude. For example, baseY 212, amplitude 46 and n = 0 gives a point at 189. The
    // seed also feeds the second noise coordinate, so equal arguments give equal ridges.
    // titlePicture relies on this when it draws the near ridge again as its reflection.
    const DrawKit::Noise noise(seed);
    QPainterPath path;
    path.moveTo(0, bottom);
    for (double x = 0; x <= width + 0.1; x += 2.0) {
        const double n = noise.fractal(x / wavelength, 0.37 * seed, 4, 0.45);
        path.lineTo(x, baseY - amplitude * (0.5 + 0.5 * n));
    }
    // Dropping to `bottom` at both ends and closing the path turns the line into a filled
    // silhouette. titlePicture passes a bottom 4 pixels below the horizon, and the water painted
    // later covers that overlap.
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

void mistBand(QPainter &p, QPointF centre, double rx, double ry, int alpha)
{
    // The gradient is laid out on a unit circle at the origin. The painter is then translated and
    // scaled so that circle becomes an ellipse with radii rx and ry, and the fade stretches with
    // it to reach zero at the rim on both axes. Opacity is `alpha` at the centre, half of it at
    // 60% out, and zero at the edge. save/restore hands the caller back its own transform, pen and
    // brush.
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0.0, QColor(236, 240, 232, alpha));
    g.setColorAt(0.6, QColor(236, 240, 232, alpha / 2));
    g.setColorAt(1.0, QColor(236, 240, 232, 0));
    p.save();
    p.translate(centre);
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

void reed(QPainter &p, QPointF foot, double height, double lean, double width, bool head,
          const QColor &colour)
{
    // The control point sits 60% of the way up but only 10% of the lean across. The stem therefore
    // rises nearly straight and bends toward its top at foot + (lean, -height).
    QPainterPath stem;
    stem.moveTo(foot);
    const QPointF top = foot + QPointF(lean, -height);
    stem.quadTo(foot + QPointF(lean * 0.1, -height * 0.6), top);
    // The stem's pen and brush are left set after the call, so callers set their own before
    // drawing anything else.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    if (head) {
        p.save();
        // The head is centred 78% of the way up, at 55% of the lean. It is rotated by atan2(lean,
        // height) in degrees so it tilts with the stem; lean 10 on height 100 gives about 5.7
        // degrees. The corner radius is half the head's width of 3.2 × width, so its ends are
        // fully round.
        p.translate(foot + QPointF(lean * 0.55, -height * 0.78));
        p.rotate(std::atan2(lean, height) * 180.0 / M_PI);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(-width * 1.6, -height * 0.09, width * 3.2, height * 0.18),
                          width * 1.6, width * 1.6);
        p.restore();
    }
}

void compassRose(QPainter &p, QPointF c, double r, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.0));
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.82, r * 0.82);
    // 32 ticks, one every 11.25 degrees, run between 0.76r and the inner ring at 0.82r. Every
    // fourth tick (8 of them) starts further in, at 0.70r.
    for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16.0;
        const double inner = (i % 4 == 0) ? r * 0.70 : r * 0.76;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * inner,
                   c + QPointF(std::cos(a), std::sin(a)) * r * 0.82);
    }
    // Eight points, starting straight up (-90 degrees) and stepping 45 degrees. Even ones reach
    // 0.95r and odd ones 0.55r. Each point is a thin triangle whose base, 0.18r wide, crosses the
    // centre. With the brush off, the points show as outlines only.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4.0 - M_PI / 2.0;
        const double length = (i % 2 == 0) ? r * 0.95 : r * 0.55;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF normal(-dir.y(), dir.x());
        QPolygonF point;
        point << c + normal * (r * 0.09) << c + dir * length << c - normal * (r * 0.09);
        p.drawPolygon(point);
    }
    p.restore();
}

QImage titlePicture()
{
    // Layers are painted back to front, each over the last, so their order is the picture's depth.
    // The random draws are taken in order by the stars, the moon's path, the ripples and the
    // reeds. Adding or removing a draw anywhere therefore moves every later one.
    const int w = 380;
    const int h = 364;
    const double horizon = 226;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Evening sky.
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(0x18, 0x2c, 0x3a));
    sky.setColorAt(0.50, QColor(0x3d, 0x62, 0x70));
    sky.setColorAt(0.85, QColor(0x94, 0xae, 0xa8));
    sky.setColorAt(1.0, QColor(0xd2, 0xd8, 0xc4));
    // The sky reaches 2 pixels below the horizon, under the water drawn later at the horizon.
    p.fillRect(QRectF(0, 0, w, horizon + 2), sky);

    DrawKit::Random random(20240611);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        const double x = random.range(0, w);
        const double y = random.range(0, horizon * 0.55);
        // Stars fade toward the horizon. At y = 0 a star keeps its full drawn alpha, while at the
        // lowest possible star, horizon × 0.55, the factor is 1 - 0.55/0.6 ≈ 0.083. A drawn 200
        // there becomes 16.
        const int alpha = int(random.range(60, 200) * (1.0 - y / (horizon * 0.6)));
        // About 15% of the stars are drawn at the larger radius.
        const double r = random.uniform() < 0.15 ? 1.1 : 0.6;
        p.setBrush(QColor(255, 250, 230, std::max(alpha, 0)));
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // A faint compass rose behind the name: the map viewer's sign.
    compassRose(p, QPointF(190, 82), 74, QColor(0xe8, 0xdc, 0xb8, 38));

    // The moon and its glow.
    const QPointF moon(300, 150);
    QRadialGradient glow(moon, 70);
    glow.setColorAt(0.0, QColor(255, 246, 220, 110));
    glow.setColorAt(1.0, QColor(255, 246, 220, 0));
    p.setBrush(glow);
    p.drawEllipse(moon, 70, 70);
    // A pale disc with two slightly darker spots on it, drawn over the glow.
    p.setBrush(QColor(0xf6, 0xee, 0xd4));
    p.drawEllipse(moon, 16, 16);
    p.setBrush(QColor(0xe6, 0xdc, 0xbc));
    p.drawEllipse(moon + QPointF(-5, -4), 3.5, 3);
    p.drawEllipse(moon + QPointF(4, 5), 2.5, 2.2);

    // Hills fading into the mist.
    p.setBrush(QColor(0x84, 0x9e, 0x9a));
    // The far ridge stands on y = 212 with peaks up to 46 higher. The near ridge stands on y = 224
    // and rises at most 30, and a mist band is painted in front of each.
    p.drawPath(ridge(w, horizon + 4, horizon - 14, 46, 120, 3));
    mistBand(p, QPointF(110, horizon - 12), 170, 16, 120);
    p.setBrush(QColor(0x5c, 0x7a, 0x78));
    p.drawPath(ridge(w, horizon + 4, horizon - 2, 30, 90, 7));
    mistBand(p, QPointF(290, horizon - 4), 160, 14, 140);

    // The water of the marsh.
    QLinearGradient water(0, horizon, 0, h);
    water.setColorAt(0.0, QColor(0xa6, 0xb8, 0xae));
    water.setColorAt(0.25, QColor(0x5f, 0x80, 0x82));
    water.setColorAt(1.0, QColor(0x1c, 0x33, 0x3b));
    p.setBrush(water);
    // The water rect starts exactly at the horizon and hides the 4 pixels that both ridges reach
    // below it.
    p.drawRect(QRectF(0, horizon, w, h - horizon));
    // The hills mirrored, faintly.
    p.save();
    // Translating by 2 × horizon and flipping y maps each y to 2 × horizon - y. The horizon stays
    // put, and a peak 30 above it lands 30 below it. Seed 7 and the other arguments repeat the
    // near ridge, so the reflection matches it.
    p.translate(0, 2 * horizon);
    p.scale(1, -1);
    p.setBrush(QColor(0x5c, 0x7a, 0x78, 70));
    p.drawPath(ridge(w, horizon + 4, horizon - 2, 30, 90, 7));
    p.restore();
    // The moon's path on the water.
    for (int i = 0; i < 14; ++i) {
        // Fourteen strokes, 6.5 apart, start 6 below the horizon, each jittered by up to 1.5. Each
        // stroke is narrower and fainter than the last: the first has a half-width of about 14 and
        // alpha 170, the last about 6.2 and alpha 40. Both ends are also shifted by up to 3 at
        // random.
        const double y = horizon + 6 + i * 6.5 + random.range(-1.5, 1.5);
        const double half = 14 - i * 0.6 + random.range(-3, 3);
        const int alpha = 170 - i * 10;
        p.setPen(QPen(QColor(255, 244, 214, std::max(alpha, 20)), 1.4, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(QPointF(moon.x() - half + random.range(-3, 3), y),
                   QPointF(moon.x() + half + random.range(-3, 3), y));
    }
    // Ripples.
    for (int i = 0; i < 22; ++i) {
        // Ripples stay between 8 below the horizon and 60 above the bottom edge, away from the
        // reeds and the hint.
        const double y = random.range(horizon + 8, h - 60);
        const double x = random.range(10, w - 10);
        const double length = random.range(8, 26);
        p.setPen(QPen(QColor(220, 232, 226, 60), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
    mistBand(p, QPointF(190, horizon + 10), 230, 12, 90);

    // A little boat, poled across the marsh.
    {
        // The boat is laid out relative to b. The hull is three curves back to its first point,
        // and the canopy is one curve closed by a straight line.
        const QPointF b(148, 268);
        const QColor dark(0x14, 0x22, 0x24);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        QPainterPath hull;
        hull.moveTo(b + QPointF(-30, -4));
        hull.quadTo(b + QPointF(0, 2), b + QPointF(32, -6));
        hull.quadTo(b + QPointF(22, 6), b + QPointF(0, 6));
        hull.quadTo(b + QPointF(-20, 6), b + QPointF(-30, -4));
        p.drawPath(hull);
        QPainterPath canopy;
        canopy.moveTo(b + QPointF(-12, -1));
        canopy.cubicTo(b + QPointF(-11, -15), b + QPointF(9, -15), b + QPointF(10, -2));
        canopy.closeSubpath();
        p.drawPath(canopy);
        // The boatman, with his hat and pole.
        p.drawEllipse(b + QPointF(21, -13), 2.6, 2.6);
        // The hat is a triangle over the head drawn just above, and the rounded rect beneath it is
        // the boatman's body.
        QPolygonF hat;
        hat << b + QPointF(15, -14) << b + QPointF(21, -20) << b + QPointF(27, -14);
        p.drawPolygon(hat);
        p.drawRoundedRect(QRectF(b.x() + 18.5, b.y() - 11.5, 5, 9), 1.5, 1.5);
        p.setPen(QPen(dark, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b + QPointF(33, -26), b + QPointF(8, 14));
        // Its reflection.
        p.setPen(Qt::NoPen);
        // A translucent dark ellipse lies under the hull, with two light strokes either side of it
        // as the waterline.
        p.setBrush(QColor(0x14, 0x22, 0x24, 60));
        p.drawEllipse(QRectF(b.x() - 28, b.y() + 6, 58, 7));
        p.setPen(QPen(QColor(220, 232, 226, 90), 1.0));
        p.drawLine(b + QPointF(-38, 8), b + QPointF(-24, 8));
        p.drawLine(b + QPointF(30, 10), b + QPointF(44, 10));
    }

    // Lily pads.
    p.setPen(Qt::NoPen);
    // Each pad is a dark ellipse with a lighter, smaller one set a little up and left. The flower
    // below sits on the pad at (246, 306).
    for (const QPointF &pad : {QPointF(230, 300), QPointF(246, 306), QPointF(92, 296),
                               QPointF(214, 310), QPointF(262, 290)}) {
        p.setBrush(QColor(0x2c, 0x4a, 0x3c));
        p.drawEllipse(pad, 7, 2.4);
        p.setBrush(QColor(0x3e, 0x62, 0x4c));
        p.drawEllipse(pad + QPointF(-1, -0.4), 5, 1.5);
    }
    p.setBrush(QColor(0xf2, 0xc6, 0xd0));
    p.drawEllipse(QPointF(247, 304), 2.2, 1.6);

    // Reeds in the foreground, left and right.
    const QColor reedDark(0x12, 0x20, 0x1b);
    const QColor reedMid(0x22, 0x36, 0x2c);
    // 34 reeds: the first 20 stand left, with x between -6 and 86, and the other 14 stand right,
    // between 300 and 388, at 85% of the height. Feet sit at h + 2, below the bottom edge, so the
    // stems' round caps are never seen. i % 3 is zero for i = 0, 3, 6 and so on, so every third
    // reed takes the mid colour.
    for (int i = 0; i < 34; ++i) {
        const bool left = i < 20;
        const double x = left ? random.range(-6, 86) : random.range(300, 388);
        const double height = random.range(40, 122) * (left ? 1.0 : 0.85);
        const double lean = random.range(-14, 10);
        const bool head = random.uniform() < 0.35;
        reed(p, QPointF(x, h + 2), height, lean, random.range(1.0, 2.0), head,
             i % 3 ? reedDark : reedMid);
    }
    mistBand(p, QPointF(60, 318), 120, 20, 55);
    mistBand(p, QPointF(330, 300), 110, 18, 50);

    // The name, in Latin and Chinese.
    {
        // The box is found once for the italic name. The shadow is that same box moved by (1.5,
        // 2.5) and drawn first, dark and translucent, and the light name is then drawn over it.
        const QFont font = DrawKit::pixelFont(DrawKit::latinSerifFamily(), 46, QFont::Bold, 102);
        QFont italic = font;
        italic.setItalic(true);
        const QString name = QStringLiteral("Marshveil");
        const QRectF box =
            DrawKit::textBox(name, italic, QPointF(w / 2.0, 30), DrawKit::Anchor::Below);
        DrawKit::drawHaloText(p, box.translated(1.5, 2.5), name, italic, QColor(8, 18, 24, 150),
                              QColor(8, 18, 24, 60), 2.0);
        DrawKit::drawHaloText(p, box, name, italic, QColor(0xf4, 0xea, 0xcf), Qt::transparent,
                              0.0);

        const QString viewer = QStringLiteral("地图查看器");
        const QFont cjk =
            DrawKit::pixelFont(DrawKit::chineseSerifFamily(), 24, QFont::DemiBold, 125);
        // The Chinese line is placed 18 pixels below the Latin name's box, on the same centre
        // line, with its own offset shadow.
        const QRectF cbox = DrawKit::textBox(viewer, cjk, QPointF(w / 2.0, box.bottom() + 18),
                                             DrawKit::Anchor::Below);
        DrawKit::drawHaloText(p, cbox.translated(1, 2), viewer, cjk, QColor(8, 18, 24, 140),
                              Qt::transparent, 0.0);
        DrawKit::drawHaloText(p, cbox, viewer, cjk, QColor(0xe9, 0xdc, 0xb6), Qt::transparent,
                              0.0);
        // Ornaments either side.
        p.setPen(QPen(QColor(0xe9, 0xdc, 0xb6, 200), 1.2));
        // At the Chinese line's vertical centre, rules run from 62 to 16 pixels beyond each side.
        // Diamonds of half-width 4 are centred 10 pixels out, so each sits in the gap between a
        // rule's end and the text.
        const double y = cbox.center().y();
        p.drawLine(QPointF(cbox.left() - 62, y), QPointF(cbox.left() - 16, y));
        p.drawLine(QPointF(cbox.right() + 16, y), QPointF(cbox.right() + 62, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe9, 0xdc, 0xb6, 220));
        for (const double x : {cbox.left() - 10, cbox.right() + 10}) {
            QPolygonF diamond;
            diamond << QPointF(x, y - 4) << QPointF(x + 4, y) << QPointF(x, y + 4)
                    << QPointF(x - 4, y);
            p.drawPolygon(diamond);
        }
    }

    // The hint, on a small unrolled map at the foot of the picture.
    {
        const QString hint = QStringLiteral("请在主窗口选择地图");
        const QFont font = DrawKit::pixelFont(DrawKit::chineseSansFamily(), 15, QFont::Medium, 108);
        const QRectF text =
            DrawKit::textBox(hint, font, QPointF(w / 2.0, 330), DrawKit::Anchor::Centre);
        // The paper reaches 22 pixels beyond the hint's text each side and 9 above and below, with
        // a shadow offset by (2, 3). The rolled ends are 10 wide, centred on the paper's side
        // edges, and stand 4 beyond it at top and bottom.
        const QRectF paper = text.adjusted(-22, -9, 22, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRect(paper.translated(2, 3));
        QLinearGradient sheet(paper.topLeft(), paper.bottomLeft());
        sheet.setColorAt(0.0, QColor(0xf4, 0xe8, 0xc6));
        sheet.setColorAt(1.0, QColor(0xe2, 0xd0, 0xa2));
        p.setBrush(sheet);
        p.setPen(QPen(QColor(0x7a, 0x5a, 0x34), 1.0));
        p.drawRect(paper);
        // Rolled ends.
        for (const double x : {paper.left(), paper.right()}) {
            QLinearGradient roll(x - 5, 0, x + 5, 0);
            roll.setColorAt(0.0, QColor(0xa8, 0x86, 0x52));
            roll.setColorAt(0.5, QColor(0xf0, 0xe0, 0xb8));
            roll.setColorAt(1.0, QColor(0x9a, 0x78, 0x46));
            p.setBrush(roll);
            p.drawRoundedRect(QRectF(x - 5, paper.top() - 4, 10, paper.height() + 8), 4, 4);
        }
        DrawKit::drawHaloText(p, text, hint, font, QColor(0x4a, 0x33, 0x20), Qt::transparent, 0);
    }
    p.end();
    return image;
}

// The program's sign: a misty marsh under the moon, with a map pin.
QImage programIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Everything is laid out in a 64-unit square and scaled to `size`, so at 32 one unit is half a
    // pixel. Below 40 the strokes are thickened and detail is dropped: a 2.4 pen at size 32 comes
    // out 1.2 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    const bool small = size < 40;

    const QRectF tile(2, 2, 60, 60);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 13, 13);
    QLinearGradient sky(0, 2, 0, 62);
    sky.setColorAt(0.0, QColor(0x2a, 0x55, 0x66));
    sky.setColorAt(0.55, QColor(0x5f, 0x8c, 0x8f));
    sky.setColorAt(1.0, QColor(0x17, 0x36, 0x40));
    p.fillPath(tilePath, sky);
    p.save();
    // Clipping to the rounded tile keeps the moon, hills, water and reeds inside its corners. The
    // restore further on removes the clip before the outline is stroked, so the half of the stroke
    // outside the tile is not cut off.
    p.setClipPath(tilePath);
    p.setPen(Qt::NoPen);
    // Moon.
    p.setBrush(QColor(0xf4, 0xea, 0xc8));
    // The crescent is a moon disc partly covered by a disc in the sky's top colour, offset by (3,
    // -2).
    p.drawEllipse(QPointF(17, 17), 6.5, 6.5);
    p.setBrush(QColor(0x2a, 0x55, 0x66));
    p.drawEllipse(QPointF(20, 15), 5.5, 5.5);
    // Hills.
    QPainterPath hills;
    hills.moveTo(0, 40);
    hills.cubicTo(10, 28, 18, 30, 26, 35);
    hills.cubicTo(34, 26, 48, 25, 64, 36);
    hills.lineTo(64, 64);
    hills.lineTo(0, 64);
    hills.closeSubpath();
    p.setBrush(QColor(0x3b, 0x6a, 0x69));
    p.drawPath(hills);
    // Water.
    p.setBrush(QColor(0x1d, 0x45, 0x52));
    // The water starts at 41, over the hills' lower part, and the mist strips then straddle the
    // hills' foot.
    p.drawRect(QRectF(0, 41, 64, 23));
    // Mist.
    p.setBrush(QColor(0xea, 0xf0, 0xe8, 190));
    p.drawRoundedRect(QRectF(6, 36.5, 30, 3.6), 1.8, 1.8);
    p.drawRoundedRect(QRectF(30, 42, 26, 3.2), 1.6, 1.6);
    // Waves.
    p.setBrush(Qt::NoBrush);
    // Each of the two waves is three half-curves from x = 20 to 50, alternating 3 units up and
    // down.
    p.setPen(QPen(QColor(0x9c, 0xc6, 0xc8), small ? 2.4 : 1.8, Qt::SolidLine, Qt::RoundCap));
    for (const double y : {50.0, 56.5}) {
        QPainterPath wave;
        wave.moveTo(20, y);
        wave.quadTo(25, y - 3, 30, y);
        wave.quadTo(35, y + 3, 40, y);
        wave.quadTo(45, y - 3, 50, y);
        p.drawPath(wave);
    }
    // Reeds.
    const QColor reedColour(0xe2, 0xcc, 0x90);
    reed(p, QPointF(9, 62), 26, -2, small ? 2.4 : 1.6, true, reedColour);
    // At small sizes the second reed loses its head and the third reed is left out.
    reed(p, QPointF(13, 62), 20, 3, small ? 2.4 : 1.6, !small, reedColour);
    if (!small)
        reed(p, QPointF(5, 62), 16, -4, 1.4, false, reedColour);
    p.restore();
    p.setPen(QPen(QColor(0x0e, 0x26, 0x2e), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tilePath);

    // The map pin.
    QPainterPath pin;
    const QPointF head(43, 22);
    const double r = 9.5;
    // The pin starts at its tip, 12 below the head's circle at (43, 43.5). It curves up the left
    // side to the circle's leftmost point and arcs 180 degrees clockwise over the top. It then
    // comes down the right side back to the tip. The pin is drawn after the clip is gone.
    pin.moveTo(head.x(), head.y() + r + 12);
    pin.cubicTo(head.x() - 3, head.y() + r + 4, head.x() - r, head.y() + 6, head.x() - r, head.y());
    pin.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(head.x() + r, head.y() + 6, head.x() + 3, head.y() + r + 4, head.x(),
                head.y() + r + 12);
    pin.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The ellipse at the tip is the pin's shadow, drawn before the pin so the pin covers its
    // centre.
    p.drawEllipse(QPointF(head.x(), head.y() + r + 12), 5, 1.6);
    QLinearGradient red(head.x() - r, 0, head.x() + r, 0);
    red.setColorAt(0.0, QColor(0xe8, 0x5c, 0x40));
    red.setColorAt(1.0, QColor(0xb0, 0x32, 0x20));
    p.setBrush(red);
    p.setPen(QPen(QColor(0x6e, 0x1c, 0x10), 1.4));
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf3, 0xe0));
    p.drawEllipse(head, 3.8, 3.8);
    p.end();
    return image;
}

// A folded map with a route and a mark.
QImage mapIcon()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Four fold lines at xs bound three panels, with tops alternating 7 and 4 to make the zigzag
    // of a folded sheet. Each panel is 21 deep, and the middle one is shaded.
    const double xs[4] = {2.5, 11.5, 20.5, 29.5};
    const double tops[4] = {7, 4, 7, 4};
    const double depth = 21;
    const QColor light(0xf2, 0xe4, 0xbb);
    const QColor shaded(0xd6, 0xc0, 0x8a);
    const QColor outline(0x5e, 0x44, 0x26);
    auto panel = [&](int i) {
        QPolygonF poly;
        poly << QPointF(xs[i], tops[i]) << QPointF(xs[i + 1], tops[i + 1])
             << QPointF(xs[i + 1], tops[i + 1] + depth) << QPointF(xs[i], tops[i] + depth);
        return poly;
    };
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? shaded : light);
        p.drawPolygon(panel(i));
    }
    // Land and water on the sheet.
    p.save();
    QPainterPath sheet;
    for (int i = 0; i < 3; ++i)
        sheet.addPolygon(panel(i));
    // Clipping to the union of the panels keeps land, river and route on the paper.
    p.setClipPath(sheet);
    p.setBrush(QColor(0x8f, 0xb4, 0x6a));
    p.drawEllipse(QPointF(9, 14), 6, 4.5);
    p.setBrush(QColor(0x79, 0xa3, 0x58));
    p.drawEllipse(QPointF(25, 22), 5, 3.5);
    p.setPen(QPen(QColor(0x4c, 0x86, 0xb0), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath river;
    river.moveTo(13, 31);
    river.quadTo(16, 20, 23, 15);
    river.quadTo(27, 12, 31, 12);
    p.drawPath(river);
    QPen route(QColor(0xc0, 0x33, 0x22), 1.5, Qt::CustomDashLine, Qt::FlatCap);
    // Qt reads dash patterns in units of the pen width. With the 1.5 pen, the route has 2.4-pixel
    // dashes and 2.1-pixel gaps.
    route.setDashPattern({1.6, 1.4});
    p.setPen(route);
    QPainterPath path;
    path.moveTo(5, 23);
    path.quadTo(11, 22, 14, 17);
    path.quadTo(17, 12, 22, 10);
    p.drawPath(path);
    p.restore();
    // The mark at the end of the route.
    p.setPen(QPen(QColor(0xc0, 0x22, 0x18), 2.0, Qt::SolidLine, Qt::RoundCap));
    // The cross is drawn after the clip is removed, so it can stand above the sheet's top edge
    // near where the route ends.
    p.drawLine(QPointF(22.5, 6.5), QPointF(27, 11));
    p.drawLine(QPointF(27, 6.5), QPointF(22.5, 11));
    // Folds and edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The four top corners, then the four bottom ones in reverse, give the sheet's whole outline
    // as one polygon. The two inner folds are drawn as separate lines.
    QPolygonF edge;
    for (int i = 0; i < 4; ++i)
        edge << QPointF(xs[i], tops[i]);
    for (int i = 3; i >= 0; --i)
        edge << QPointF(xs[i], tops[i] + depth);
    p.drawPolygon(edge);
    p.setPen(QPen(outline, 0.9));
    p.drawLine(QPointF(xs[1], tops[1]), QPointF(xs[1], tops[1] + depth));
    p.drawLine(QPointF(xs[2], tops[2]), QPointF(xs[2], tops[2] + depth));
    p.end();
    return image;
}

// A speech bubble.
QImage chatIcon()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2.5, 4.5, 27, 18), 7, 7);
    QPainterPath tail;
    tail.moveTo(7, 20);
    tail.lineTo(5.5, 28.5);
    tail.lineTo(15, 21);
    tail.closeSubpath();
    // Uniting the tail with the bubble gives one outline, so no stroke crosses where the tail
    // joins.
    bubble = bubble.united(tail);
    QLinearGradient fill(0, 4, 0, 28);
    fill.setColorAt(0.0, QColor(0x6a, 0xa6, 0xdc));
    fill.setColorAt(1.0, QColor(0x3a, 0x76, 0xb4));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x1f, 0x4b, 0x7a), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // A translucent white strip near the top is the bubble's highlight, and three white dots sit
    // below it.
    p.drawRoundedRect(QRectF(6, 6.5, 20, 4), 2, 2);
    p.setBrush(Qt::white);
    for (const double x : {9.5, 16.0, 22.5})
        p.drawEllipse(QPointF(x, 13.8), 2.2, 2.2);
    p.end();
    return image;
}

// A hanging scroll with a writing brush.
QImage examIcon()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor outline(0x5e, 0x40, 0x22);
    p.setPen(QPen(outline, 1.0));
    p.setBrush(QColor(0xf5, 0xea, 0xc9));
    p.drawRect(QRectF(6.5, 5, 16, 22));
    // Columns of writing.
    p.setPen(QPen(QColor(0x3a, 0x2c, 0x1e), 1.3, Qt::SolidLine, Qt::FlatCap));
    // The marks in a column are 2.2 long, every 3.5 from y = 8.5. The two right columns end before
    // 22.5 and get four marks each (8.5, 12, 15.5, 19). The left column ends before 16.5 and gets
    // three, leaving room for the seal beneath it.
    for (const double x : {18.5, 14.5, 10.5}) {
        const double end = x == 10.5 ? 16.5 : 22.5;
        for (double y = 8.5; y < end; y += 3.5)
            p.drawLine(QPointF(x, y), QPointF(x, y + 2.2));
    }
    // A red seal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x30, 0x22));
    p.drawRect(QRectF(9, 19.5, 3.5, 3.5));
    // The rollers.
    QLinearGradient wood(0, 0, 0, 4);
    wood.setColorAt(0.0, QColor(0xb8, 0x72, 0x42));
    wood.setColorAt(1.0, QColor(0x7a, 0x40, 0x1e));
    for (const double y : {2.5, 25.5}) {
        p.save();
        p.translate(0, y);
        p.setPen(QPen(outline, 0.9));
        p.setBrush(wood);
        p.drawRoundedRect(QRectF(4, 0, 21, 4), 1.5, 1.5);
        p.setBrush(QColor(0x4a, 0x2a, 0x14));
        p.drawRect(QRectF(3, 0.6, 1.8, 2.8));
        p.drawRect(QRectF(24.2, 0.6, 1.8, 2.8));
        p.restore();
    }
    // The brush, leaning across the scroll's corner.
    p.save();
    // After translating to (24.5, 19) and turning 55 degrees counter-clockwise, local +x points up
    // and to the right. The handle runs from -2 to 13 along it, a pale band covers -4 to -1.6, and
    // the black tip points down-left to -11.5.
    p.translate(24.5, 19);
    p.rotate(-55);
    p.setPen(QPen(QColor(0x4e, 0x30, 0x16), 0.8));
    QLinearGradient handle(0, -1.6, 0, 1.6);
    handle.setColorAt(0.0, QColor(0xd9, 0xa4, 0x5e));
    handle.setColorAt(1.0, QColor(0x9c, 0x62, 0x2c));
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(-2, -1.6, 15, 3.2), 1.2, 1.2);
    p.setBrush(QColor(0xf0, 0xe6, 0xd0));
    p.drawRect(QRectF(-4, -1.9, 2.4, 3.8));
    QPainterPath tip;
    tip.moveTo(-4, -2);
    tip.quadTo(-9, -1.5, -11.5, 0);
    tip.quadTo(-9, 1.5, -4, 2);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x16, 0x14));
    p.drawPath(tip);
    p.restore();
    p.end();
    return image;
}

// A gear wheel.
QImage optionIcon()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(16, 16);
    const int teeth = 8;
    const double outer = 14.0;
    const double root = 10.6;
    QPolygonF gear;
    // There are 8 teeth 45 degrees apart. Each tooth has root points 13.5 degrees either side of
    // its centre and outer points 7.65 degrees either side. The polygon's straight line from one
    // tooth's last root point to the next tooth's first forms the gap between them.
    for (int i = 0; i < teeth; ++i) {
        const double a = 2 * M_PI * i / teeth;
        const double step = 2 * M_PI / teeth;
        auto at = [&](double angle, double radius) {
            return c + QPointF(std::cos(angle), std::sin(angle)) * radius;
        };
        gear << at(a - step * 0.30, root) << at(a - step * 0.17, outer)
             << at(a + step * 0.17, outer) << at(a + step * 0.30, root);
    }
    QPainterPath body;
    body.addPolygon(gear);
    body.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.4, 4.4);
    // Subtracting the hole leaves the centre transparent, so the outline is stroked around both
    // the teeth and the hole.
    body = body.subtracted(hole);
    QLinearGradient metal(4, 2, 28, 30);
    metal.setColorAt(0.0, QColor(0xb4, 0xc0, 0xcc));
    metal.setColorAt(1.0, QColor(0x5a, 0x6a, 0x7a));
    p.setBrush(metal);
    p.setPen(QPen(QColor(0x2e, 0x3a, 0x46), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe8, 0xee, 0xf2, 150), 1.0));
    p.drawEllipse(c, 7.6, 7.6);
    p.end();
    return image;
}

} // namespace

QStringList fileNames()
{
    // The order here is the order in which writeAll saves the PNGs and writeSource emits its
    // tables.
    return {QStringLiteral("title.png"),     QStringLiteral("marshveil.png"),
            QStringLiteral("marshveil-32.png"), QStringLiteral("marshveil-48.png"),
            QStringLiteral("map.png"),       QStringLiteral("chat.png"),
            QStringLiteral("exam.png"),      QStringLiteral("option.png")};
}

QImage draw(const QString &fileName)
{
    // Names are matched exactly. Any other name gives a null QImage, which both writers treat as a
    // failure.
    if (fileName == QLatin1String("title.png"))
        return titlePicture();
    if (fileName == QLatin1String("marshveil.png"))
        return programIcon(64);
    if (fileName == QLatin1String("marshveil-32.png"))
        return programIcon(32);
    if (fileName == QLatin1String("marshveil-48.png"))
        return programIcon(48);
    if (fileName == QLatin1String("map.png"))
        return mapIcon();
    if (fileName == QLatin1String("chat.png"))
        return chatIcon();
    if (fileName == QLatin1String("exam.png"))
        return examIcon();
    if (fileName == QLatin1String("option.png"))
        return optionIcon();
    return {};
}

QByteArray windowsIcon()
{
    // An icon directory whose three images are stored as PNG files.
    const int sizes[] = {32, 48, 64};
    // Each size is rendered afresh and saved as PNG through a QBuffer into its own byte array. If
    // any one fails, an empty array is returned, and writeAll reports that as a failure.
    QList<QByteArray> images;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!programIcon(size).save(&buffer, "PNG"))
            return {};
        images << png;
    }
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    // ICO fields are little-endian. The header is 6 bytes: reserved 0, type 1 for an icon, and the
    // image count.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size()); // reserved, icon, count
    // Image data starts after the header and one 16-byte entry per image. With three images the
    // first PNG begins at 6 + 48 = 54. If the PNGs are a and b bytes long, the second begins at 54
    // + a and the third at 54 + a + b.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // Each entry holds width and height in one byte each (every size here is under 256) and 0
        // for no palette. Then come a reserved 0, 1 plane, 32 bits a pixel, the PNG's length and
        // its offset.
        out << quint8(sizes[i]) << quint8(sizes[i]) << quint8(0) << quint8(0) // no palette
            << quint16(1) << quint16(32) << quint32(images[i].size()) << quint32(offset);
        offset += quint32(images[i].size());
    }
    // The PNGs follow in the same order as their entries, so each offset written above points at
    // its own image.
    for (const QByteArray &png : images)
        out.writeRawData(png.constData(), int(png.size()));
    return ico;
}

bool writeAll(const QString &folder, QString *error)
{
    {
        const QString path = QDir(folder).filePath(QStringLiteral("marshveil.ico"));
        const QByteArray ico = windowsIcon();
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place. Writing stops at the first failure, and files
        // already committed stay written.
        QSaveFile file(path);
        if (ico.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()
            || !file.commit()) {
            if (error)
                *error = QStringLiteral("%1: could not be written: %2").arg(path, file.errorString());
            return false;
        }
    }
    for (const QString &name : fileNames()) {
        const QImage image = draw(name);
        const QString path = QDir(folder).filePath(name);
        QSaveFile file(path);
        if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")
            || !file.commit()) {
            if (error)
                *error = QStringLiteral("%1: could not be written: %2").arg(path, file.errorString());
            return false;
        }
    }
    return true;
}

bool writeSource(const QString &path, QString *error)
{
    QByteArray out = "// Drawn by mvmapgen at build time: the program's artwork as pixels.\n"
                     "#include \"core/Art.h\"\n\nnamespace ArtPixels {\n\nnamespace {\n\n";
    QByteArray table;
    for (const QString &name : fileNames()) {
        // Only the title is stored as opaque RGB32. The others keep premultiplied alpha, and the
        // flag written for each in the table follows this choice.
        const bool opaque = name == QLatin1String("title.png");
        const QImage image = draw(name).convertToFormat(
            opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            if (error)
                *error = QStringLiteral("%1: nothing drawn").arg(name);
            return false;
        }
        // The array's name is the file name without ".png", with '-' changed to '_', since a C++
        // name cannot contain a hyphen. For example, marshveil-32.png gives marshveil_32Data.
        QByteArray id = name.chopped(4).toLatin1();
        id.replace('-', '_');
        out += "const quint32 " + id + "Data[] = {";
        for (int y = 0; y < image.height(); ++y) {
            // Each pixel is read from its scan line as a quint32 and written as 8 hex digits,
            // padded with leading zeros: 0xff becomes 0x000000ffu.
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The break is counted on the pixel's index in the whole image, not within its
                // row. Every line of output thus holds 8 values, even where a row ends mid-line.
                if ((y * image.width() + x) % 8 == 0)
                    out += "\n   ";
                out += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
            }
        }
        out += "\n};\n\n";
        // A table line is built for each image and placed after the anonymous namespace closes.
        // Each Art::Pixels entry is visible outside the file and refers to its array, width,
        // height and opaque flag.
        table += QStringLiteral("const Art::Pixels %1 = {%1Data, %2, %3, %4};\n")
                     .arg(QString::fromLatin1(id))
                     .arg(image.width())
                     .arg(image.height())
                     .arg(QLatin1String(opaque ? "true" : "false"))
                     .toLatin1();
    }
    out += "} // namespace\n\n" + table + "\n} // namespace ArtPixels\n";

    // The source, like the images, goes through QSaveFile, so the file at `path` is replaced only
    // when the whole text has been written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace Artwork
