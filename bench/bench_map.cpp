// The map viewer: the pointer read-out per move, and choosing a 4000 x 3000
// map (load and size) against Qt's own decoding of the same file.
#include "BenchEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "gifwriter.h"
#include "maptools/FrmMap.h"
#include "maptools/PictureBox.h"
#include "store/sqlite/Connection.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/SqliteSchema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The map's name serves as the GIF's file name, the combo entry's text and the MapEmendation key.
const QString kMapName = QStringLiteral("大地图");

// A folder with info.mvd and a 4000 x 3000 map drawn like the sample maps:
// flat colours, roads, forests, a grid.
QString largeMapFolder()
{
    // Only the GIF's existence is checked. When it is already there, info.mvd is neither made nor
    // touched.
    const QString folder = QDir::temp().filePath(QStringLiteral("marshveil-bench-map"));
    const QString map = folder + QStringLiteral("/map/") + kMapName + QStringLiteral(".gif");
    if (QFile::exists(map))
        return folder;
    QDir().mkpath(folder + QStringLiteral("/map"));
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor(196, 214, 160));
    QPainter painter(&image);
    // A fixed seed redraws the same picture whenever the file is missing.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 4000), y(0, 3000), size(20, 400);
    const QColor palette[] = {QColor(120, 160, 90), QColor(70, 120, 70), QColor(150, 190, 220),
                              QColor(210, 190, 140), QColor(90, 140, 100)};
    // 6000 ellipses cycle through the five colours by i % 5.
    for (int i = 0; i < 6000; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette[i % 5]);
        painter.drawEllipse(x(random), y(random), size(random), size(random));
    }
    painter.setPen(QPen(QColor(140, 110, 70), 3));
    for (int i = 0; i < 60; ++i)
        painter.drawLine(x(random), y(random), x(random), y(random));
    // Translucent grid lines every 40 px: 100 vertical and 75 horizontal.
    painter.setPen(QColor(60, 60, 60, 90));
    for (int gx = 0; gx < 4000; gx += 40)
        painter.drawLine(gx, 0, gx, 3000);
    for (int gy = 0; gy < 3000; gy += 40)
        painter.drawLine(0, gy, 4000, gy);
    painter.end();
    writeGif(image, map);

    QString error;
    // The program's own schema, plus one MapEmendation row keyed by the map's name.
    auto db = SqliteSchema::createDatabase(folder + QStringLiteral("/info.mvd"),
                                           DatabaseKey::password(), error);
    if (db)
        db->execute(QStringLiteral("INSERT INTO MapEmendation VALUES(?, '15')"), {kMapName}, error);
    return folder;
}

void ChooseLargeMap(benchmark::State &state)
{
    BenchEnvironment env(largeMapFolder());
    App app(env);
    FrmMain &main = app.frmMain.touch();
    // The map is selected once, so each iteration repeats the click handler's load and sizing for
    // the same choice.
    main.CmoMapList->setCurrentIndex(main.CmoMapList->findText(kMapName));
    for (auto _ : state)
        main.CmoMapList_Click();
    // Read after the loop: the width of the picture the map window ended up with.
    state.SetLabel(std::to_string(app.frmMap.get()->PicMap->picture().width()) + " px wide");
}

void DecodeWithQImageReader(benchmark::State &state)
{
    const QString path = largeMapFolder() + QStringLiteral("/map/") + kMapName + QStringLiteral(".gif");
    for (auto _ : state) {
        // A new reader each pass decodes the file from its first byte.
        QImageReader reader(path);
        QImage image;
        benchmark::DoNotOptimize(reader.read(&image));
    }
}

void PointerReadout(benchmark::State &state)
{
    BenchEnvironment env(largeMapFolder());
    App app(env);
    app.settings.CurrentEmendation = QStringLiteral("12.4");
    FrmMap &map = app.frmMap.show();
    // Argument 1 loads the large map first. Argument 0 leaves the window on its title picture.
    if (state.range(0) == 1) {
        FrmMain &main = app.frmMain.touch();
        main.CmoMapList->setCurrentIndex(main.CmoMapList->findText(kMapName));
        main.CmoMapList_Click();
    }
    float x = 0;
    for (auto _ : state) {
        // A new spot every time, so that the text changes as it does when
        // the pointer crosses the map.
        x = x > 50000 ? 0 : x + 15;
        // x advances by 15 and falls back to 0 once it passes 50000 (…49995, 50010, 0), and y
        // stays at half of x.
        map.PicMap_MouseMove(x, x / 2);
    }
    state.SetLabel(state.range(0) == 1 ? "4000 x 3000 map" : "title picture");
}

} // namespace

BENCHMARK(ChooseLargeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeWithQImageReader)->Unit(benchmark::kMillisecond);
BENCHMARK(PointerReadout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
