#include "maps.h"

#include "drawkit.h"
#include "core/Twips.h"
#include "maptools/MapMath.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using DrawKit::Anchor;

namespace SampleMaps {

namespace {

constexpr int kGridStep = 50; // game units between grid lines

// ---------------------------------------------------------------------------
// What a map is made of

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

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

PlaceDesign place(const char *name, double x, double y, Kind kind, Anchor anchor = Anchor::Below,
                int textSize = 0)
{
    return PlaceDesign{u(name), QPointF(x, y), kind, anchor, textSize};
}

// ---------------------------------------------------------------------------
// The five sample maps

MapDesign marshTown()
{
    MapDesign m;
    m.name = u("沼泽镇");
    m.width = 600;
    m.height = 450;
    m.seed = 11;
    m.landBase = 0.10;
    m.moistureBase = 0.04;
    m.elevationAmp = 0.18;
    m.moistureAmp = 0.30;
    m.wavelength = 150;
    m.blobs = {
        {Field::Moisture, 0.42, 0.56, 0.50, 0.46, 0.58}, // the marsh round the town
        {Field::Elevation, 0.42, 0.56, 0.46, 0.42, -0.10},
        {Field::Elevation, 0.80, 0.27, 0.12, 0.14, -0.62}, // the black pond
        {Field::Elevation, 0.06, 0.10, 0.24, 0.26, 0.46},  // hills in the north-west
        {Field::Moisture, 0.06, 0.10, 0.26, 0.28, -0.45},
        {Field::Elevation, 0.90, 0.84, 0.22, 0.22, 0.18},  // a wooded slope
        {Field::Moisture, 0.90, 0.84, 0.22, 0.22, 0.30},
        {Field::Moisture, 0.62, 0.18, 0.14, 0.14, 0.30},
    };
    m.rivers = {
        {{{0.10, 0.16}, {0.20, 0.28}, {0.33, 0.35}, {0.47, 0.31}, {0.60, 0.26}, {0.72, 0.28}},
         1.6, 4.0},
    };
    m.places = {
        place("沼泽镇", 0.47, 0.58, Kind::Town),
        place("老槐渡", 0.33, 0.35, Kind::Ferry, Anchor::Below),
        place("渔家村", 0.22, 0.76, Kind::Village, Anchor::Right),
        place("蛙鸣坡", 0.80, 0.74, Kind::Village),
        place("黑水潭", 0.80, 0.27, Kind::WaterName, Anchor::Centre, 13),
        place("芦苇荡", 0.25, 0.54, Kind::Region, Anchor::Centre, 14),
        place("往雾隐林", 0.04, 0.40, Kind::Exit, Anchor::Right),
        place("往落霞渡", 0.96, 0.50, Kind::Exit, Anchor::Left),
    };
    m.roads = {
        {{"沼泽镇", {0.42, 0.46}, "老槐渡"}, RoadKind::Main},
        {{"沼泽镇", {0.64, 0.66}, "蛙鸣坡"}, RoadKind::Main},
        {{"沼泽镇", {0.34, 0.70}, "渔家村"}, RoadKind::Path},
        {{"老槐渡", {0.16, 0.40}, {-0.02, 0.42}}, RoadKind::Path},
        {{"沼泽镇", {0.70, 0.50}, {0.88, 0.48}, {1.02, 0.52}}, RoadKind::Main},
    };
    return m;
}

MapDesign mistForest()
{
    MapDesign m;
    m.name = u("雾隐林");
    m.width = 960;
    m.height = 720;
    m.seed = 23;
    m.landBase = 0.16;
    m.moistureBase = 0.30;
    m.elevationAmp = 0.22;
    m.moistureAmp = 0.30;
    m.wavelength = 190;
    m.bands = {
        {Field::Elevation, {{-0.05, 0.06}, {0.35, 0.12}, {0.65, 0.05}, {1.05, 0.10}}, 90, 0.42},
    };
    m.blobs = {
        {Field::Moisture, 0.50, 0.56, 0.13, 0.14, -0.55}, // the village clearing
        {Field::Moisture, 0.17, 0.73, 0.10, 0.11, -0.50}, // the hunters' clearing
        {Field::Elevation, 0.66, 0.74, 0.07, 0.08, -0.66}, // the spring pond
        {Field::Moisture, 0.86, 0.44, 0.11, 0.13, 0.45},  // a misty bog
        {Field::Elevation, 0.86, 0.44, 0.11, 0.13, -0.14},
        {Field::Moisture, 0.86, 0.67, 0.08, 0.08, -0.45},
        {Field::Moisture, 0.27, 0.31, 0.07, 0.08, -0.40},
    };
    m.rivers = {
        {{{0.42, 0.13}, {0.44, 0.30}, {0.56, 0.42}, {0.60, 0.60}, {0.65, 0.70}}, 1.5, 3.5},
        {{{0.68, 0.79}, {0.74, 0.88}, {0.80, 1.02}}, 3.5, 4.5},
    };
    m.places = {
        place("雾隐村", 0.50, 0.56, Kind::Town),
        place("古木祠", 0.27, 0.31, Kind::Temple),
        place("猎户营", 0.17, 0.73, Kind::Camp),
        place("樵夫小屋", 0.86, 0.67, Kind::Village),
        place("灵泉", 0.66, 0.74, Kind::WaterName, Anchor::Centre, 13),
        place("青藤谷", 0.74, 0.27, Kind::Region, Anchor::Centre, 16),
        place("迷踪林", 0.30, 0.52, Kind::Region, Anchor::Centre, 16),
        place("雾沼", 0.86, 0.44, Kind::Region, Anchor::Centre, 14),
        place("往沼泽镇", 0.03, 0.60, Kind::Exit, Anchor::Right),
        place("往青石关", 0.50, 0.97, Kind::Exit, Anchor::Above),
    };
    m.roads = {
        {{"雾隐村", {0.30, 0.64}, "猎户营"}, RoadKind::Main},
        {{"猎户营", {0.08, 0.64}, {-0.02, 0.60}}, RoadKind::Main},
        {{"雾隐村", {0.40, 0.42}, "古木祠"}, RoadKind::Path},
        {{"雾隐村", {0.70, 0.58}, "樵夫小屋"}, RoadKind::Path},
        {{"雾隐村", {0.46, 0.76}, {0.50, 1.02}}, RoadKind::Main},
        {{"古木祠", {0.58, 0.24}, {0.74, 0.32}}, RoadKind::Path},
    };
    return m;
}

MapDesign sunsetFerry()
{
    MapDesign m;
    m.name = u("落霞渡");
    m.width = 1200;
    m.height = 900;
    m.seed = 37;
    m.landBase = 0.14;
    m.moistureBase = 0.02;
    m.elevationAmp = 0.22;
    m.moistureAmp = 0.30;
    m.wavelength = 230;
    m.bands = {
        {Field::Elevation,
         {{0.58, -0.05}, {0.53, 0.18}, {0.47, 0.36}, {0.50, 0.52}, {0.58, 0.68}, {0.55, 0.85},
          {0.60, 1.05}},
         40,
         -0.62},
    };
    m.blobs = {
        {Field::Elevation, 0.54, 0.62, 0.12, 0.11, -0.62}, // the river widens
        {Field::Elevation, 0.54, 0.62, 0.055, 0.060, 1.00}, // a sandbar island
        {Field::Elevation, 0.66, 0.37, 0.07, 0.07, -0.55},  // the fishing bay
        {Field::Elevation, 0.86, 0.20, 0.18, 0.22, 0.30},   // maple ridge
        {Field::Moisture, 0.86, 0.22, 0.20, 0.22, 0.40},
        {Field::Moisture, 0.20, 0.60, 0.25, 0.25, -0.35},   // fields in the west
        {Field::Moisture, 0.30, 0.86, 0.14, 0.10, 0.50},    // a reedy corner
        {Field::Elevation, 0.30, 0.86, 0.14, 0.10, -0.10},
        {Field::Elevation, 0.06, 0.12, 0.14, 0.16, 0.36},
    };
    m.rivers = {
        {{{0.86, 0.30}, {0.80, 0.40}, {0.70, 0.40}}, 1.5, 3.0},
        {{{0.08, 0.18}, {0.18, 0.30}, {0.32, 0.34}, {0.46, 0.32}}, 1.5, 3.5},
    };
    m.places = {
        place("落霞渡", 0.40, 0.47, Kind::Town, Anchor::Left),
        place("晚照亭", 0.61, 0.49, Kind::Tower, Anchor::Right),
        place("柳堤村", 0.32, 0.70, Kind::Village),
        place("西津驿", 0.14, 0.42, Kind::Town),
        place("东篱村", 0.80, 0.64, Kind::Village),
        place("渔火湾", 0.66, 0.37, Kind::WaterName, Anchor::Centre, 14),
        place("落霞江", 0.505, 0.22, Kind::WaterName, Anchor::Centre, 18),
        place("白沙洲", 0.515, 0.612, Kind::Region, Anchor::Centre, 12),
        place("红枫岭", 0.86, 0.16, Kind::Region, Anchor::Centre, 17),
        place("往沼泽镇", 0.03, 0.56, Kind::Exit, Anchor::Right),
        place("往青石关", 0.97, 0.78, Kind::Exit, Anchor::Left),
    };
    m.roads = {
        {{"西津驿", {0.26, 0.46}, "落霞渡"}, RoadKind::Main},
        {{"西津驿", {0.08, 0.52}, {-0.02, 0.56}}, RoadKind::Main},
        {{"落霞渡", "晚照亭"}, RoadKind::Ferry},
        {{"落霞渡", {0.36, 0.60}, "柳堤村"}, RoadKind::Path},
        {{"晚照亭", {0.70, 0.58}, "东篱村"}, RoadKind::Main},
        {{"东篱村", {0.90, 0.72}, {1.02, 0.78}}, RoadKind::Main},
        {{"晚照亭", {0.74, 0.44}, {0.82, 0.30}}, RoadKind::Path},
    };
    m.autumn = {QRectF(0.86 - 0.17, 0.20 - 0.21, 0.34, 0.42)};
    return m;
}

MapDesign bluestonePass()
{
    MapDesign m;
    m.name = u("青石关");
    m.width = 1600;
    m.height = 1200;
    m.seed = 41;
    m.landBase = 0.12;
    m.moistureBase = -0.02;
    m.elevationAmp = 0.22;
    m.moistureAmp = 0.30;
    m.wavelength = 260;
    m.bands = {
        {Field::Elevation,
         {{-0.05, 0.44}, {0.20, 0.38}, {0.40, 0.45}, {0.50, 0.47}, {0.62, 0.44}, {0.80, 0.36},
          {1.05, 0.41}},
         150,
         0.80},
    };
    m.blobs = {
        {Field::Elevation, 0.50, 0.47, 0.06, 0.11, -0.62}, // the pass
        {Field::Moisture, 0.26, 0.70, 0.20, 0.14, 0.45},   // southern woods
        {Field::Moisture, 0.80, 0.78, 0.20, 0.17, 0.42},
        {Field::Moisture, 0.50, 0.16, 0.50, 0.20, -0.30},  // the northern steppe
        {Field::Elevation, 0.90, 0.90, 0.08, 0.08, -0.66}, // mirror lake
        {Field::Moisture, 0.36, 0.70, 0.05, 0.05, -0.60},
        {Field::Moisture, 0.52, 0.66, 0.06, 0.06, -0.50},
    };
    m.rivers = {
        {{{0.62, 0.52}, {0.60, 0.62}, {0.66, 0.75}, {0.79, 0.84}, {0.87, 0.88}}, 1.8, 4.5},
        {{{0.30, 0.49}, {0.32, 0.60}, {0.29, 0.80}, {0.24, 1.02}}, 1.8, 4.5},
    };
    m.places = {
        place("青石关", 0.50, 0.47, Kind::Pass, Anchor::Right),
        place("关北营", 0.50, 0.25, Kind::Camp),
        place("古战场", 0.25, 0.21, Kind::Ruin),
        place("苍鹰峰", 0.19, 0.385, Kind::Peak),
        place("烽火台", 0.70, 0.28, Kind::Tower),
        place("石门驿", 0.37, 0.70, Kind::Town),
        place("南麓村", 0.52, 0.66, Kind::Village),
        place("松风寨", 0.76, 0.80, Kind::Village),
        place("落石谷", 0.80, 0.55, Kind::Region, Anchor::Centre, 18),
        place("朔风原", 0.80, 0.15, Kind::Region, Anchor::Centre, 20),
        place("镜湖", 0.90, 0.90, Kind::WaterName, Anchor::Centre, 16),
        place("往落霞渡", 0.02, 0.72, Kind::Exit, Anchor::Right),
        place("往苍澜泽", 0.70, 0.975, Kind::Exit, Anchor::Above),
    };
    m.roads = {
        {{"关北营", {0.49, 0.36}, "青石关"}, RoadKind::Main},
        {{"青石关", {0.51, 0.57}, "南麓村"}, RoadKind::Main},
        {{"南麓村", {0.45, 0.70}, "石门驿"}, RoadKind::Main},
        {{"石门驿", {0.18, 0.70}, {-0.02, 0.72}}, RoadKind::Main},
        {{"关北营", {0.36, 0.22}, "古战场"}, RoadKind::Path},
        {{"关北营", {0.60, 0.24}, "烽火台"}, RoadKind::Path},
        {{"南麓村", {0.64, 0.74}, "松风寨"}, RoadKind::Path},
        {{"松风寨", {0.71, 0.90}, {0.70, 1.02}}, RoadKind::Main},
    };
    return m;
}

MapDesign azureMarsh()
{
    MapDesign m;
    m.name = u("苍澜泽");
    m.width = 2400;
    m.height = 1800;
    m.seed = 53;
    m.landBase = 0.12;
    m.moistureBase = 0.10;
    m.elevationAmp = 0.22;
    m.moistureAmp = 0.32;
    m.wavelength = 320;
    m.blobs = {
        {Field::Elevation, 0.47, 0.50, 0.30, 0.28, -0.78}, // the great lake
        {Field::Elevation, 0.63, 0.38, 0.14, 0.12, -0.50},
        {Field::Elevation, 0.35, 0.66, 0.12, 0.12, -0.50},
        {Field::Elevation, 0.50, 0.76, 0.07, 0.06, -0.50}, // the bay of the sunken boat
        {Field::Elevation, 0.40, 0.46, 0.050, 0.045, 1.05}, // egret isle
        {Field::Elevation, 0.61, 0.44, 0.045, 0.055, 1.10}, // misty island
        {Field::Moisture, 0.47, 0.52, 0.44, 0.42, 0.50},   // wetlands round the lake
        {Field::Elevation, 0.04, 0.45, 0.10, 0.32, 0.55},  // the western ridge
        {Field::Moisture, 0.04, 0.45, 0.10, 0.30, 0.25},
        {Field::Elevation, 0.90, 0.12, 0.16, 0.15, 0.60},  // north-eastern hills
        {Field::Moisture, 0.90, 0.12, 0.16, 0.15, 0.10},
        {Field::Moisture, 0.86, 0.86, 0.16, 0.12, 0.20},   // eastern woods
        {Field::Moisture, 0.20, 0.28, 0.08, 0.08, -0.60},  // the city's fields
        {Field::Moisture, 0.84, 0.46, 0.06, 0.07, -0.60},
        {Field::Moisture, 0.25, 0.76, 0.10, 0.07, 0.60},   // the reed beds
        {Field::Elevation, 0.25, 0.76, 0.10, 0.07, -0.10},
    };
    m.rivers = {
        {{{0.90, 0.13}, {0.81, 0.24}, {0.73, 0.29}, {0.69, 0.33}}, 2.0, 6.0},
        {{{-0.01, 0.20}, {0.10, 0.26}, {0.20, 0.36}, {0.27, 0.41}}, 3.0, 6.0},
        {{{0.47, 0.80}, {0.45, 0.90}, {0.42, 1.02}}, 6.0, 7.0},
    };
    m.places = {
        place("澜城", 0.20, 0.28, Kind::City),
        place("北堤驿", 0.40, 0.155, Kind::Town),
        place("望湖楼", 0.59, 0.19, Kind::Tower),
        place("东岸集", 0.84, 0.46, Kind::Town),
        place("碧水庄", 0.88, 0.78, Kind::Village),
        place("莲心寺", 0.67, 0.77, Kind::Temple),
        place("芦花村", 0.15, 0.70, Kind::Village),
        place("鱼龙渡", 0.27, 0.585, Kind::Ferry, Anchor::Left),
        place("西岭寨", 0.06, 0.47, Kind::Camp),
        place("白鹭洲", 0.40, 0.46, Kind::Village),
        place("烟波岛", 0.61, 0.44, Kind::Temple),
        place("苍澜泽", 0.49, 0.58, Kind::WaterName, Anchor::Centre, 40),
        place("沉舟湾", 0.50, 0.755, Kind::WaterName, Anchor::Centre, 18),
        place("蒹葭荡", 0.26, 0.76, Kind::Region, Anchor::Centre, 22),
        place("西岭", 0.05, 0.30, Kind::Region, Anchor::Centre, 20),
        place("往青石关", 0.14, 0.03, Kind::Exit, Anchor::Below),
        place("往落霞渡", 0.02, 0.88, Kind::Exit, Anchor::Right),
    };
    m.roads = {
        {{"澜城", {0.30, 0.20}, "北堤驿"}, RoadKind::Main},
        {{"北堤驿", {0.50, 0.15}, "望湖楼"}, RoadKind::Main},
        {{"望湖楼", {0.74, 0.22}, {0.82, 0.36}, "东岸集"}, RoadKind::Main},
        {{"东岸集", {0.90, 0.62}, "碧水庄"}, RoadKind::Main},
        {{"碧水庄", {0.78, 0.80}, "莲心寺"}, RoadKind::Path},
        {{"澜城", {0.22, 0.45}, "鱼龙渡"}, RoadKind::Main},
        {{"鱼龙渡", {0.20, 0.64}, "芦花村"}, RoadKind::Path},
        {{"澜城", {0.10, 0.36}, "西岭寨"}, RoadKind::Path},
        {{"鱼龙渡", "白鹭洲"}, RoadKind::Ferry},
        {{"莲心寺", {0.64, 0.73}, {0.62, 0.695}}, RoadKind::Path},
        {{{0.62, 0.695}, {0.60, 0.58}, "烟波岛"}, RoadKind::Ferry},
        {{"澜城", {0.16, 0.14}, {0.14, -0.02}}, RoadKind::Main},
        {{"芦花村", {0.08, 0.84}, {-0.02, 0.88}}, RoadKind::Main},
    };
    return m;
}

std::vector<MapDesign> allMaps()
{
    return {marshTown(), mistForest(), sunsetFerry(), bluestonePass(), azureMarsh()};
}

// ---------------------------------------------------------------------------
// Terrain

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

bool isWater(std::uint8_t t)
{
    return t == Deep || t == Water || t == Shallow || t == Coast || t == Pool || t == PoolEdge;
}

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
    return colours[t];
}

struct PlaceGeometry {
    PlaceDesign design;
    QPointF centre;      // pixels
    double iconRadius;   // pixels, 0 for names without an icon
    double clearRadius;  // pixels of plain land kept round a settlement
    QRectF labelBox;
};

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

struct Segment {
    QPointF a, b;
};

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
    if (d2 >= 1.0)
        return 0.0;
    const double k = 1.0 - d2;
    return k * k;
}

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

TerrainMap buildTerrain(const MapDesign &design, const std::vector<PlaceGeometry> &places)
{
    const int w = design.width;
    const int h = design.height;
    TerrainMap map;
    map.width = w;
    map.height = h;
    map.elevation.assign(size_t(w) * size_t(h), 0.0f);
    map.kind.assign(size_t(w) * size_t(h), Grass);
    std::vector<float> moisture(size_t(w) * size_t(h), 0.0f);

    const DrawKit::Noise elevationNoise(design.seed * 7 + 1);
    const DrawKit::Noise moistureNoise(design.seed * 7 + 2);
    const DrawKit::Noise warpX(design.seed * 7 + 3);
    const DrawKit::Noise warpY(design.seed * 7 + 4);
    const DrawKit::Noise poolNoise(design.seed * 7 + 5);
    const DrawKit::Noise meadowNoise(design.seed * 7 + 6);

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
        g.bounds = polygon.boundingRect().adjusted(-band.halfWidth, -band.halfWidth,
                                                   band.halfWidth, band.halfWidth);
        bands.push_back(g);
    }

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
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
                const double k = DrawKit::smoothstep(1.0, 0.45, std::sqrt(d2));
                e += (std::clamp(e, 0.0, 0.30) - e) * k;
                m += (std::min(m, 0.12) - m) * k;
            }
            const size_t index = size_t(y) * size_t(w) + size_t(x);
            map.elevation[index] = float(e);
            moisture[index] = float(m);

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
    QRgb base[TerrainCount], light[TerrainCount], dark[TerrainCount];
    for (int t = 0; t < TerrainCount; ++t) {
        const QColor c = terrainColour(std::uint8_t(t));
        base[t] = c.rgb();
        light[t] = c.lighter(109).rgb();
        dark[t] = c.darker(113).rgb();
    }
    for (int y = 0; y < map.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < map.width; ++x) {
            const std::uint8_t t = map.at(x, y);
            QRgb c = base[t];
            // Relief: slopes facing the light in the north-west are lighter.
            if (t == Hills || t == Mountain || t == Peak || t == Forest || t == Grass
                || t == Meadow) {
                const double slope = map.elevationAt(x + 2, y + 2) - map.elevationAt(x - 2, y - 2);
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

// ---------------------------------------------------------------------------
// Lines on the map: rivers and roads

// Adds a little wander to a line by displacing midpoints, then smooths it
// into a dense polyline.
QPolygonF wander(const QPolygonF &points, DrawKit::Random &random, double roughness)
{
    QPolygonF rough = points;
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

struct River {
    QPolygonF line;
    double startWidth, endWidth;
    double widthAt(int i) const
    {
        const double t = line.size() > 1 ? double(i) / (line.size() - 1) : 0.0;
        return startWidth + (endWidth - startWidth) * t;
    }
};

struct Road {
    QPolygonF line;
    RoadKind kind;
};

bool intersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d,
               QPointF *at)
{
    const QPointF r = b - a;
    const QPointF s = d - c;
    const double denominator = r.x() * s.y() - r.y() * s.x();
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

// ---------------------------------------------------------------------------
// Symbols: trees, hills, mountains, reeds, waves

enum class Symbol { Tree, Hill, Mountain, Reed, Tuft, Wave };

struct Mark {
    Symbol symbol;
    QPointF at;
    double size;
    int variant;
    bool snow;  // mountains: a snow cap
    int autumn; // trees: 0 green, 1..3 autumn colours
};

void drawMark(QPainter &p, const Mark &mark)
{
    const double x = mark.at.x();
    const double y = mark.at.y();
    const double s = mark.size;
    switch (mark.symbol) {
    case Symbol::Tree: {
        if (mark.variant == 0 || mark.autumn) {
            // A broadleaf tree.
            static const QColor crowns[4][3] = {
                {QColor(0x2f, 0x52, 0x29), QColor(0x5c, 0x8a, 0x4a), QColor(0x7b, 0xa5, 0x5f)},
                {QColor(0x6e, 0x22, 0x14), QColor(0xb8, 0x44, 0x26), QColor(0xd8, 0x6a, 0x3c)},
                {QColor(0x7a, 0x3c, 0x12), QColor(0xd0, 0x7a, 0x2a), QColor(0xe8, 0xa0, 0x48)},
                {QColor(0x5e, 0x1c, 0x16), QColor(0x9c, 0x30, 0x22), QColor(0xc4, 0x52, 0x34)},
            };
            const QColor *c = crowns[std::clamp(mark.autumn, 0, 3)];
            p.setPen(QPen(QColor(0x5b, 0x4a, 0x32), 1.2));
            p.drawLine(QPointF(x, y), QPointF(x, y - 3 * s));
            p.setPen(QPen(c[0], 1.0));
            p.setBrush(c[1]);
            p.drawEllipse(QPointF(x, y - 4.6 * s), 3.9 * s, 3.6 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(c[2]);
            p.drawEllipse(QPointF(x - 1.2 * s, y - 5.6 * s), 1.5 * s, 1.3 * s);
        } else {
            // A conifer.
            QPolygonF tree;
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
        const QPointF top(x + (mark.variant - 1) * 1.5 * s, y - 15 * s);
        const QPointF left(x - 12 * s, y);
        const QPointF right(x + 12 * s, y);
        const QPointF foot(x + 1.5 * s, y);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd8, 0xce, 0xba));
        p.drawPolygon(QPolygonF() << left << top << foot);
        p.setBrush(QColor(0x93, 0x84, 0x6d));
        p.drawPolygon(QPolygonF() << top << right << foot);
        if (mark.snow) {
            const QPointF a = top + (left - top) * 0.32;
            const QPointF b = top + (right - top) * 0.32;
            p.setBrush(QColor(0xf7, 0xf5, 0xef));
            p.drawPolygon(QPolygonF() << a << top << b << (a + b) / 2.0 + QPointF(0, 1.5 * s));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x5a, 0x4c, 0x3a), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << left << top << right);
        break;
    }
    case Symbol::Reed: {
        p.setPen(QPen(QColor(0x7c, 0xa2, 0xa0), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 5 * s, y + 1), QPointF(x + 5 * s, y + 1));
        p.setPen(QPen(QColor(0x57, 0x66, 0x38), 1.0, Qt::SolidLine, Qt::RoundCap));
        const double lean = (mark.variant - 1) * 0.8;
        p.drawLine(QPointF(x - 1.5 * s, y), QPointF(x - 3.5 * s + lean, y - 6 * s));
        p.drawLine(QPointF(x, y), QPointF(x + lean, y - 8 * s));
        p.drawLine(QPointF(x + 1.5 * s, y), QPointF(x + 3.5 * s + lean, y - 5.5 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6b, 0x4a, 0x2c));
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
        wave.quadTo(x - 4 * s, y - 3.5 * s, x, y);
        wave.quadTo(x + 4 * s, y - 3.5 * s, x + 8 * s, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xb3, 0xd2, 0xdd), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wave);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Place icons

QColor ink()
{
    return QColor(0x46, 0x34, 0x22);
}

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
    for (double x = r.left() + 1; x + merlon <= r.right() - 0.5; x += merlon * 2)
        p.drawRect(QRectF(x, r.top() - merlon * 0.8, merlon, merlon * 0.8));
    // Corner towers.
    const double t = merlon * 1.6;
    for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawRect(QRectF(c.x() - t / 2, c.y() - t / 2, t, t));
    // The gate.
    QPainterPath gate;
    const double gw = merlon * 1.5;
    gate.moveTo(r.center().x() - gw / 2, r.bottom());
    gate.lineTo(r.center().x() - gw / 2, r.bottom() - gw * 0.8);
    gate.arcTo(QRectF(r.center().x() - gw / 2, r.bottom() - gw * 1.3, gw, gw), 180, -180);
    gate.lineTo(r.center().x() + gw / 2, r.bottom());
    gate.closeSubpath();
    p.setBrush(QColor(0x4a, 0x36, 0x24));
    p.setPen(Qt::NoPen);
    p.drawPath(gate);
}

void drawIcon(QPainter &p, Kind kind, QPointF c)
{
    const double x = c.x();
    const double y = c.y();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind) {
    case Kind::City: {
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
        drawWalls(p, r, 2.6);
        p.setPen(QPen(ink(), 1.0));
        p.setBrush(QColor(0xec, 0xe0, 0xc4));
        p.drawRect(QRectF(x - 3.5, y - 3, 7, 4));
        drawRoof(p, x, y - 3, 9, 6, QColor(0x9a, 0x40, 0x2c));
        break;
    }
    case Kind::Village:
        drawHouse(p, x - 4.5, y + 2.5, 7);
        drawHouse(p, x + 4.5, y - 1.5, 7);
        drawHouse(p, x + 3, y + 6, 6);
        break;
    case Kind::Pass: {
        // A wall across the valley with a gate tower.
        p.setPen(QPen(ink(), 1.3));
        p.setBrush(QColor(0xbf, 0xae, 0x8c));
        p.drawRect(QRectF(x - 18, y - 2, 36, 7));
        for (double wx = x - 17; wx < x + 17; wx += 5)
            p.drawRect(QRectF(wx, y - 4.5, 2.5, 2.5));
        p.setBrush(QColor(0xd9, 0xc8, 0xa0));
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
        p.drawPolygon(QPolygonF() << QPointF(x - 6, y + 4) << QPointF(x, y - 6)
                                  << QPointF(x + 6, y + 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf7, 0xf5, 0xef));
        p.drawPolygon(QPolygonF() << QPointF(x - 2.4, y - 2) << QPointF(x, y - 6)
                                  << QPointF(x + 2.4, y - 2));
        break;
    }
    case Kind::Region:
    case Kind::WaterName:
    case Kind::Exit:
        break;
    }
    p.restore();
}

// ---------------------------------------------------------------------------
// Lettering

struct LabelStyle {
    QFont font;
    QColor fill;
    QColor halo;
    double haloWidth;
};

LabelStyle labelStyle(const PlaceDesign &place)
{
    const QString sans = DrawKit::chineseSansFamily();
    const QString serif = DrawKit::chineseSerifFamily();
    const QColor paper(0xf6, 0xee, 0xd6);
    const QColor text(0x2a, 0x1c, 0x10);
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
    arrow << tip << c - direction * 1.0 + normal * 5.0 << c - direction * 1.0 - normal * 5.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xf6, 0xee, 0xd6), 1.5));
    p.setBrush(QColor(0x8a, 0x34, 0x1c));
    p.drawPolygon(arrow);
    p.restore();
}

// ---------------------------------------------------------------------------
// The coordinate grid, title, compass and scale

struct Decorations {
    QRectF title;
    QRectF compass;
    QRectF scale;
    int edgeBand = 0; // height of the grid labels along the edges
};

QFont gridFont()
{
    return DrawKit::pixelFont(DrawKit::chineseSansFamily(), 10, QFont::Medium);
}

// The ink height of the grid numbers, the same for every label.
double digitHeight(const QFont &font)
{
    QPainterPath path;
    path.addText(0, 0, font, QStringLiteral("0123456789"));
    return path.boundingRect().height();
}

QFont titleFont(int width)
{
    const int size = std::clamp(int(std::lround(std::sqrt(double(width)) * 1.1)), 26, 54);
    return DrawKit::pixelFont(DrawKit::chineseSerifFamily(), size, QFont::Bold, 115);
}

Decorations layoutDecorations(const MapDesign &design, int factor)
{
    Decorations d;
    const QFont font = gridFont();
    d.edgeBand = int(std::ceil(digitHeight(font))) + 6;

    const QFont title = titleFont(design.width);
    QRectF text = DrawKit::textBox(design.name, title, QPointF(design.width / 2.0, 0),
                                   Anchor::Below, d.edgeBand + 8 + title.pixelSize() * 0.4);
    d.title = text.adjusted(-title.pixelSize() * 0.9, -title.pixelSize() * 0.4,
                            title.pixelSize() * 0.9, title.pixelSize() * 0.4);

    const double radius = std::clamp(design.width / 50.0, 18.0, 40.0);
    const QPointF compassCentre(design.width - d.edgeBand - 30 - radius,
                                d.edgeBand + 14 + radius * 1.5);
    d.compass = QRectF(compassCentre.x() - radius, compassCentre.y() - radius * 1.5, radius * 2,
                       radius * 2.8);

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
    point(QPointF(1, 0), r * 0.62, false);
    point(QPointF(-1, 0), r * 0.62, false);
    point(QPointF(0, 1), r * 0.95, false);
    point(QPointF(0, -1), r * 0.95, true);
    p.setPen(QPen(QColor(0x8e, 0x3b, 0x2a), 1.0));
    p.setBrush(QColor(0x8e, 0x3b, 0x2a));
    p.drawEllipse(c, r * 0.07 + 0.8, r * 0.07 + 0.8);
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
    const double half = gridPixel(50, factor) - gridPixel(0, factor);
    const double whole = gridPixel(100, factor) - gridPixel(0, factor);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0x3a, 0x2a, 0x1a), 1.0));
    p.setBrush(QColor(0x3a, 0x2a, 0x1a));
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
        return std::ceil(ink.boundingRect().width()) + 5;
    };

    struct Line {
        int units;
        int pixel;
    };
    std::vector<Line> columns, rows;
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
            double topEdge = std::round(r.pixel + 0.5 - boxHeight / 2);
            topEdge = std::clamp(topEdge, 1.0, height - 1.0 - boxHeight);
            const double leftEdge = left ? 1.0 : width - 1.0 - w;
            tryPlace(label, QRectF(leftEdge, topEdge, w, boxHeight));
        }
    }
}

// ---------------------------------------------------------------------------

QImage drawMap(const MapDesign &design, int factor)
{
    const int w = design.width;
    const int h = design.height;
    DrawKit::Random random(design.seed * 1000003ull + 17);
    const Decorations decorations = layoutDecorations(design, factor);

    // Places and where their names go.
    std::vector<PlaceGeometry> places;
    for (const PlaceDesign &s : design.places) {
        PlaceGeometry g;
        g.design = s;
        g.centre = QPointF(s.at.x() * w, s.at.y() * h);
        g.iconRadius = iconRadius(s.kind);
        g.clearRadius = clearRadius(s.kind);
        const LabelStyle style = labelStyle(s);
        const double gap = s.kind == Kind::Exit ? 9.0 : g.iconRadius + 3.0;
        g.labelBox = DrawKit::textBox(s.name, style.font, g.centre, s.anchor, gap);
        places.push_back(g);
    }
    auto placeAt = [&](const QString &name) {
        for (const PlaceGeometry &g : places) {
            if (g.design.name == name)
                return g.centre;
        }
        qFatal("mvmapgen: %s: no place called %s", qPrintable(design.name), qPrintable(name));
        return QPointF();
    };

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
        const double roughness = r.kind == RoadKind::Ferry ? 0.0 : 0.10;
        roads.push_back({wander(points, random, roughness), r.kind});
    }

    // What symbols must keep clear of.
    QImage keepClear(w, h, QImage::Format_ARGB32_Premultiplied);
    keepClear.fill(Qt::transparent);
    {
        QPainter mask(&keepClear);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        for (const PlaceGeometry &g : places) {
            if (g.iconRadius > 0)
                mask.drawEllipse(g.centre, g.iconRadius + 6, g.iconRadius + 6);
            const bool nameOnWater = g.design.kind == Kind::WaterName;
            if (!nameOnWater)
                mask.drawRect(g.labelBox.adjusted(-5, -3, 5, 8));
            else
                mask.drawRect(g.labelBox.adjusted(-8, -6, 8, 6));
        }
        mask.drawRect(decorations.title.adjusted(-20, -6, 20, 14));
        mask.drawRect(decorations.compass.adjusted(-6, -6, 6, 10));
        mask.drawRect(decorations.scale.adjusted(-6, -6, 6, 10));
        mask.setBrush(Qt::NoBrush);
        for (const River &r : rivers)
            mask.strokePath(pathOf(r.line), QPen(Qt::black, r.endWidth + 8, Qt::SolidLine,
                                                 Qt::RoundCap, Qt::RoundJoin));
        for (const Road &r : roads)
            mask.strokePath(pathOf(r.line),
                            QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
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
    struct Scatter {
        Symbol symbol;
        int spacing;
        std::function<bool(std::uint8_t)> wants;
        double chance;
    };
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
                const double offset = (row % 2) ? s.spacing * 0.5 : 0.0;
                const double x = cx + offset + random.range(0.15, 0.85) * s.spacing * 0.8;
                const double y = cy + random.range(0.15, 0.85) * s.spacing;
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
                    if (!s.wants(terrain.at(ix - 9, iy)) || !s.wants(terrain.at(ix + 9, iy))
                        || !s.wants(terrain.at(ix, iy - 12)))
                        continue;
                }
                if (s.symbol == Symbol::Wave
                    && (!s.wants(terrain.at(ix - 10, iy)) || !s.wants(terrain.at(ix + 10, iy))))
                    continue;
                if (!clear(x, y) || !clear(x, y - 8) || !clear(x - 6, y) || !clear(x + 6, y))
                    continue;
                int kind = variant;
                int autumn = 0;
                if (s.symbol == Symbol::Tree) {
                    kind = (terrain.elevationAt(ix, iy) > 0.34 || variant == 2) ? 1 : 0;
                    for (const QRectF &area : design.autumn) {
                        const double dx = (x / w - area.center().x()) / (area.width() / 2);
                        const double dy = (y / h - area.center().y()) / (area.height() / 2);
                        // Mostly maples, with some evergreens among them.
                        if (dx * dx + dy * dy < 1.0 && (variant != 2 || roll < 0.3))
                            autumn = 1 + int(roll * 10) % 3;
                    }
                }
                marks.push_back({s.symbol, QPointF(x, y), size, kind,
                                 terrain.at(ix, iy - 10) == Peak, autumn});
            }
        }
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark &a, const Mark &b) { return a.at.y() < b.at.y(); });
    for (const Mark &m : marks)
        drawMark(p, m);

    // Rivers: a darker bank, then the water.
    for (const River &r : rivers) {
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
        if (r.kind == RoadKind::Main) {
            p.strokePath(path, QPen(roadEdge, 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else if (r.kind == RoadKind::Path) {
            QPen pen(roadEdge, 1.6, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
            pen.setDashPattern({3.0, 2.0});
            p.strokePath(path, pen);
        } else {
            QPen pen(QColor(0x2c, 0x55, 0x70), 1.6, Qt::CustomDashLine, Qt::RoundCap);
            pen.setDashPattern({1.0, 3.0});
            p.strokePath(path, pen);
        }
    }
    for (const Road &r : roads) {
        if (r.kind == RoadKind::Main)
            p.strokePath(pathOf(r.line),
                         QPen(roadFill, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Bridges where roads cross rivers.
    for (const Road &road : roads) {
        if (road.kind == RoadKind::Ferry)
            continue;
        for (int i = 0; i + 1 < road.line.size(); ++i) {
            for (const River &river : rivers) {
                for (int j = 0; j + 1 < river.line.size(); ++j) {
                    QPointF at;
                    if (!intersect(road.line[i], road.line[i + 1], river.line[j],
                                   river.line[j + 1], &at))
                        continue;
                    const QPointF d = road.line[i + 1] - road.line[i];
                    const double angle = std::atan2(d.y(), d.x()) * 180.0 / M_PI;
                    const double length = river.widthAt(j) + 9;
                    const double breadth = road.kind == RoadKind::Main ? 6.0 : 4.5;
                    p.save();
                    p.translate(at);
                    p.rotate(angle);
                    p.setPen(QPen(QColor(0x4e, 0x3a, 0x24), 1.0));
                    p.setBrush(QColor(0xc0, 0x98, 0x62));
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

    drawGridLines(p, w, h, factor);

    for (const PlaceGeometry &g : places)
        drawIcon(p, g.design.kind, g.centre);
    for (const PlaceGeometry &g : places) {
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
    p.setPen(QPen(QColor(0x46, 0x34, 0x22), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    p.end();
    return image;
}

const MapDesign *findDesign(const std::vector<MapDesign> &maps, const QString &name)
{
    for (const MapDesign &m : maps) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

} // namespace

QStringList names()
{
    QStringList list;
    for (const MapDesign &m : allMaps())
        list << m.name;
    return list;
}

std::optional<QSize> pictureSize(const QString &name)
{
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
    return int(MapMath::readoutUnits(twips, factor));
}

int gridPixel(int units, int factor)
{
    if (factor < 1)
        return -1;
    const double ideal = double(units) * factor / Twips::kPerPicturePixel;
    const int nearest = int(std::lround(ideal));
    int best = -1;
    double bestDistance = 1e9;
    for (int candidate = nearest - 2; candidate <= nearest + 2; ++candidate) {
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
