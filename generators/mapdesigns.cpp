/*
 * Builds the five sample map designs as plain data and hands them out as a list or by name. Each
 * design function fills one MapDesign with its pixel size, a seed, and base values and amplitudes
 * for the elevation and moisture fields. It then lists bands, blobs, rivers, labelled places and
 * roads, with positions written as fractions of the map that run a little past 0 and 1 at the
 * edges. Roads name their stops either by a place's name or by a fractional point, so the place
 * list and the road list of a design have to agree.
 */
#include "mapdesign.h"

namespace SampleMaps {

namespace {

// Reads the literal's bytes as UTF-8. Every name below is a Chinese literal, so it comes out right
// only while those bytes are UTF-8.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Shorthand for one PlaceDesign. The name goes through u() and the two fractions become a QPointF.
// Anchor and textSize fall back to Below and 0 when a call leaves them out, as most towns and
// villages below do.
PlaceDesign place(const char *name, double x, double y, Kind kind, Anchor anchor = Anchor::Below,
                int textSize = 0)
{
    return PlaceDesign{u(name), QPointF(x, y), kind, anchor, textSize};
}

// The smallest design, 600 by 450 pixels. All five keep a 4:3 shape, and the wavelength grows with
// map size, from 150 here to 320 for the largest.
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
    // A blob's first two numbers line up with place positions throughout. For example, the
    // negative-elevation blob at 0.80, 0.27 lies exactly under the WaterName label at 0.80, 0.27,
    // so moving one means moving the other.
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
    // One river through six points. Its third point, 0.33, 0.35, is exactly where the Ferry place
    // below stands, so that label sits on the water.
    m.rivers = {
        {{{0.10, 0.16}, {0.20, 0.28}, {0.33, 0.35}, {0.47, 0.31}, {0.60, 0.26}, {0.72, 0.28}},
         1.6, 4.0},
    };
    // Exits sit a few hundredths in from an edge and are anchored towards the map's inside: Right
    // on the west edge, Left on the east. This keeps their labels on the picture.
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
    // Each named stop repeats a name from m.places above. Bare points just beyond 0 or 1, such as
    // -0.02 and 1.02 here, end a road past the map's edge level with an exit label: 0.42 against
    // 0.40 in the west, 0.52 against 0.50 in the east.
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
    // One elevation band whose points run from x -0.05 to 1.05. It starts and ends outside the
    // map, so it crosses the whole width, staying between y 0.05 and 0.12 near the top.
    m.bands = {
        {Field::Elevation, {{-0.05, 0.06}, {0.35, 0.12}, {0.65, 0.05}, {1.05, 0.10}}, 90, 0.42},
    };
    // Besides the two commented clearings, the later negative moisture blobs sit exactly on the
    // cottage at 0.86, 0.67 and the temple at 0.27, 0.31.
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
    // Two Main roads leave the map: west through x -0.02 beside the exit at 0.03, 0.60, and south
    // through 0.50, 1.02 below the bottom exit at 0.50, 0.97, which is anchored Above to stay on
    // the picture.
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
    // A band with a strongly negative elevation value runs top to bottom, from y -0.05 to 1.05,
    // weaving between x 0.47 and 0.60. The WaterName label at 0.505, 0.22 lies between its points
    // 0.53, 0.18 and 0.47, 0.36.
    m.bands = {
        {Field::Elevation,
         {{0.58, -0.05}, {0.53, 0.18}, {0.47, 0.36}, {0.50, 0.52}, {0.58, 0.68}, {0.55, 0.85},
          {0.60, 1.05}},
         40,
         -0.62},
    };
    // The first two blobs share one centre: a wide negative blob, then a narrow strongly positive
    // one inside it. The Region label at 0.515, 0.612 is placed just beside that centre.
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
    // The Ferry road lists only two place names and no bends. It links the town at x 0.40 on the
    // west side of the band with the tower at 0.61 on the east side.
    m.roads = {
        {{"西津驿", {0.26, 0.46}, "落霞渡"}, RoadKind::Main},
        {{"西津驿", {0.08, 0.52}, {-0.02, 0.56}}, RoadKind::Main},
        {{"落霞渡", "晚照亭"}, RoadKind::Ferry},
        {{"落霞渡", {0.36, 0.60}, "柳堤村"}, RoadKind::Path},
        {{"晚照亭", {0.70, 0.58}, "东篱村"}, RoadKind::Main},
        {{"东篱村", {0.90, 0.72}, {1.02, 0.78}}, RoadKind::Main},
        {{"晚照亭", {0.74, 0.44}, {0.82, 0.30}}, RoadKind::Path},
    };
    // Written as centre minus half size. Centred at 0.86, 0.20, the same centre as the ridge
    // blobs, it spans x 0.69 to 1.03 and y -0.01 to 0.41, just past the top and right edges.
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
    // A strong positive elevation band crosses from x -0.05 to 1.05 around y 0.36 to 0.47. Its
    // point 0.50, 0.47 is also the centre of the negative pass blob and the position of the Pass
    // place, so all three coincide.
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
    // The first river ends at 0.87, 0.88 beside the lake blob at 0.90, 0.90. The second leaves
    // through the bottom edge at y 1.02.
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
    // The Main roads form one chain from the northern camp through the pass, the village and the
    // town, out of the west edge. Paths branch off it, and one more Main road leaves south from a
    // village reached only by a Path.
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
    // Two small, strongly positive blobs sit inside the great lake blob, each exactly at a place's
    // position (0.40, 0.46 and 0.61, 0.44), so those places stand on raised ground in the lake.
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
    // A Path ends at the bare point 0.62, 0.695, and the next Ferry road starts at that same
    // point. This joins the shore temple and the island temple without a place name, and the two
    // points must stay equal for the roads to meet.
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

} // namespace

// Builds all five designs afresh on every call, in a fixed order, and returns them by value.
std::vector<MapDesign> allMaps()
{
    return {marshTown(), mistForest(), sunsetFerry(), bluestonePass(), azureMarsh()};
}

// Linear search by exact name: the first match wins and nullptr comes back when nothing matches.
// The pointer points into maps, so it stays valid only while that vector lives and is not resized
// or reassigned.
const MapDesign *findDesign(const std::vector<MapDesign> &maps, const QString &name)
{
    for (const MapDesign &m : maps) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

} // namespace SampleMaps
