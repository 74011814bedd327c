// The map tools' arithmetic: marker size and centring, the pointer read-out
// and its label's place, the outline of each marker shape, and what the
// marker accepts.
#include "core/ViewerLayout.h"
#include "maptools/MapMath.h"
#include "maptools/OptionCodes.h"
#include "maptools/RangeMarker.h"

#include <QTest>

#include <limits>

namespace {

// One of the marker's properties: how it is set, and how it is read back.
struct MarkerProperty {
    bool (*set)(RangeMarker &marker, float value);
    float (*get)(const RangeMarker &marker);
};

// Shape and fill take whole codes, so the float test value is truncated with int() going in and
// widened back to float coming out; this lets one float column in markerAccepts_data serve all
// four properties.
const MarkerProperty shape{[](RangeMarker &m, float v) { return m.setShape(int(v)); },
                           [](const RangeMarker &m) { return float(m.shapeCode()); }};
const MarkerProperty fill{[](RangeMarker &m, float v) { return m.setFillStyle(int(v)); },
                          [](const RangeMarker &m) { return float(m.fillStyle()); }};
// Width and height pass the float through unchanged, so NaN and negative values reach the setter
// as they are.
const MarkerProperty width{[](RangeMarker &m, float v) { return m.setWidth(v); },
                           [](const RangeMarker &m) { return m.Width(); }};
const MarkerProperty height{[](RangeMarker &m, float v) { return m.setHeight(v); },
                            [](const RangeMarker &m) { return m.Height(); }};

} // namespace

// Registering the struct lets QTest::addColumn<MarkerProperty> and QFETCH carry the setter and
// getter pair as row data.
Q_DECLARE_METATYPE(MarkerProperty)

class TestMapMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaleFactor_data();
    void scaleFactor();
    void searchRange_data();
    void searchRange();
    void marker_data();
    void marker();
    void readout_data();
    void readout();
    void labelSide_data();
    void labelSide();
    void shapeOutline_data();
    void shapeOutline();
    void markerAccepts_data();
    void markerAccepts();
    void optionCodes_data();
    void optionCodes();
    void markerDrawing_data();
    void markerDrawing();
    void viewerFigures_data();
    void viewerFigures();
};

// The text is rounded half to even, after surrounding blanks are dropped: 12.4 and 12.5 both give
// 12, and 13.5 gives 14. Empty text or letters give no factor, which value_or turns into -1.
void TestMapMath::scaleFactor_data()
{
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<int>("factor"); // -1: no factor

    QTest::newRow("first-run 12.4") << "12.4" << 12;
    QTest::newRow("12.5 to even") << "12.5" << 12;
    QTest::newRow("13.5 to even") << "13.5" << 14;
    QTest::newRow("blanks") << " 25 " << 25;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("text") << "abc" << -1;
}

void TestMapMath::scaleFactor()
{
    QFETCH(QString, emendation);
    QFETCH(int, factor);
    QCOMPARE(MapMath::scaleFactor(emendation).value_or(-1), factor);
}

// Only plain digits from 0 to 32767 are taken. 32768, a minus sign, a trailing letter or an empty
// box give no value, and the caller's range stays as it was.
void TestMapMath::searchRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("range"); // -1: the range keeps its value

    QTest::newRow("50") << "50" << 50;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("leading zeros") << "080" << 80;
    QTest::newRow("the largest") << "32767" << 32767;
    QTest::newRow("beyond 16 bits") << "32768" << -1;
    QTest::newRow("emptied box") << "" << -1;
    QTest::newRow("negative, pasted") << "-5" << -1;
    QTest::newRow("letters, pasted") << "5a" << -1;
}

void TestMapMath::searchRange()
{
    QFETCH(QString, typed);
    QFETCH(int, range);
    const auto value = MapMath::searchRange(typed);
    // The optional is unwrapped and cast to int, so a missing value compares against the -1
    // column.
    QCOMPARE(value ? int(*value) : -1, range);
}

// The extent is range times factor, for example 50 × 25 = 1250. The edge is coordinate times
// factor less half the extent: 100 × 25 − 625 = 1875. 85899345 × 25 = 2147483625 still fits in 32
// bits, while 85899346 × 25 = 2147483650 does not. 100000 × 32767 overflows the size step, and a
// scale of 0 gives extent 0 and edge 0.
void TestMapMath::marker_data()
{
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("coordinate");
    QTest::addColumn<qint64>("extent"); // -1: the size step fails
    QTest::addColumn<double>("edge");   // NaN: the centring step fails

    QTest::newRow("scale 25, 50 units, at 100") << "25" << 50 << "100" << qint64(1250) << 1875.0;
    QTest::newRow("scale 25, 50 units, at 200") << "25" << 50 << "200" << qint64(1250) << 4375.0;
    QTest::newRow("at 0: centred on the corner") << "25" << 50 << "0" << qint64(1250) << -625.0;
    QTest::newRow("odd size halves in floating point") << "25" << 51 << "0" << qint64(1275) << -637.5;
    QTest::newRow("first-run factor 12") << "12.4" << 50 << "10" << qint64(600) << -180.0;
    QTest::newRow("empty box") << "25" << 50 << "" << qint64(1250) << qQNaN();
    QTest::newRow("pasted letters") << "25" << 50 << "x1" << qint64(1250) << qQNaN();
    QTest::newRow("beyond 32 bits") << "25" << 50 << "99999999999" << qint64(1250) << qQNaN();
    QTest::newRow("product passes 2147483647") << "25" << 50 << "85899346" << qint64(1250)
                                                << qQNaN();
    QTest::newRow("product just fits") << "25" << 50 << "85899345" << qint64(1250)
                                        << 2147483625.0 - 625.0;
    // The centring then uses the size the marker had (0 here).
    QTest::newRow("size product overflows") << "100000" << 32767 << "1" << qint64(-1) << 100000.0;
    QTest::newRow("scale not a number") << "n/a" << 50 << "100" << qint64(-1) << qQNaN();
    QTest::newRow("scale 0") << "0" << 50 << "100" << qint64(0) << 0.0;
}

void TestMapMath::marker()
{
    QFETCH(QString, emendation);
    QFETCH(int, range);
    QFETCH(QString, coordinate);
    QFETCH(qint64, extent);
    QFETCH(double, edge);

    const auto size = MapMath::scaledExtent(range, emendation);
    QCOMPARE(size ? qint64(*size) : -1, extent);
    // A failed size step passes 0 as the size. In the overflow row this gives 1 × 100000 − 0 =
    // 100000.
    const auto centred = MapMath::centredEdge(coordinate, emendation, size ? float(*size) : 0.0f);
    if (qIsNaN(edge))
        QVERIFY(!centred);
    else
        QCOMPARE(double(*centred), double(float(edge)));
}

// Each coordinate is divided by the rounded factor and rounded half to even. At scale 10, 45 gives
// 4 and 75 gives 8. 150 / 12 = 12.5 gives 12, and −16 / 10 = −1.6 gives −2. A negative scale flips
// the signs, giving −4 and −8. Scale 0 or a scale that is not a number gives no text.
void TestMapMath::readout_data()
{
    QTest::addColumn<QString>("emendation");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QString>("text"); // empty: the label keeps its text

    QTest::newRow("halves to even at scale 10") << "10" << 45.0f << 75.0f << "4,8";
    QTest::newRow("factor 12 from 12.4: 12.5 to 12") << "12.4" << 150.0f << 0.0f << "12,0";
    QTest::newRow("whole numbers") << "25" << 1250.0f << 2500.0f << "50,100";
    QTest::newRow("left of the picture") << "10" << -16.0f << 5.0f << "-2,0";
    QTest::newRow("scale 0") << "0" << 45.0f << 75.0f << "";
    QTest::newRow("scale not a number") << "" << 45.0f << 75.0f << "";
    QTest::newRow("negative scale") << "-10" << 45.0f << 75.0f << "-4,-8";
}

void TestMapMath::readout()
{
    QFETCH(QString, emendation);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, text);
    QCOMPARE(MapMath::readoutText(x, y, emendation).value_or(QString()), text);
}

void TestMapMath::labelSide_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("left");

    QTest::newRow("far from the right edge") << 6000.0f << 100.0f << 200.0f;
    QTest::newRow("exactly 2000 from the edge: right") << 6000.0f << 4000.0f << 4100.0f;
    QTest::newRow("closer than 2000: left") << 6000.0f << 4000.5f << 3400.5f;
    QTest::newRow("at the edge") << 6000.0f << 6000.0f << 5400.0f;
}

void TestMapMath::labelSide()
{
    QFETCH(float, width);
    QFETCH(float, x);
    QFETCH(float, left);
    QCOMPARE(MapMath::readoutLabelLeft(width, x), left);
    // The top is checked with the same input, 50 giving −50, in every row.
    QCOMPARE(MapMath::readoutLabelTop(50.0f), -50.0f);
}

// Codes 0, 2 and 4 use the whole box. Codes 1, 3 and 5 use a square of the smaller side, centred.
// In the 80 × 50 box at (10, 20) the side is 50 and x is 10 + (80 − 50) / 2 = 25. In the 20 × 60
// box the side is 20 and y is (60 − 20) / 2 = 20.
void TestMapMath::shapeOutline_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QRectF>("outline");     // in a wide box, 80 x 50 at 10, 20
    QTest::addColumn<QRectF>("tallOutline"); // in a tall box, 20 x 60 at 0, 0

    const QRectF box(10, 20, 80, 50);
    const QRectF tall(0, 0, 20, 60);
    // The square shapes take the smaller side, centred: in a tall box the width.
    const QRectF square(25, 20, 50, 50);
    const QRectF tallSquare(0, 20, 20, 20);
    QTest::newRow("rectangle fills") << 0 << box << tall;
    QTest::newRow("square: smaller side, centred") << 1 << square << tallSquare;
    QTest::newRow("oval fills") << 2 << box << tall;
    QTest::newRow("circle") << 3 << square << tallSquare;
    QTest::newRow("rounded rectangle fills") << 4 << box << tall;
    QTest::newRow("rounded square") << 5 << square << tallSquare;
}

void TestMapMath::shapeOutline()
{
    QFETCH(int, shape);
    QFETCH(QRectF, outline);
    QFETCH(QRectF, tallOutline);
    QCOMPARE(MapMath::shapeOutline(shape, QRectF(10, 20, 80, 50)), outline);
    QCOMPARE(MapMath::shapeOutline(shape, QRectF(0, 0, 20, 60)), tallOutline);
}

// Shapes 0 to 5 and fills 0 to 7 are accepted. Width and height accept zero and positive values
// and refuse negatives and NaN.
void TestMapMath::markerAccepts_data()
{
    QTest::addColumn<MarkerProperty>("property");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("shape 0") << shape << 0.0f << true;
    QTest::newRow("shape 5") << shape << 5.0f << true;
    QTest::newRow("shape 6 refused") << shape << 6.0f << false;
    QTest::newRow("shape -1 refused") << shape << -1.0f << false;
    QTest::newRow("fill 0") << fill << 0.0f << true;
    QTest::newRow("fill 7") << fill << 7.0f << true;
    QTest::newRow("fill 8 refused") << fill << 8.0f << false;
    QTest::newRow("fill -1 refused") << fill << -1.0f << false;
    QTest::newRow("width 0") << width << 0.0f << true;
    QTest::newRow("width 1250") << width << 1250.0f << true;
    QTest::newRow("negative width refused") << width << -15.0f << false;
    QTest::newRow("NaN width refused") << width << std::numeric_limits<float>::quiet_NaN() << false;
    QTest::newRow("negative height refused") << height << -15.0f << false;
}

void TestMapMath::markerAccepts()
{
    QFETCH(MarkerProperty, property);
    QFETCH(float, value);
    QFETCH(bool, accepted);

    int changes = 0;
    // The callback counts the change notifications the marker sends.
    RangeMarker marker([&changes] { ++changes; });
    // Until set, the marker has the viewer's design: 600 x 600 at 2400, 1800,
    // a rectangle with no fill.
    QCOMPARE(marker.pixelBox(), QRectF(160, 120, 40, 40));
    // The value is read before the set so that a refused set can be shown to leave it untouched.
    const float before = property.get(marker);
    QCOMPARE(property.set(marker, value), accepted);
    QCOMPARE(property.get(marker), accepted ? value : before);
    // Whoever draws the marker hears of each change, and only of changes.
    QCOMPARE(changes, accepted ? 1 : 0);
}

// A code selects a list entry only when 0 ≤ code < list length, a corner button only for 0 to 3,
// and the docking box only for 0 or 1. Every other code, including the 16-bit extremes, chooses
// nothing.
void TestMapMath::optionCodes_data()
{
    // What the options window shows for a stored code (-1: nothing chosen,
    // the control left as it is).
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shape"); // a list of six shapes
    QTest::addColumn<int>("fill");  // a list of eight fills
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("docking"); // 1 ticked, 0 cleared
    QTest::newRow("0") << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1 << 1 << 1;
    QTest::newRow("3: the last corner") << 3 << 3 << 3 << 3 << -1;
    QTest::newRow("4: no corner") << 4 << 4 << 4 << -1 << -1;
    QTest::newRow("5: the last shape") << 5 << 5 << 5 << -1 << -1;
    QTest::newRow("6: no shape") << 6 << -1 << 6 << -1 << -1;
    QTest::newRow("7: the last fill") << 7 << -1 << 7 << -1 << -1;
    QTest::newRow("8: no fill") << 8 << -1 << -1 << -1 << -1;
    QTest::newRow("-1") << -1 << -1 << -1 << -1 << -1;
    QTest::newRow("-32768") << -32768 << -1 << -1 << -1 << -1;
    QTest::newRow("32767") << 32767 << -1 << -1 << -1 << -1;
}

void TestMapMath::optionCodes()
{
    QFETCH(int, code);
    QFETCH(int, shape);
    QFETCH(int, fill);
    QFETCH(int, corner);
    QFETCH(int, docking);
    // The same stored code is checked against a six-entry list and an eight-entry list, so 6 and 7
    // are valid fills but not valid shapes.
    QCOMPARE(OptionCodes::listEntry(code, 6).value_or(-1), shape);
    QCOMPARE(OptionCodes::listEntry(code, 8).value_or(-1), fill);
    QCOMPARE(OptionCodes::cornerButton(code).value_or(-1), corner);
    const auto ticked = OptionCodes::dockingTicked(code);
    // The optional bool becomes 1 or 0, and no value becomes -1.
    QCOMPARE(ticked ? int(*ticked) : -1, docking);
}

// The shape decides the figure and smoothing. Shapes 0 and 1 draw unsmoothed rectangles, 2 and 3
// draw smoothed ellipses, and 4 and 5 draw smoothed rounded rectangles. The fill code alone picks
// the brush.
void TestMapMath::markerDrawing_data()
{
    using Figure = MapMath::MarkerDrawing::Figure;
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("fill");
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<int>("brush"); // Qt::BrushStyle
    QTest::newRow("rectangle, solid") << 0 << 0 << Figure::Rectangle << false << int(Qt::SolidPattern);
    QTest::newRow("square, hollow") << 1 << 1 << Figure::Rectangle << false << int(Qt::NoBrush);
    QTest::newRow("oval, across") << 2 << 2 << Figure::Ellipse << true << int(Qt::HorPattern);
    QTest::newRow("circle, down") << 3 << 3 << Figure::Ellipse << true << int(Qt::VerPattern);
    QTest::newRow("rounded rectangle, up the diagonal")
        << 4 << 4 << Figure::RoundedRectangle << true << int(Qt::BDiagPattern);
    QTest::newRow("rounded square, down the diagonal")
        << 5 << 5 << Figure::RoundedRectangle << true << int(Qt::FDiagPattern);
    QTest::newRow("crossed") << 0 << 6 << Figure::Rectangle << false << int(Qt::CrossPattern);
    QTest::newRow("crossed diagonally") << 0 << 7 << Figure::Rectangle << false << int(Qt::DiagCrossPattern);
}

void TestMapMath::markerDrawing()
{
    using Figure = MapMath::MarkerDrawing::Figure;
    QFETCH(int, shape);
    QFETCH(int, fill);
    QFETCH(Figure, figure);
    QFETCH(bool, smooth);
    QFETCH(int, brush);
    const MapMath::MarkerDrawing drawing = MapMath::markerDrawing(shape, fill);
    QCOMPARE(drawing.figure, figure);
    QCOMPARE(drawing.smooth, smooth);
    QCOMPARE(int(drawing.fill), brush);
    // The corner radius is checked on a fixed 120 × 60 box, which gives 10 in every row.
    QCOMPARE(MapMath::cornerRadius(QRectF(0, 0, 120, 60)), 10.0);
}

// The outer size keeps the box's width and adds 400 twips of caption to its height: 6810 + 400 =
// 7210 and 5390 + 400 = 5790, with fractions carried through.
void TestMapMath::viewerFigures_data()
{
    QTest::addColumn<QSizeF>("box");   // the picture box, twips
    QTest::addColumn<QSizeF>("outer"); // the viewer sized to it
    QTest::newRow("a 600 x 450 map in a 2-pixel border")
        << QSizeF(9060, 6810) << QSizeF(9060, 7210);
    QTest::newRow("the title picture (the designed side less the caption)")
        << QSizeF(5790, 5390) << QSizeF(5790, 5790);
    QTest::newRow("an empty box: the caption alone") << QSizeF(0, 0) << QSizeF(0, 400);
    QTest::newRow("fractions of a twip kept") << QSizeF(10.5, 20.25) << QSizeF(10.5, 420.25);
}

void TestMapMath::viewerFigures()
{
    QFETCH(QSizeF, box);
    QFETCH(QSizeF, outer);
    QCOMPARE(ViewerLayout::outerSizeFor(box), outer);
}

// The tests run without creating an application object, so every call above works with no window
// or event loop.
QTEST_APPLESS_MAIN(TestMapMath)
#include "tst_mapmath.moc"
