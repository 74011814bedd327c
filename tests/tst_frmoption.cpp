// The options window: every change applies at once to the settings and to
// the map viewer.
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "core/TextBox.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"
#include "maptools/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

class TestFrmOption : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        app = std::make_unique<App>(*env);
        app->frmMain.show();
        app->settings.CurrentEmendation = QStringLiteral("25");
    }
    void cleanup()
    {
        app.reset();
        env.reset();
    }

    void loadsFromSettings();
    void layout();
    void rangeBoxGrowsFromTopLeft();
    void rangeBoxBadValuesKeepPrevious_data();
    void rangeBoxBadValuesKeepPrevious();
    void shapeAndFillLists();
    void listsReachAClosedViewer();
    void rangeBoxAndAClosedViewer();
    void cornersAndLock();
    void outOfRangeSettingsLoad();

private:
    FrmOption &options() { return app->frmOption.show(); }
    RangeMarker &marker() { return app->frmMap.touch().ShpBound; }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
};

void TestFrmOption::loadsFromSettings()
{
    Settings &s = app->settings;
    s.MapRange[2] = 80;
    s.MapRange[3] = 20;
    s.RangeStyle = {3, 6};
    s.MapCorner = 2;
    s.MapLocked = 0;
    FrmOption &o = options();
    QCOMPARE(o.TxtMapCoordinate[2]->text(), QStringLiteral("80"));
    QCOMPARE(o.TxtMapCoordinate[3]->text(), QStringLiteral("20"));
    QCOMPARE(o.CmoShape[0]->currentText(), QStringLiteral("正圆形"));
    QCOMPARE(o.CmoShape[1]->currentText(), QStringLiteral("透明格状"));
    QVERIFY(o.OptMap[2]->isChecked());
    QVERIFY(!o.OptMap[0]->isChecked());
    QVERIFY(!o.ChkMap->isChecked());
}

void TestFrmOption::layout()
{
    FrmOption &o = options();
    QCOMPARE(o.windowTitle(), QStringLiteral("选项"));
    QCOMPARE(o.size(), QSize(106, 206));
    QCOMPARE(o.CmoShape[0]->count(), 6);
    QCOMPARE(o.CmoShape[1]->count(), 8);
    QCOMPARE(o.CmoShape[1]->itemText(7), QStringLiteral("透明斜格状"));
    QCOMPARE(o.ChkMap->toolTip(), QStringLiteral("使地图自动锁定在四个角"));
    QCOMPARE(o.TxtMapCoordinate[2]->toolTip(), QStringLiteral("查找范围长度"));
    // Opens centred on the screen.
    QCOMPARE(o.Left() + o.Width() / 2, 15360.0 / 2);
    QCOMPARE(o.Top() + o.Height() / 2, 11520.0 / 2);
}

void TestFrmOption::rangeBoxGrowsFromTopLeft()
{
    FrmMain &main = *app->frmMain.get();
    main.TxtMapCoordinate[0]->setText(QStringLiteral("100"));
    main.TxtMapCoordinate[1]->setText(QStringLiteral("200"));
    main.CmdMapCoordinateRefresh_Click();
    QCOMPARE(marker().Left(), 1875.0f);
    QCOMPARE(marker().Width(), 1250.0f);

    FrmOption &o = options();
    o.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&o));
    o.TxtMapCoordinate[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(o.TxtMapCoordinate[2], Qt::Key_8);
    QCOMPARE(marker().Width(), 8.0f * 25);
    QCOMPARE(app->settings.MapRange[2], std::int16_t(8));
    QTest::keyClick(o.TxtMapCoordinate[2], Qt::Key_0);
    QCOMPARE(marker().Width(), 80.0f * 25);
    QCOMPARE(app->settings.MapRange[2], std::int16_t(80));
    QCOMPARE(marker().Left(), 1875.0f); // the left edge stays
    // A 1 typed after the 50 in the width box (the box shows its start, so
    // the caret goes to the end first).
    QTest::keyClick(o.TxtMapCoordinate[3], Qt::Key_End);
    QTest::keyClicks(o.TxtMapCoordinate[3], QStringLiteral("1"));
    QCOMPARE(marker().Height(), 501.0f * 25);

    // The next refresh centres it again.
    main.CmdMapCoordinateRefresh_Click();
    QCOMPARE(marker().Left(), 100.0f * 25 - 80.0f * 25 / 2);
}

void TestFrmOption::rangeBoxBadValuesKeepPrevious_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<std::int16_t>("range"); // what the settings hold after
    QTest::newRow("emptied") << "" << "25" << std::int16_t(50);
    QTest::newRow("above 32767") << "40000" << "25" << std::int16_t(50);
    // The range fits and is stored; the marker keeps its width.
    QTest::newRow("product beyond 32 bits") << "30000" << "100000" << std::int16_t(30000);
}

void TestFrmOption::rangeBoxBadValuesKeepPrevious()
{
    QFETCH(QString, text);
    QFETCH(QString, emendation);
    QFETCH(std::int16_t, range);
    app->settings.CurrentEmendation = emendation;
    FrmOption &o = options();
    const float width = marker().Width();
    o.TxtMapCoordinate[2]->setText(text);
    o.TxtMapCoordinate_KeyUp(2);
    QCOMPARE(marker().Width(), width);
    QCOMPARE(app->settings.MapRange[2], range);
}

void TestFrmOption::shapeAndFillLists()
{
    FrmOption &o = options();
    o.CmoShape[0]->setCurrentIndex(1);
    emit o.CmoShape[0]->activated(1);
    QCOMPARE(app->settings.RangeStyle[0], std::int16_t(1));
    QCOMPARE(marker().shapeCode(), 1);
    o.CmoShape[1]->setCurrentIndex(7);
    emit o.CmoShape[1]->activated(7);
    QCOMPARE(app->settings.RangeStyle[1], std::int16_t(7));
    QCOMPARE(marker().fillStyle(), 7);
    QCOMPARE(marker().shapeCode(), 1);
}

void TestFrmOption::listsReachAClosedViewer()
{
    app->frmMap.unload();
    FrmOption &o = options();
    o.CmoShape[0]->setCurrentIndex(4);
    emit o.CmoShape[0]->activated(4);
    FrmMap *viewer = app->frmMap.get();
    QVERIFY(viewer);
    QVERIFY(!viewer->isVisible());
    QCOMPARE(viewer->ShpBound.shapeCode(), 4);
    // A viewer made later takes the choice from the settings.
    app->frmMap.unload();
    QCOMPARE(app->frmMap.touch().ShpBound.shapeCode(), 4);
}

void TestFrmOption::rangeBoxAndAClosedViewer()
{
    app->frmMap.unload();
    FrmOption &o = options();
    // A product beyond 32 bits stores the range but leaves the viewer closed.
    app->settings.CurrentEmendation = QStringLiteral("100000");
    o.TxtMapCoordinate[3]->setText(QStringLiteral("30000"));
    o.TxtMapCoordinate_KeyUp(3);
    QCOMPARE(app->settings.MapRange[3], std::int16_t(30000));
    QVERIFY(!app->frmMap.exists());
    // A range that fits brings the viewer into being, hidden; its marker
    // takes both ranges as they now stand.
    app->settings.CurrentEmendation = QStringLiteral("25");
    o.TxtMapCoordinate[2]->setText(QStringLiteral("80"));
    o.TxtMapCoordinate_KeyUp(2);
    FrmMap *viewer = app->frmMap.get();
    QVERIFY(viewer);
    QVERIFY(!viewer->isVisible());
    QCOMPARE(viewer->ShpBound.Width(), 2000.0f);
    QCOMPARE(viewer->ShpBound.Height(), 30000.0f * 25);
}

void TestFrmOption::cornersAndLock()
{
    FrmOption &o = options();
    FrmMap &viewer = app->frmMap.touch();
    const auto at = [&viewer] { return QPointF(viewer.Left(), viewer.Top()); };

    // Locked: a corner moves the viewer at once.
    QTest::mouseClick(o.OptMap[3], Qt::LeftButton);
    QCOMPARE(app->settings.MapCorner, std::int16_t(3));
    QCOMPARE(at(), QPointF(0, 0));

    // Unlocking never moves it; a corner is then only stored.
    viewer.setLeft(3000);
    QTest::mouseClick(o.ChkMap, Qt::LeftButton);
    QCOMPARE(app->settings.MapLocked, std::int16_t(0));
    QCOMPARE(at(), QPointF(3000, 0));
    QTest::mouseClick(o.OptMap[1], Qt::LeftButton);
    QCOMPARE(app->settings.MapCorner, std::int16_t(1));
    QCOMPARE(at(), QPointF(3000, 0));
    QVERIFY(!o.OptMap[3]->isChecked());

    // Locking again moves it to the stored corner.
    QTest::mouseClick(o.ChkMap, Qt::LeftButton);
    QCOMPARE(app->settings.MapLocked, std::int16_t(1));
    QCOMPARE(at(), QPointF(15360 - viewer.Width(), 0));
}

void TestFrmOption::outOfRangeSettingsLoad()
{
    app->settings.RangeStyle = {9, -1};
    app->settings.MapCorner = 7;
    app->settings.MapLocked = 5;
    FrmOption &o = options();
    QCOMPARE(o.CmoShape[0]->currentIndex(), 0);
    for (QRadioButton *option : o.OptMap)
        QVERIFY(!option->isChecked());
    // The viewer keeps codes it can draw.
    app->frmMap.unload();
    QCOMPARE(app->frmMap.touch().ShpBound.shapeCode(), 0);
    QCOMPARE(app->frmMap.touch().ShpBound.fillStyle(), 1);
}

QTEST_MAIN(TestFrmOption)
#include "tst_frmoption.moc"
