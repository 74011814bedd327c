// The map viewer: its load steps, the pointer read-out and the label that
// follows the pointer, and its close. Also run with QT_SCALE_FACTOR=2, and on
// Windows on a screen at 200% (MARSHVEIL_SCREEN_SCALE tells the scale): the
// same spot of a picture must read the same coordinate on a scaled screen.
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "core/Art.h"
#include "maptools/FrmMap.h"
#include "maptools/PictureBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

class TestFrmMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        app = std::make_unique<App>(*env);
        Settings &s = app->settings;
        s.MapRange = {0, 0, 50, 40};
        s.CurrentEmendation = QStringLiteral("10");
        s.MapWindowPos = {1500, -300};
        s.RangeStyle = {3, 6};
    }
    void cleanup()
    {
        app.reset();
        env.reset();
    }

    void loadSteps();
    void pictureAtOneLogicalPixelPerPixel();
    void pointerReadout_data();
    void pointerReadout();
    void labelSideAtTheRightEdge();
    void closeStoresPosition();

private:
    FrmMap &viewer() { return app->frmMap.show(); }
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
};

void TestFrmMap::loadSteps()
{
    FrmMap &map = viewer();
    QCOMPARE(map.windowTitle(), QStringLiteral("地图查看器"));
    QCOMPARE(map.PicMap->pos(), QPoint(0, 0));
    QCOMPARE(map.Width(), 5790.0);
    QCOMPARE(map.Height(), 5790.0);
    QCOMPARE(map.Left(), 1500.0);
    QCOMPARE(map.Top(), -300.0);
    QCOMPARE(map.ShpBound.Left(), -50.0f);
    QCOMPARE(map.ShpBound.Top(), -40.0f);
    QCOMPARE(map.ShpBound.Width(), 500.0f);
    QCOMPARE(map.ShpBound.Height(), 400.0f);
    QCOMPARE(map.ShpBound.shapeCode(), 3);
    QCOMPARE(map.ShpBound.fillStyle(), 6);
    QVERIFY(!map.ShpBound.isVisible());
    QCOMPARE(map.labelLeft(), -100.0f);
    QCOMPARE(map.labelTop(), -100.0f);
    QCOMPARE(map.LblCoordinate->text(), QString());
    // The built-in title picture, inside the box's border.
    QCOMPARE(map.PicMap->picture().size(), QSize(380, 364));
    QCOMPARE(map.PicMap->Width(), float((380 + 2 * PictureBox::kBorder) * 15));
    // Shown from the pixels built into the program, not from a copy of them.
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QCOMPARE(map.PicMap->picture().constBits(),
             reinterpret_cast<const uchar *>(ArtPixels::title.data));
}

void TestFrmMap::pictureAtOneLogicalPixelPerPixel()
{
    FrmMap &map = viewer();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : qEnvironmentVariableIsSet("MARSHVEIL_SCREEN_SCALE")
        ? qEnvironmentVariable("MARSHVEIL_SCREEN_SCALE").toDouble()
        : 1.0;
    QCOMPARE(map.devicePixelRatioF(), scale);
    QCOMPARE(map.PicMap->canvas()->size(), QSize(380, 364));
}

void TestFrmMap::pointerReadout_data()
{
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<QPoint>("pixel"); // a picture pixel, 15 twips each
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("labelLeft");
    QTest::addColumn<float>("labelTop");

    QTest::newRow("scale 10 at 45, 75 twips: halves to even")
        << "10" << QPoint(3, 5) << "4,8" << 145.0f << -25.0f;
    QTest::newRow("12.4 means 12: 150 twips read 12")
        << "12.4" << QPoint(10, 0) << "12,0" << 250.0f << -100.0f;
    QTest::newRow("near the right edge the label goes left")
        << "25" << QPoint(300, 200) << "180,120" << 3900.0f << 2900.0f;
    QTest::newRow("scale 0: the label moves, its text stays")
        << "0" << QPoint(20, 20) << "" << 400.0f << 200.0f;
    QTest::newRow("scale not a number") << "" << QPoint(20, 20) << "" << 400.0f << 200.0f;
}

void TestFrmMap::pointerReadout()
{
    QFETCH(QString, emendation);
    QFETCH(QPoint, pixel);
    QFETCH(QString, text);
    QFETCH(float, labelLeft);
    QFETCH(float, labelTop);

    FrmMap &map = viewer();
    app->settings.CurrentEmendation = emendation;
    map.LblCoordinate->setText(QStringLiteral("before"));
    // A move as the platform delivers it, in logical pixels of the picture.
    QWidget *canvas = map.PicMap->canvas();
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), canvas->mapToGlobal(QPointF(pixel)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QCOMPARE(map.labelLeft(), labelLeft);
    QCOMPARE(map.labelTop(), labelTop);
    QCOMPARE(map.LblCoordinate->text(), text.isEmpty() ? QStringLiteral("before") : text);
    // Assistive technology reads the coordinate itself, not a fixed name.
    QAccessibleInterface *readout = QAccessible::queryAccessibleInterface(map.LblCoordinate);
    QVERIFY(readout);
    QCOMPARE(readout->text(QAccessible::Name), map.LblCoordinate->text());
    QCOMPARE(readout->text(QAccessible::Description), QStringLiteral("坐标"));
    // The label sits where its twips say, in picture pixels.
    QCOMPARE(map.LblCoordinate->pos(), QPoint(qRound(labelLeft / 15), qRound(labelTop / 15)));
}

void TestFrmMap::labelSideAtTheRightEdge()
{
    FrmMap &map = viewer();
    const float width = map.PicMap->Width();
    map.PicMap_MouseMove(width - 2000.0f, 50.0f);
    QCOMPARE(map.labelLeft(), width - 2000.0f + 100.0f);
    map.PicMap_MouseMove(width - 1999.0f, 50.0f);
    QCOMPARE(map.labelLeft(), width - 1999.0f - 600.0f);
    // Near the top the label is simply cut off by the picture's edge.
    map.PicMap_MouseMove(30.0f, 20.0f);
    QCOMPARE(map.labelTop(), -80.0f);
}

void TestFrmMap::closeStoresPosition()
{
    FrmMap &map = viewer();
    app->settings.MapWindowOpen = 1;
    map.setLeft(4500);
    map.setTop(7200);
    map.close();
    QCOMPARE(app->settings.MapWindowOpen.value_or(-1), 0.0);
    QCOMPARE(app->settings.MapWindowPos[0], std::int16_t(4500));
    QCOMPARE(app->settings.MapWindowPos[1], std::int16_t(7200));
    QVERIFY(!app->frmMap.exists());
}

QTEST_MAIN(TestFrmMap)
#include "tst_frmmap.moc"
