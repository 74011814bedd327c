// The land of a map: heights, wetness, water and what grows, worked out
// from the design, and painted as the picture's ground.
#pragma once

#include "mapdesign.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace SampleMaps {

enum Terrain : std::uint8_t {
    Deep,
    Water,
    Shallow,
    Coast, // water next to land: the shore line
    Pool,  // a marsh pool
    PoolEdge,
    Sand,
    Marsh,
    Grass,
    Meadow,
    Forest,
    Hills,
    Mountain,
    Peak,
    TerrainCount
};

struct PlaceGeometry {
    PlaceDesign design;
    QPointF centre;      // pixels
    double iconRadius;   // pixels, 0 for names without an icon
    double clearRadius;  // pixels of plain land kept round a settlement
    QRectF labelBox;
};

struct TerrainMap {
    int width = 0;
    int height = 0;
    std::vector<float> elevation;
    std::vector<std::uint8_t> kind;

    std::uint8_t at(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return kind[size_t(y) * size_t(width) + size_t(x)];
    }
    float elevationAt(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return elevation[size_t(y) * size_t(width) + size_t(x)];
    }
};

QColor terrainColour(std::uint8_t t);

double iconRadius(Kind kind);

double clearRadius(Kind kind);

TerrainMap buildTerrain(const MapDesign &design, const std::vector<PlaceGeometry> &places);

QImage paintTerrain(const TerrainMap &map);

} // namespace SampleMaps
