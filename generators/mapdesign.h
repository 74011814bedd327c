// What a sample map is made of: the land's rises and falls, its places,
// rivers and roads, as fractions of the picture; and the five sample maps.
#pragma once

#include "drawkit.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace SampleMaps {

using DrawKit::Anchor;

enum class Kind {
    City,
    Town,
    Village,
    Pass,
    Ferry,
    Temple,
    Camp,
    Tower,
    Ruin,
    Peak,
    Region,    // a stretch of land: name only
    WaterName, // a lake, river or bay: name only
    Exit       // where a road leaves the map, towards another map
};

enum class Field { Elevation, Moisture };
enum class RoadKind { Main, Path, Ferry };

// A soft elliptic rise or fall of one field; centre and radii are fractions
// of the picture's width and height.
struct Blob {
    Field field;
    double x, y, rx, ry;
    double amount;
};

// A rise or fall of one field along a polyline (points as fractions),
// `halfWidth` in pixels: mountain ridges and river valleys.
struct Band {
    Field field;
    std::vector<QPointF> points;
    double halfWidth;
    double amount;
};

struct PlaceDesign {
    QString name;
    QPointF at; // fractions of the picture
    Kind kind;
    Anchor anchor = Anchor::Below;
    int textSize = 0; // pixels; 0 for the kind's usual size
};

// A point of a road: a place's name or a free point (fractions).
struct Via {
    Via(const char *placeName) : name(QString::fromUtf8(placeName)) {}
    Via(double x, double y) : point(x, y), isPoint(true) {}
    QString name;
    QPointF point;
    bool isPoint = false;
};

struct RoadDesign {
    std::vector<Via> via;
    RoadKind kind;
};

struct RiverDesign {
    std::vector<QPointF> points; // fractions, from the source
    double startWidth, endWidth; // pixels
};

struct MapDesign {
    QString name;
    int width = 0;
    int height = 0;
    std::uint32_t seed = 1;
    double landBase = 0.12;     // elevation of plain land
    double moistureBase = 0.0;  // how wet the land is overall
    double elevationAmp = 0.22; // how much the land rolls
    double moistureAmp = 0.3;
    double wavelength = 220.0; // pixels, of the largest rolls of the land
    std::vector<Blob> blobs;
    std::vector<Band> bands;
    std::vector<PlaceDesign> places;
    std::vector<RiverDesign> rivers;
    std::vector<RoadDesign> roads;
    // Woods whose trees wear autumn colours (centre and radii as fractions).
    std::vector<QRectF> autumn;
};

// The five sample maps.
std::vector<MapDesign> allMaps();

// The design of the named map in `maps`, or null.
const MapDesign *findDesign(const std::vector<MapDesign> &maps, const QString &name);

} // namespace SampleMaps
