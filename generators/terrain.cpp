/*
 * Turns a map design into a per-pixel grid of elevation and terrain kind, then paints that grid as
 * the map's ground. buildTerrain adds fractal noise, sampled at warped coordinates, to the
 * design's elliptical blobs and polyline bands in elevation and moisture. It then flattens and
 * dries the ground around settlements, classifies each pixel by thresholds and marks water that
 * touches land as shore. paintTerrain colours each kind from terrainColour's table and lightens or
 * darkens land by its diagonal slope. The terrain kind values index that table, so their order
 * must match it.
 */
#include "terrain.h"

#include "drawkit.h"
#include "mapdesign.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace SampleMaps {

namespace {

bool isWater(std::uint8_t t)
{
    // The two shore kinds count as water along with the open-water kinds.
    return t == Deep || t == Water || t == Shallow || t == Coast || t == Pool || t == PoolEdge;
}

struct Segment {
    QPointF a, b;
};

// Projects the point onto the segment and clamps to its ends; a zero-length segment gives the
// distance to a. For segment (0,0) to (10,0) and point (15,3), t is 1.5 clamped to 1, so the
// distance is sqrt(25 + 9), about 5.83.
double distanceToSegment(double px, double py, const Segment &s)
{
    const double dx = s.b.x() - s.a.x();
    const double dy = s.b.y() - s.a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - s.a.x()) * dx + (py - s.a.y()) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = s.a.x() + t * dx - px;
    const double ey = s.a.y() + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// A soft bump: 1 at the centre, 0 from distance 1 on.
double bump(double d2)
{
    // The argument is a squared distance, so no square root is needed: bump(0.5) is 0.25 and
    // bump(0) is 1.
    if (d2 >= 1.0)
        return 0.0;
    const double k = 1.0 - d2;
    return k * k;
}

} // namespace

QColor terrainColour(std::uint8_t t)
{
    static const QColor colours[TerrainCount] = {
        QColor(0x4f, 0x7f, 0x9c), // Deep
        QColor(0x6c, 0x9d, 0xb7), // Water
        QColor(0x92, 0xbd, 0xcb), // Shallow
        QColor(0x3e, 0x68, 0x80), // Coast
        QColor(0x7c, 0xa7, 0xa6), // Pool
        QColor(0x50, 0x73, 0x68), // PoolEdge
        QColor(0xdc, 0xcf, 0xa0), // Sand
        QColor(0x9c, 0xa7, 0x76), // Marsh
        QColor(0xb3, 0xc6, 0x84), // Grass
        QColor(0xc3, 0xd1, 0x93), // Meadow
        QColor(0x8f, 0xb2, 0x6f), // Forest
        QColor(0xc9, 0xba, 0x8a), // Hills
        QColor(0xab, 0x9e, 0x88), // Mountain
        QColor(0xe6, 0xe1, 0xd6), // Peak
    };
    // No range check is made, so t must be below TerrainCount.
    return colours[t];
}

// Gives the radius in pixels of the drawn icon. maps.cpp also uses it for the keep-clear ring and
// the label gap. Kinds without an icon get 0.
double iconRadius(Kind kind)
{
    switch (kind) {
    case Kind::City: return 17;
    case Kind::Town: return 12;
    case Kind::Pass: return 15;
    case Kind::Village: return 8;
    case Kind::Ferry: return 8;
    case Kind::Temple: return 9;
    case Kind::Camp: return 8;
    case Kind::Tower: return 8;
    case Kind::Ruin: return 8;
    case Kind::Peak: return 6;
    case Kind::Region:
    case Kind::WaterName:
    case Kind::Exit: return 0;
    }
    return 0;
}

// Gives the radius within which buildTerrain flattens and dries the ground. A value of 0, as for
// passes, peaks and kinds without an icon, leaves the ground untouched.
double clearRadius(Kind kind)
{
    switch (kind) {
    case Kind::City: return 48;
    case Kind::Town: return 34;
    case Kind::Village:
    case Kind::Temple:
    case Kind::Camp:
    case Kind::Tower:
    case Kind::Ruin: return 22;
    case Kind::Ferry: return 12;
    default: return 0;
    }
}

TerrainMap buildTerrain(const MapDesign &design, const std::vector<PlaceGeometry> &places)
{
    const int w = design.width;
    const int h = design.height;
    TerrainMap map;
    map.width = w;
    map.height = h;
    // Grids are stored row-major and start at elevation 0 and Grass.
    map.elevation.assign(size_t(w) * size_t(h), 0.0f);
    map.kind.assign(size_t(w) * size_t(h), Grass);
    std::vector<float> moisture(size_t(w) * size_t(h), 0.0f);

    // Each field gets its own seed, design.seed * 7 plus 1 to 6.
    const DrawKit::Noise elevationNoise(design.seed * 7 + 1);
    const DrawKit::Noise moistureNoise(design.seed * 7 + 2);
    const DrawKit::Noise warpX(design.seed * 7 + 3);
    const DrawKit::Noise warpY(design.seed * 7 + 4);
    const DrawKit::Noise poolNoise(design.seed * 7 + 5);
    const DrawKit::Noise meadowNoise(design.seed * 7 + 6);

    // The warp shifts sampling by up to about 5% of the shorter side, for example 24 px on a 640
    // by 480 map, using noise of 0.8 wavelength.
    const double warpAmount = 0.05 * std::min(w, h);
    const double warpLength = design.wavelength * 0.8;

    struct BandGeometry {
        Field field;
        std::vector<Segment> segments;
        QRectF bounds;
        double halfWidth;
        double amount;
    };
    std::vector<BandGeometry> bands;
    for (const Band &band : design.bands) {
        BandGeometry g{band.field, {}, {}, band.halfWidth, band.amount};
        QPolygonF polygon;
        for (const QPointF &p : band.points)
            polygon << QPointF(p.x() * w, p.y() * h);
        for (int i = 0; i + 1 < polygon.size(); ++i)
            g.segments.push_back({polygon[i], polygon[i + 1]});
        // Bounds are grown by halfWidth, so the quick rejection skips only pixels that cannot be
        // within halfWidth of the band. A band of a single point has no segments, so its nearest
        // distance stays 1e9 and it adds nothing.
        g.bounds = polygon.boundingRect().adjusted(-band.halfWidth, -band.halfWidth,
                                                   band.halfWidth, band.halfWidth);
        bands.push_back(g);
    }

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Noise, blobs and bands all use the warped point, so their outlines wobble. The
            // settlement loop uses the unwarped pixel, so clearing circles stay round.
            const double px = x + warpAmount * warpX.fractal(x / warpLength, y / warpLength, 3);
            const double py = y + warpAmount * warpY.fractal(x / warpLength, y / warpLength, 3);
            double e = design.landBase
                       + design.elevationAmp
                             * elevationNoise.fractal(px / design.wavelength, py / design.wavelength, 5);
            double m = design.moistureBase
                       + design.moistureAmp
                             * moistureNoise.fractal(px / (design.wavelength * 0.7),
                                                     py / (design.wavelength * 0.7), 4);
            for (const Blob &b : design.blobs) {
                // Offsets are divided by the blob's radii, so a value below 1 means inside the
                // ellipse. Halfway out the squared distance is 0.25, which adds 0.5625 times the
                // blob's amount.
                const double dx = (px - b.x * w) / (b.rx * w);
                const double dy = (py - b.y * h) / (b.ry * h);
                const double k = bump(dx * dx + dy * dy);
                if (k > 0.0)
                    (b.field == Field::Elevation ? e : m) += b.amount * k;
            }
            for (const BandGeometry &b : bands) {
                if (!b.bounds.contains(px, py))
                    continue;
                double nearest = 1e9;
                for (const Segment &s : b.segments)
                    nearest = std::min(nearest, distanceToSegment(px, py, s));
                const double d = nearest / b.halfWidth;
                const double k = bump(d * d);
                if (k <= 0.0)
                    continue;
                if (b.field == Field::Elevation && b.amount > 0) {
                    // Ridges are broken into peaks and saddles.
                    const double rugged =
                        0.75 + 0.45 * elevationNoise.value(px / 70.0 + 31.7, py / 70.0 - 5.3);
                    e += b.amount * k * rugged;
                } else {
                    (b.field == Field::Elevation ? e : m) += b.amount * k;
                }
            }
            // Settlements stand on plain, dry ground.
            for (const PlaceGeometry &p : places) {
                if (p.clearRadius <= 0)
                    continue;
                const double dx = (x - p.centre.x()) / p.clearRadius;
                const double dy = (y - p.centre.y()) / p.clearRadius;
                const double d2 = dx * dx + dy * dy;
                if (d2 >= 1.0)
                    continue;
                // The weight k grows toward the place's centre. Elevation is pulled toward its
                // value clamped to 0..0.30: at full weight a ridge at 0.5 drops to 0.30 and water
                // at -0.2 rises to 0. Moisture is only ever lowered, to at most 0.12.
                const double k = DrawKit::smoothstep(1.0, 0.45, std::sqrt(d2));
                e += (std::clamp(e, 0.0, 0.30) - e) * k;
                m += (std::min(m, 0.12) - m) * k;
            }
            const size_t index = size_t(y) * size_t(w) + size_t(x);
            map.elevation[index] = float(e);
            moisture[index] = float(m);

            // Thresholds are tested from the top down: water depth, then the beach band, then high
            // ground, then wetness before height. So e 0.45 with m 0.25 becomes Forest, not Hills.
            std::uint8_t t;
            if (e < -0.30)
                t = Deep;
            else if (e < -0.16)
                t = Water;
            else if (e < -0.09)
                t = Shallow;
            else if (e < -0.05)
                t = m > 0.35 ? Marsh : Sand;
            else if (e >= 0.74)
                t = Peak;
            else if (e >= 0.56)
                t = Mountain;
            else if (m >= 0.42 && e < 0.14)
                t = poolNoise.fractal(x / 16.0, y / 16.0, 2) > 0.55 ? Pool : Marsh;
            else if (m >= 0.20)
                t = Forest;
            else if (e >= 0.38)
                t = Hills;
            else
                t = meadowNoise.fractal(x / 90.0, y / 90.0, 3) > 0.20 ? Meadow : Grass;
            map.kind[index] = t;
        }
    }

    // Shore lines: water beside land is drawn darker.
    std::vector<std::uint8_t> edged = map.kind;
    // Each pixel's four neighbours are read from the unchanged map.kind while the results are
    // written into the copy, so shore marked on one pixel cannot affect its neighbours' test.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t t = map.at(x, y);
            if (!isWater(t))
                continue;
            const bool landNear = !isWater(map.at(x - 1, y)) || !isWater(map.at(x + 1, y))
                                  || !isWater(map.at(x, y - 1)) || !isWater(map.at(x, y + 1));
            if (landNear)
                edged[size_t(y) * size_t(w) + size_t(x)] = (t == Pool) ? PoolEdge : Coast;
        }
    }
    map.kind.swap(edged);
    return map;
}

QImage paintTerrain(const TerrainMap &map)
{
    QImage image(map.width, map.height, QImage::Format_RGB32);
    // Three shades per kind are computed once, so the pixel loop only looks them up.
    QRgb base[TerrainCount], light[TerrainCount], dark[TerrainCount];
    for (int t = 0; t < TerrainCount; ++t) {
        const QColor c = terrainColour(std::uint8_t(t));
        base[t] = c.rgb();
        light[t] = c.lighter(109).rgb();
        dark[t] = c.darker(113).rgb();
    }
    for (int y = 0; y < map.height; ++y) {
        // Colours are written straight into each scanline of the RGB32 image.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < map.width; ++x) {
            const std::uint8_t t = map.at(x, y);
            QRgb c = base[t];
            // Relief: slopes facing the light in the north-west are lighter.
            if (t == Hills || t == Mountain || t == Peak || t == Forest || t == Grass
                || t == Meadow) {
                // The elevation difference is taken across 4 px diagonally. It is positive where
                // the ground rises toward the south-east, which is a face turned north-west.
                const double slope = map.elevationAt(x + 2, y + 2) - map.elevationAt(x - 2, y - 2);
                // Rocky kinds shade on the gentlest slopes, forest on steeper ones, and grass and
                // meadow only on slopes 2.6 times as steep as rock needs.
                const double threshold = (t == Hills || t == Mountain || t == Peak) ? 0.010
                                         : (t == Forest) ? 0.016 : 0.026;
                if (slope > threshold)
                    c = light[t];
                else if (slope < -threshold)
                    c = dark[t];
            }
            line[x] = c;
        }
    }
    return image;
}

} // namespace SampleMaps
