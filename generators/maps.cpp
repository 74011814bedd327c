// Draws a sample map from its design: the ground, the water and the roads,
// the symbols of the land, the places and their names, then the grid, the
// title, the compass and the scale. Each of these is drawn by its own file.
#include "maps.h"

#include "drawkit.h"
#include "mapdesign.h"
#include "maplines.h"
#include "mapsymbols.h"
#include "placeicons.h"
#include "lettering.h"
#include "mapgrid.h"
#include "terrain.h"
#include "core/Twips.h"
#include "maptools/MapMath.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace SampleMaps {

namespace {

// Builds the picture in a fixed order, with each later step drawn over the earlier ones: terrain,
// symbols, rivers, roads and bridges, grid lines, icons, names, then grid labels and decorations.
// Label boxes, rivers and roads are all laid out before any symbol is placed, because the
// keep-clear mask needs all of them. Design positions are fractions of the picture and are scaled
// here by width and height.
QImage drawMap(const MapDesign &design, int factor)
{
    const int w = design.width;
    const int h = design.height;
    // One random stream, seeded from the design, feeds the wander of every river and road and then
    // the symbol scatter. The number and order of draws therefore shape everything drawn after
    // them.
    DrawKit::Random random(design.seed * 1000003ull + 17);
    const Decorations decorations = layoutDecorations(design, factor);

    // Places and where their names go.
    std::vector<PlaceGeometry> places;
    for (const PlaceDesign &s : design.places) {
        PlaceGeometry g;
        g.design = s;
        // A place at (0.25, 0.5) on a 640 by 480 map is centred at (160, 240).
        g.centre = QPointF(s.at.x() * w, s.at.y() * h);
        g.iconRadius = iconRadius(s.kind);
        g.clearRadius = clearRadius(s.kind);
        const LabelStyle style = labelStyle(s);
        // A name sits a gap away from its centre: iconRadius + 3, which is 20 for a city's radius
        // of 17. Exits have no icon and use 9.
        const double gap = s.kind == Kind::Exit ? 9.0 : g.iconRadius + 3.0;
        g.labelBox = DrawKit::textBox(s.name, style.font, g.centre, s.anchor, gap);
        places.push_back(g);
    }
    // Looks up a road's via point by place name. An unknown name stops the program through qFatal,
    // and the return after it only gives every path a value.
    auto placeAt = [&](const QString &name) {
        for (const PlaceGeometry &g : places) {
            if (g.design.name == name)
                return g.centre;
        }
        qFatal("mvmapgen: %s: no place called %s", qPrintable(design.name), qPrintable(name));
        return QPointF();
    };

    // The terrain is built after the place geometry because it flattens and dries the ground
    // inside each place's clear radius.
    const TerrainMap terrain = buildTerrain(design, places);
    QImage image = paintTerrain(terrain);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Rivers and roads, laid out before the symbols so that trees keep off them.
    std::vector<River> rivers;
    for (const RiverDesign &r : design.rivers) {
        QPolygonF points;
        for (const QPointF &f : r.points)
            points << QPointF(f.x() * w, f.y() * h);
        rivers.push_back({wander(points, random, 0.18), r.startWidth, r.endWidth});
    }
    std::vector<Road> roads;
    for (const RoadDesign &r : design.roads) {
        QPolygonF points;
        for (const Via &v : r.via)
            points << (v.isPoint ? QPointF(v.point.x() * w, v.point.y() * h) : placeAt(v.name));
        // Ferry crossings are passed roughness 0 and other roads 0.10, so land roads wander more
        // than crossings.
        const double roughness = r.kind == RoadKind::Ferry ? 0.0 : 0.10;
        roads.push_back({wander(points, random, roughness), r.kind});
    }

    // What symbols must keep clear of.
    QImage keepClear(w, h, QImage::Format_ARGB32_Premultiplied);
    // The mask starts fully transparent. Anything painted on it marks pixels where no symbol may
    // stand, because the clear test looks only at alpha.
    keepClear.fill(Qt::transparent);
    {
        QPainter mask(&keepClear);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        for (const PlaceGeometry &g : places) {
            if (g.iconRadius > 0)
                mask.drawEllipse(g.centre, g.iconRadius + 6, g.iconRadius + 6);
            // Water names get padding that is even above and below, while other labels get more
            // room underneath, 8 px against 3 above.
            const bool nameOnWater = g.design.kind == Kind::WaterName;
            if (!nameOnWater)
                mask.drawRect(g.labelBox.adjusted(-5, -3, 5, 8));
            else
                mask.drawRect(g.labelBox.adjusted(-8, -6, 8, 6));
        }
        mask.drawRect(decorations.title.adjusted(-20, -6, 20, 14));
        mask.drawRect(decorations.compass.adjusted(-6, -6, 6, 10));
        mask.drawRect(decorations.scale.adjusted(-6, -6, 6, 10));
        // Rivers and roads are stroked with no brush. A river keeps 4 px beyond half its end width
        // clear on each side, and a road keeps 4 px clear on each side of its line.
        mask.setBrush(Qt::NoBrush);
        for (const River &r : rivers)
            mask.strokePath(pathOf(r.line), QPen(Qt::black, r.endWidth + 8, Qt::SolidLine,
                                                 Qt::RoundCap, Qt::RoundJoin));
        for (const Road &r : roads)
            mask.strokePath(pathOf(r.line),
                            QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Tests one point against the mask. Anything within 4 px of the picture edge counts as
    // blocked, which also keeps every pixel read inside the image.
    auto clear = [&](double x, double y) {
        const int ix = int(x);
        const int iy = int(y);
        if (ix < 4 || iy < 4 || ix >= w - 4 || iy >= h - 4)
            return false;
        return qAlpha(keepClear.pixel(ix, iy)) == 0;
    };

    // Symbols, on jittered grids, drawn from the top down so that nearer
    // ones overlap farther ones.
    std::vector<Mark> marks;
    // One pass of symbols: its grid spacing in pixels, the terrain kinds it may stand on, and the
    // chance that a grid cell gets a mark.
    struct Scatter {
        Symbol symbol;
        int spacing;
        std::function<bool(std::uint8_t)> wants;
        double chance;
    };
    // Passes run in this order, so after the stable sort, marks with the same y keep this order as
    // well.
    const std::vector<Scatter> scatters = {
        {Symbol::Tree, 10, [](std::uint8_t t) { return t == Forest; }, 0.92},
        {Symbol::Mountain, 24, [](std::uint8_t t) { return t == Mountain || t == Peak; }, 0.95},
        {Symbol::Hill, 30, [](std::uint8_t t) { return t == Hills; }, 0.85},
        {Symbol::Reed, 14, [](std::uint8_t t) { return t == Marsh; }, 0.60},
        {Symbol::Tuft, 24, [](std::uint8_t t) { return t == Grass || t == Meadow; }, 0.22},
        {Symbol::Wave, 46, [](std::uint8_t t) { return t == Deep || t == Water; }, 0.45},
    };
    for (const Scatter &s : scatters) {
        for (int cy = 0; cy < h; cy += s.spacing) {
            const int row = cy / s.spacing;
            for (int cx = 0; cx < w; cx += s.spacing) {
                // Odd rows shift by half a spacing to stagger the grid. For trees at spacing 10, a
                // cell in row 1 at cx 20 starts at 25 and adds 1.2 to 6.8 px of jitter.
                const double offset = (row % 2) ? s.spacing * 0.5 : 0.0;
                const double x = cx + offset + random.range(0.15, 0.85) * s.spacing * 0.8;
                const double y = cy + random.range(0.15, 0.85) * s.spacing;
                // All five random values are drawn before any test can reject the cell, so every
                // cell uses the same number of draws whatever the outcome.
                const double roll = random.uniform();
                const int variant = int(random.range(0.0, 3.0));
                const double size = random.range(0.85, 1.15);
                if (roll > s.chance)
                    continue;
                const int ix = int(x);
                const int iy = int(y);
                if (!s.wants(terrain.at(ix, iy)))
                    continue;
                // The whole mark must stand on its own kind of ground.
                if (s.symbol == Symbol::Mountain || s.symbol == Symbol::Hill) {
                    // Points 9 px to each side and 12 px above roughly match the span of the drawn
                    // mountain or hill.
                    if (!s.wants(terrain.at(ix - 9, iy)) || !s.wants(terrain.at(ix + 9, iy))
                        || !s.wants(terrain.at(ix, iy - 12)))
                        continue;
                }
                // Waves are 16 px wide at size 1, so points 10 px to either side are tested to
                // keep them off land.
                if (s.symbol == Symbol::Wave
                    && (!s.wants(terrain.at(ix - 10, iy)) || !s.wants(terrain.at(ix + 10, iy))))
                    continue;
                // The keep-clear test samples the foot, a point 8 px above it and points 6 px to
                // each side.
                if (!clear(x, y) || !clear(x, y - 8) || !clear(x - 6, y) || !clear(x + 6, y))
                    continue;
                // For most symbols the variant goes straight through to drawMark. Trees replace it
                // with 0 for a broadleaf or 1 for a conifer.
                int kind = variant;
                int autumn = 0;
                if (s.symbol == Symbol::Tree) {
                    // Trees above elevation 0.34 become conifers, and so do lower trees that drew
                    // variant 2.
                    kind = (terrain.elevationAt(ix, iy) > 0.34 || variant == 2) ? 1 : 0;
                    for (const QRectF &area : design.autumn) {
                        // The tree's position relative to an autumn area, in picture fractions, is
                        // divided by half the area's size. A sum of squares below 1 therefore
                        // means the tree lies inside the ellipse inscribed in the rectangle.
                        const double dx = (x / w - area.center().x()) / (area.width() / 2);
                        // The autumn colour comes from the roll: 0.47 gives int(4.7) = 4, and 4 %
                        // 3 = 1, so autumn is 2. A later matching area overrides an earlier one.
                        const double dy = (y / h - area.center().y()) / (area.height() / 2);
                        // Mostly maples, with some evergreens among them.
                        if (dx * dx + dy * dy < 1.0 && (variant != 2 || roll < 0.3))
                            autumn = 1 + int(roll * 10) % 3;
                    }
                }
                // A mark gets a snow cap when the ground 10 px above its foot is Peak.
                marks.push_back({s.symbol, QPointF(x, y), size, kind,
                                 terrain.at(ix, iy - 10) == Peak, autumn});
            }
        }
    }
    // Sorting by the y of the foot draws higher marks first, so lower marks overlap them.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark &a, const Mark &b) { return a.at.y() < b.at.y(); });
    for (const Mark &m : marks)
        drawMark(p, m);

    // Rivers: a darker bank, then the water.
    for (const River &r : rivers) {
        // Each segment is drawn as its own line so its width can follow widthAt, and round caps
        // hide the joins. The bank pass runs over every river before any water is drawn, so one
        // river's bank never covers another river's water.
        for (int i = 0; i + 1 < r.line.size(); ++i) {
            p.setPen(QPen(terrainColour(Coast), r.widthAt(i) + 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.line[i], r.line[i + 1]);
        }
    }
    for (const River &r : rivers) {
        for (int i = 0; i + 1 < r.line.size(); ++i) {
            p.setPen(QPen(terrainColour(Water), r.widthAt(i), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.line[i], r.line[i + 1]);
        }
    }

    // Roads; a ferry's crossing is a dotted line with a boat half way.
    const QColor roadEdge(0x7c, 0x5c, 0x38);
    const QColor roadFill(0xf0, 0xdf, 0xae);
    p.setBrush(Qt::NoBrush);
    for (const Road &r : roads) {
        const QPainterPath path = pathOf(r.line);
        // A main road gets a dark 4.4 px edge here and a 2.4 px fill in a later pass, which leaves
        // 1 px of edge on each side.
        if (r.kind == RoadKind::Main) {
            p.strokePath(path, QPen(roadEdge, 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else if (r.kind == RoadKind::Path) {
            // Paths get dashes of 3 on and 2 off, measured in pen widths as Qt dash patterns are.
            QPen pen(roadEdge, 1.6, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
            pen.setDashPattern({3.0, 2.0});
            p.strokePath(path, pen);
        } else {
            // Any other kind of road, which is a ferry crossing, gets dark blue dots.
            QPen pen(QColor(0x2c, 0x55, 0x70), 1.6, Qt::CustomDashLine, Qt::RoundCap);
            pen.setDashPattern({1.0, 3.0});
            p.strokePath(path, pen);
        }
    }
    // The fill pass runs after every edge has been drawn, so at junctions a main road's fill
    // covers the other road's edge.
    for (const Road &r : roads) {
        if (r.kind == RoadKind::Main)
            p.strokePath(pathOf(r.line),
                         QPen(roadFill, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Bridges where roads cross rivers.
    for (const Road &road : roads) {
        // Ferries cross water without bridges.
        if (road.kind == RoadKind::Ferry)
            continue;
        // Every road segment is tested against every river segment, and each intersecting pair
        // gets one bridge.
        for (int i = 0; i + 1 < road.line.size(); ++i) {
            for (const River &river : rivers) {
                for (int j = 0; j + 1 < river.line.size(); ++j) {
                    QPointF at;
                    if (!intersect(road.line[i], road.line[i + 1], river.line[j],
                                   river.line[j + 1], &at))
                        continue;
                    // The bridge is turned to the road segment's direction, converted to degrees
                    // for rotate.
                    const QPointF d = road.line[i + 1] - road.line[i];
                    const double angle = std::atan2(d.y(), d.x()) * 180.0 / M_PI;
                    // The bridge spans the river's width at that segment plus 9 px. Bridges on
                    // main roads are broader.
                    const double length = river.widthAt(j) + 9;
                    const double breadth = road.kind == RoadKind::Main ? 6.0 : 4.5;
                    p.save();
                    p.translate(at);
                    p.rotate(angle);
                    p.setPen(QPen(QColor(0x4e, 0x3a, 0x24), 1.0));
                    p.setBrush(QColor(0xc0, 0x98, 0x62));
                    // The deck is drawn first, then two rails 1 px outside it that overhang each
                    // end by 1.5 px.
                    p.drawRect(QRectF(-length / 2, -breadth / 2, length, breadth));
                    p.drawLine(QPointF(-length / 2 - 1.5, -breadth / 2 - 1),
                               QPointF(length / 2 + 1.5, -breadth / 2 - 1));
                    p.drawLine(QPointF(-length / 2 - 1.5, breadth / 2 + 1),
                               QPointF(length / 2 + 1.5, breadth / 2 + 1));
                    p.restore();
                }
            }
        }
    }
    for (const Road &r : roads) {
        // A ferry needs at least two points. The boat goes on the vertex at index size/2, which is
        // index 40 of 81.
        if (r.kind != RoadKind::Ferry || r.line.size() < 2)
            continue;
        const QPointF mid = r.line[r.line.size() / 2];
        p.save();
        p.setPen(QPen(QColor(0x46, 0x34, 0x22), 1.0));
        p.setBrush(QColor(0x7a, 0x55, 0x33));
        QPainterPath hull;
        hull.moveTo(mid + QPointF(-6, -1));
        hull.lineTo(mid + QPointF(6, -1));
        hull.quadTo(mid + QPointF(4, 3), mid + QPointF(0, 3));
        hull.quadTo(mid + QPointF(-4, 3), mid + QPointF(-6, -1));
        p.drawPath(hull);
        p.restore();
    }

    // Grid lines go over terrain, rivers and roads but under icons and names. Their labels are
    // drawn later, above the names.
    drawGridLines(p, w, h, factor);

    // Every icon is drawn before any name, so no icon covers a label.
    for (const PlaceGeometry &g : places)
        drawIcon(p, g.design.kind, g.centre);
    for (const PlaceGeometry &g : places) {
        // An exit's arrow is drawn before its name, so the name stays on top.
        if (g.design.kind == Kind::Exit)
            drawExitArrow(p, g, w, h);
        const LabelStyle style = labelStyle(g.design);
        DrawKit::drawHaloText(p, g.labelBox, g.design.name, style.font, style.fill, style.halo,
                              style.haloWidth);
    }

    drawGridLabels(p, w, h, factor);
    drawTitle(p, design, decorations);
    drawCompass(p, decorations);
    drawScale(p, decorations, factor);

    // A thin frame.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off so the 1 px frame falls on whole pixels. Ending the rect at w-1 and h-1
    // keeps its right and bottom edges inside the picture.
    p.setPen(QPen(QColor(0x46, 0x34, 0x22), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    p.end();
    return image;
}

} // namespace

// Names come in the order that allMaps returns them.
QStringList names()
{
    QStringList list;
    for (const MapDesign &m : allMaps())
        list << m.name;
    return list;
}

std::optional<QSize> pictureSize(const QString &name)
{
    // The design pointer points into this local vector and is only read while the vector exists.
    const std::vector<MapDesign> maps = allMaps();
    if (const MapDesign *m = findDesign(maps, name))
        return QSize(m->width, m->height);
    return std::nullopt;
}

int readout(int pixel, int factor)
{
    // The viewer reports a pointer over picture pixel `pixel` as that many
    // twips of picture, single precision, and reads it out by the program's
    // own rule.
    const float twips = float(Twips::fromPixels(pixel, Twips::kPerPicturePixel));
    // The float cast copies the viewer's single precision before readoutUnits applies the read-out
    // rule to that value.
    return int(MapMath::readoutUnits(twips, factor));
}

// Tries the five pixels around the ideal position and keeps those whose read-out equals units,
// choosing the one nearest the ideal. The strict comparison keeps the lower pixel on a tie. For an
// ideal of 33.4, pixels 31 to 35 are tried, and if both 33 and 34 read back units, 33 wins at
// distance 0.4. The result is -1 when factor is below 1 or no pixel qualifies.
int gridPixel(int units, int factor)
{
    if (factor < 1)
        return -1;
    const double ideal = double(units) * factor / Twips::kPerPicturePixel;
    const int nearest = int(std::lround(ideal));
    int best = -1;
    double bestDistance = 1e9;
    for (int candidate = nearest - 2; candidate <= nearest + 2; ++candidate) {
        // Negative candidates, which can occur near units 0, are skipped.
        if (candidate < 0 || readout(candidate, factor) != units)
            continue;
        const double distance = std::abs(candidate - ideal);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// The factor is checked before the design list is built. Both failures return a null QImage.
QImage draw(const QString &name, int factor)
{
    if (factor < 1)
        return {};
    const std::vector<MapDesign> maps = allMaps();
    const MapDesign *design = findDesign(maps, name);
    if (!design)
        return {};
    return drawMap(*design, factor);
}

} // namespace SampleMaps

