// The map list and what choosing a map does; the coordinate boxes and the
// marker refresh; and pictures that cannot be shown.
#include "ChineseSystem.h"
#include "Fixtures.h"
#include "OffscreenWarnings.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "core/Placement.h"
#include "core/TextBox.h"
#include "core/Twips.h"
#include "maptools/FrmMap.h"
#include "maptools/MapListModel.h"
#include "maptools/PictureBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QByteArray sampleMap(const char *name)
{
    QFile file(QStringLiteral(MARSHVEIL_SAMPLE_MAPS "/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A GIF whose header claims 65535 x 65535 pixels.
QByteArray hugeGifHeader()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("ffffffff") + char(0x80) + char(0) + char(0);
    gif += QByteArray::fromHex("000000ffffff");
    gif += char(0x2c) + QByteArray::fromHex("00000000ffffffff") + char(0);
    gif += char(2) + QByteArray::fromHex("024c01") + char(0) + char(0x3b);
    return gif;
}

// A GIF of 8191 x 8191 pixels whose frame restores what was under it:
// within Qt's own limit on a picture, but Qt keeps a copy of the picture
// for the restoring.
QByteArray restoringGifHeader()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("ff1fff1f") + char(0x80) + char(0) + char(0);
    gif += QByteArray::fromHex("000000ffffff");
    gif += QByteArray::fromHex("21f9040c00000000");
    gif += char(0x2c) + QByteArray::fromHex("00000000ff1fff1f") + char(0);
    gif += char(2) + QByteArray::fromHex("024401") + char(0) + char(0x3b);
    return gif;
}

// The most memory the process has held so far, in KiB.
long peakMemoryKb()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// A window's outer frame on the screen, in pixels: on Windows' own platform
// its inside as the system has it, in the visible frame (the system's frame
// also has invisible borders to take hold of).
QRect outerFrame(QWidget &window)
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        const auto hwnd = reinterpret_cast<HWND>(window.winId());
        RECT inside{};
        POINT origin{0, 0};
        if (!GetClientRect(hwnd, &inside) || !ClientToScreen(hwnd, &origin))
            return {};
        return QRect(origin.x, origin.y, inside.right, inside.bottom)
            .marginsAdded(window.windowHandle()->frameMargins());
    }
#endif
    return window.frameGeometry();
}

} // namespace

class TestMapSelection : public QObject {
    Q_OBJECT

public:
    // The map list comes in the system's order: here a Chinese system's.
    static void initMain() { runAsOnAChineseSystem(); }

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        FixtureData data;
        data.mapEmendation = {{QStringLiteral("沼泽镇"), QStringLiteral("10")},
                              {QStringLiteral("it's"), QStringLiteral("15")},
                              {QStringLiteral("空值"), std::nullopt},
                              {QStringLiteral("苍澜泽"), QStringLiteral("30")},
                              {QStringLiteral("引号"), QStringLiteral("1\",2")},
                              {QStringLiteral("长文"), QString(3000, QLatin1Char('7'))}};
        QVERIFY(writeFixtureDatabase(env->folder, data));
        env->writeFile(QStringLiteral("map/沼泽镇.gif"), sampleMap("沼泽镇.gif"));
        env->writeFile(QStringLiteral("map/落霞渡.gif"), sampleMap("落霞渡.gif"));
        env->writeFile(QStringLiteral("map/苍澜泽.gif"), sampleMap("苍澜泽.gif"));
        env->writeFile(QStringLiteral("map/it's.gif"), sampleMap("沼泽镇.gif"));
        env->writeFile(QStringLiteral("map/空值.gif"), sampleMap("沼泽镇.gif"));
        env->writeFile(QStringLiteral("map/引号.gif"), sampleMap("沼泽镇.gif"));
        env->writeFile(QStringLiteral("map/长文.gif"), sampleMap("沼泽镇.gif"));
        app = std::make_unique<App>(*env);
        main = &app->frmMain.show();
    }
    void cleanup()
    {
        app.reset();
        env.reset();
    }

    void catalogue();
    void catalogueOfNothing();
    void firstKeyChoosesInListOrder();
    void folderWithChineseAndBlanks();
    void chooseMap_data();
    void chooseMap();
    void choiceWithoutDatabase();
    void choiceDocksAndRefreshes();
    void choiceIntoClosedViewer();
    void largeMapDockedAsItIs_data();
    void largeMapDockedAsItIs();
    void badPictures_data();
    void badPictures();
    void markerRefresh_data();
    void markerRefresh();
    void keyReleaseRefreshes();
    void marker_drawsEveryShapeAndFill();

private:
    void choose(const QString &name)
    {
        const int index = main->CmoMapList->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        main->CmoMapList->setCurrentIndex(index);
        emit main->CmoMapList->activated(index);
    }
    FrmMap &viewer() { return app->frmMap.touch(); }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
    FrmMain *main = nullptr;
};

void TestMapSelection::catalogue()
{
    TestEnvironment other;
    for (const char *name : {"沼泽镇.gif", "readme.txt", "x.png", "abc", "abcd", "雾隐林.gif",
                             "阿里.gif", ".hidden.gif"})
        other.writeFile(QStringLiteral("map/") + QString::fromUtf8(name), "x");
    QDir().mkpath(other.programFile(QStringLiteral("map/folder.gif")));
#ifdef Q_OS_WIN
    // Files with the hidden or the system attribute are no plain files.
    for (const auto &[name, attribute] :
         {std::pair{"隐藏.gif", FILE_ATTRIBUTE_HIDDEN}, std::pair{"系统.gif", FILE_ATTRIBUTE_SYSTEM}}) {
        const QString path = other.programFile(QStringLiteral("map/") + QString::fromUtf8(name));
        other.writeFile(QStringLiteral("map/") + QString::fromUtf8(name), "x");
        QVERIFY(SetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                                   attribute));
    }
#endif
    App otherApp(other);
    FrmMain &m = otherApp.frmMain.show();
    // Start-up counts the maps but leaves their order (the system's
    // collator) to the first reading of the list.
    const auto *model = qobject_cast<const MapListModel *>(m.CmoMapList->model());
    QVERIFY(model);
    QCOMPARE(m.CmoMapList->count(), 6);
    QVERIFY(!model->isOrdered());
    // Every plain file, whatever its extension, less its last four
    // characters, in a Chinese system's order (Han by pinyin; Latin after
    // it on Linux, before it in Windows' own sorting); a name of exactly
    // four gives an empty entry, a shorter one none.
#ifdef Q_OS_WIN
    const QStringList inOrder = {QString(),
                                 QStringLiteral("readme"),
                                 QStringLiteral("x"),
                                 QStringLiteral("阿里"),
                                 QStringLiteral("雾隐林"),
                                 QStringLiteral("沼泽镇")};
#else
    const QStringList inOrder = {QString(),
                                 QStringLiteral("阿里"),
                                 QStringLiteral("雾隐林"),
                                 QStringLiteral("沼泽镇"),
                                 QStringLiteral("readme"),
                                 QStringLiteral("x")};
#endif
    QCOMPARE(items(m.CmoMapList), inOrder);
    QCOMPARE(m.CmoMapList->currentIndex(), -1);
}

void TestMapSelection::firstKeyChoosesInListOrder()
{
    // The first key in the closed list, before anything read the list,
    // chooses the first map in the list's order, not in the folder's: on a
    // Chinese system, the first in pinyin order on Linux (cang lan ze), the
    // Latin name in Windows' own sorting.
#ifdef Q_OS_WIN
    const QString first = QStringLiteral("it's");
    const QString picture = QStringLiteral("沼泽镇");
#else
    const QString first = QStringLiteral("苍澜泽");
    const QString picture = first;
#endif
    QCOMPARE(main->CmoMapList->currentIndex(), -1);
    QTest::keyClick(main->CmoMapList, Qt::Key_Down);
    QCOMPARE(main->CmoMapList->currentText(), first);
    QCOMPARE(viewer().PicMap->picture().size(),
             QImage(QStringLiteral(MARSHVEIL_SAMPLE_MAPS "/") + picture + QStringLiteral(".gif"))
                 .size());
}

void TestMapSelection::catalogueOfNothing()
{
    TestEnvironment other;
    App otherApp(other);
    QCOMPARE(otherApp.frmMain.show().CmoMapList->count(), 0);
    QCOMPARE(otherApp.frmMap.touch().PicMap->picture().size(), QSize(380, 364));
}

void TestMapSelection::folderWithChineseAndBlanks()
{
    // A program folder wherever a player unpacks it: Chinese characters and
    // blanks in its path, for the maps, info.mvd and config.mvd alike.
    TestEnvironment other;
    other.folder = other.dir.filePath(QStringLiteral("沼泽之门 工具/马什维尔 1.2"));
    QVERIFY(QDir().mkpath(other.folder));
    other.installSampleData();
    {
        App otherApp(other);
        FrmMain &m = otherApp.frmMain.show();
        QCOMPARE(items(m.CmoMapList).first(), QStringLiteral("苍澜泽"));
        m.CmoMapList->setCurrentIndex(0);
        emit m.CmoMapList->activated(0);
        QCOMPARE(otherApp.settings.CurrentEmendation, QStringLiteral("30"));
        QCOMPARE(otherApp.frmMap.touch().PicMap->picture().size(), QSize(2400, 1800));
        m.close();
    }
    QVERIFY(other.readFile(QStringLiteral("config.mvd")).contains(",\"30\","));
}

void TestMapSelection::chooseMap_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<QSize>("picture");

    QTest::newRow("a map with its row") << "沼泽镇" << "10" << QSize(600, 450);
    QTest::newRow("no row: 25") << "落霞渡" << "25" << QSize(1200, 900);
    QTest::newRow("an apostrophe is an ordinary character") << "it's" << "15" << QSize(600, 450);
    QTest::newRow("a null correction keeps the old one") << "空值" << "12.4" << QSize(600, 450);
    // Corrections that config.mvd could not hold keep the old one too.
    QTest::newRow("a quote in the correction") << "引号" << "12.4" << QSize(600, 450);
    QTest::newRow("a 3000-character correction") << "长文" << "12.4" << QSize(600, 450);
}

void TestMapSelection::chooseMap()
{
    QFETCH(QString, map);
    QFETCH(QString, emendation);
    QFETCH(QSize, picture);
    QCOMPARE(app->settings.CurrentEmendation, QStringLiteral("12.4"));
    choose(map);
    QCOMPARE(app->settings.CurrentEmendation, emendation);
    QCOMPARE(viewer().PicMap->picture().size(), picture);
    QVERIFY(viewer().ShpBound.isVisible());
}

void TestMapSelection::choiceWithoutDatabase()
{
    QFile::remove(env->programFile(QStringLiteral("info.mvd")));
    choose(QStringLiteral("落霞渡"));
    // The query failed: the old correction stays, the picture still loads.
    QCOMPARE(app->settings.CurrentEmendation, QStringLiteral("12.4"));
    QCOMPARE(viewer().PicMap->picture().size(), QSize(1200, 900));
}

void TestMapSelection::choiceDocksAndRefreshes()
{
    FrmMap &map = viewer();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    map.setLeft(300);
    choose(QStringLiteral("沼泽镇"));
    // Sized to the picture box, 400 twips taller; back in its corner.
    QCOMPARE(map.Width(), double(map.PicMap->width() * 15));
    QCOMPARE(map.Height(), double(map.PicMap->height() * 15 + 400));
    QCOMPARE(map.Left(), 15360 - map.Width());
    QCOMPARE(map.Top(), 11520 - map.Height() - 400);
    // The marker is refreshed at the new scale, centred on (0, 0).
    QCOMPARE(map.ShpBound.Width(), 500.0f);
    QCOMPARE(map.ShpBound.Left(), -250.0f);

    // Unlocked, the viewer stays where the player put it.
    app->settings.MapLocked = 0;
    map.setLeft(300);
    choose(QStringLiteral("苍澜泽"));
    QCOMPARE(map.Left(), 300.0);
    QCOMPARE(map.Width(), double((2400 + 2 * PictureBox::kBorder) * 15));
}

void TestMapSelection::choiceIntoClosedViewer()
{
    app->frmMap.unload();
    choose(QStringLiteral("沼泽镇"));
    // The new map waits in a hidden viewer.
    QVERIFY(app->frmMap.exists());
    QVERIFY(!viewer().isVisible());
    QCOMPARE(viewer().PicMap->picture().size(), QSize(600, 450));
}

void TestMapSelection::largeMapDockedAsItIs_data()
{
    QTest::addColumn<int>("corner");
    // The most the window may be inside its frame (none when empty), as a
    // system does that keeps windows within the screen.
    QTest::addColumn<QSize>("limit");

    const char *corners[] = {"bottom right", "top right", "bottom left", "top left"};
    for (int corner = 0; corner < 4; ++corner) {
        QTest::addRow("%s, as large as the picture", corners[corner]) << corner << QSize();
        QTest::addRow("%s, held smaller than the picture", corners[corner])
            << corner << QSize(700, 500);
    }
}

void TestMapSelection::largeMapDockedAsItIs()
{
    // 苍澜泽 is 2400 x 1800 pixels, larger than the screen. Where the window
    // may be that large it stands out past the screen's left or top edge at
    // the right and bottom corners. Where it is held smaller (on Windows the
    // system keeps a window within about the screen's size), it is docked by
    // the size it has, not by the size the program asked for.
    QFETCH(int, corner);
    QFETCH(QSize, limit);
    Settings &s = app->settings;
    s.MapLocked = 1;
    s.MapCorner = std::int16_t(corner);
    // The viewer is open since start-up.
    FrmMap &map = viewer();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    if (limit.isValid()) {
        expectUnsupportedOffscreen("propagateSizeHints()");
        map.setMaximumSize(limit);
    } else if (QGuiApplication::platformName() == QLatin1String("windows")) {
        // Windows holds the viewer to about the screen's size, and Qt says
        // so as the viewer takes the picture's size: once as it takes the
        // width, once the height.
        for (int side = 0; side < 2; ++side)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^setGeometry: Unable to set geometry ")));
    }

    choose(QStringLiteral("苍澜泽"));

    // How far the outer frame, as the system has it, stands from where the
    // corner puts a frame of its size (at most a pixel off, as the corner's
    // 400 twips are not whole pixels).
    const auto offCorner = [&] {
        const QRect frame = outerFrame(map);
        const auto place = cornerPosition(1, std::int16_t(corner), env->screen,
                                          QSizeF(frame.size()) * 15.0);
        if (!place)
            return QPoint(1 << 20, 1 << 20); // no corner at all: far off
        return frame.topLeft() - QPointF(*place / 15.0).toPoint();
    };
    QTRY_VERIFY2(offCorner().manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1, %2 px off").arg(offCorner().x()).arg(offCorner().y())));
    const QRect frame = outerFrame(map);
    if (limit.isValid())
        QVERIFY2(frame.width() < 2400 && frame.height() < 1800,
                 qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
    // The viewer's own Width and Height read the size it has.
    QCOMPARE(Twips::toPixels(map.Width(), 15.0), frame.width());
    QCOMPARE(Twips::toPixels(map.Height(), 15.0), frame.height());
}

void TestMapSelection::badPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("missing") << "缺失" << QByteArray();
    QTest::newRow("not a GIF") << "文本" << QByteArray("this is not a picture\n");
    QTest::newRow("a PNG named .gif") << "图片"
                                      << QByteArray::fromBase64(
                                             "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    QTest::newRow("truncated") << "截断" << sampleMap("苍澜泽.gif").left(300);
    QTest::newRow("header claims 65535 x 65535") << "巨大" << hugeGifHeader();
    QTest::newRow("8191 x 8191, restoring what is under the frame") << "还原" << restoringGifHeader();
}

void TestMapSelection::badPictures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    // The file is there when the list is filled (a missing one goes
    // after that).
    const QString path = QStringLiteral("map/") + file + QStringLiteral(".gif");
    env->writeFile(path, content.isEmpty() ? sampleMap("沼泽镇.gif") : content);
    main->FillMapList();
    if (content.isEmpty())
        QVERIFY(QFile::remove(env->programFile(path)));
    choose(QStringLiteral("沼泽镇"));
    const QImage before = viewer().PicMap->picture();
    const double width = viewer().Width();

    const long memoryBefore = peakMemoryKb();
    choose(file);
    QCOMPARE(viewer().PicMap->picture(), before);
    QCOMPARE(viewer().Width(), width);
    QVERIFY(viewer().ShpBound.isVisible());
    // Nothing near the size the header claims was ever allocated.
    QVERIFY2(peakMemoryKb() - memoryBefore < 256 * 1024,
             qPrintable(QString::number(peakMemoryKb() - memoryBefore)));
    // No row for this name: the correction is still looked up.
    QCOMPARE(app->settings.CurrentEmendation, QStringLiteral("25"));
}

void TestMapSelection::markerRefresh_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<QRectF>("marker"); // left, top, width, height in twips

    // The marker starts at (-50, -40), 500 x 400 (scale 10, range 50 x 40).
    QTest::newRow("scale 25, range 50, at (100, 200)")
        << "100" << "200" << "25" << QRectF(1875, 4375, 1250, 1250);
    QTest::newRow("at (0, 0): centred on the corner")
        << "0" << "0" << "25" << QRectF(-625, -625, 1250, 1250);
    QTest::newRow("emptied x box: the left stays")
        << "" << "200" << "25" << QRectF(-50, 4375, 1250, 1250);
    QTest::newRow("pasted text in y: the top stays")
        << "100" << "abc" << "25" << QRectF(1875, -50, 1250, 1250);
    QTest::newRow("x product beyond 32 bits: the left stays")
        << "85899346" << "200" << "25" << QRectF(-50, 4375, 1250, 1250);
    QTest::newRow("scale not a number: nothing changes")
        << "100" << "200" << "n/a" << QRectF(-50, -50, 500, 500);
}

void TestMapSelection::markerRefresh()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, emendation);
    QFETCH(QRectF, marker);

    app->settings.MapRange = {0, 0, 50, 50};
    app->settings.CurrentEmendation = QStringLiteral("10");
    app->frmMap.unload();
    RangeMarker &shape = viewer().ShpBound;
    QCOMPARE(QRectF(shape.Left(), shape.Top(), shape.Width(), shape.Height()),
             QRectF(-50, -50, 500, 500));
    app->settings.CurrentEmendation = emendation;
    main->TxtMapCoordinate[0]->setText(x);
    main->TxtMapCoordinate[1]->setText(y);
    main->CmdMapCoordinateRefresh_Click();
    QCOMPARE(QRectF(shape.Left(), shape.Top(), shape.Width(), shape.Height()), marker);
    // The refresh neither shows nor hides the marker.
    QVERIFY(!shape.isVisible());
}

void TestMapSelection::keyReleaseRefreshes()
{
    app->settings.CurrentEmendation = QStringLiteral("25");
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->TxtMapCoordinate[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(main->TxtMapCoordinate[0], QStringLiteral("100"));
    QCOMPARE(viewer().ShpBound.Left(), 2500.0f - 625.0f);
    // Clearing the box with backspace: the left stays, the rest follows.
    app->settings.MapRange[2] = 60;
    QTest::keyClick(main->TxtMapCoordinate[0], Qt::Key_Backspace);
    QTest::keyClick(main->TxtMapCoordinate[0], Qt::Key_Backspace);
    QTest::keyClick(main->TxtMapCoordinate[0], Qt::Key_Backspace);
    QCOMPARE(main->TxtMapCoordinate[0]->text(), QString());
    // "" fails: the left is the one that "1" gave.
    QCOMPARE(viewer().ShpBound.Left(), 1.0f * 25 - 1500.0f / 2);
    QCOMPARE(viewer().ShpBound.Width(), 1500.0f);
    // A key that changes nothing still refreshes; letters never get in.
    app->settings.MapRange[3] = 10;
    QTest::keyClick(main->TxtMapCoordinate[1], Qt::Key_A);
    QCOMPARE(main->TxtMapCoordinate[1]->text(), QStringLiteral("0"));
    QCOMPARE(viewer().ShpBound.Height(), 250.0f);
}

void TestMapSelection::marker_drawsEveryShapeAndFill()
{
    // Every shape and fill code paints something distinct over a plain
    // picture, and a huge marker paints without trouble.
    FrmMap &map = viewer();
    QImage plain(100, 80, QImage::Format_RGB32);
    plain.fill(Qt::white);
    map.PicMap->setPicture(plain);
    map.ShpBound.setVisible(true);
    map.ShpBound.setLeft(150);
    map.ShpBound.setTop(150);
    map.ShpBound.setWidth(1200);
    map.ShpBound.setHeight(900);
    QSet<QByteArray> looks;
    for (int shape = 0; shape < 6; ++shape) {
        for (int fill = 0; fill < 8; ++fill) {
            QVERIFY(map.ShpBound.setShape(shape));
            QVERIFY(map.ShpBound.setFillStyle(fill));
            const QImage drawn = map.PicMap->canvas()->grab().toImage();
            QVERIFY(drawn != plain.convertToFormat(drawn.format()));
            looks.insert(QByteArray(reinterpret_cast<const char *>(drawn.constBits()),
                                    int(drawn.sizeInBytes())));
        }
    }
    QCOMPARE(looks.size(), 48);
    QVERIFY(!map.ShpBound.setShape(6));
    QVERIFY(!map.ShpBound.setFillStyle(-1));
    QCOMPARE(map.ShpBound.fillStyle(), 7);

    map.ShpBound.setShape(2);
    map.ShpBound.setLeft(-1e9f);
    map.ShpBound.setWidth(2e9f);
    map.ShpBound.setHeight(2e9f);
    QVERIFY(!map.PicMap->canvas()->grab().isNull());
}

QTEST_MAIN(TestMapSelection)
#include "tst_mapselection.moc"
