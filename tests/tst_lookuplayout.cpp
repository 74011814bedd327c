// Where the lookup windows open and how their lists follow the window's
// size, without a window.
#include "lookup/LookupLayout.h"

#include <QTest>

class TestLookupLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingTop_data();
    void openingTop();
    void listSize_data();
    void listSize();
};

void TestLookupLayout::openingTop_data()
{
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<double>("top");

    // The designed 2865 twips high, 400 above the screen's bottom.
    QTest::newRow("1024 x 768") << 11520.0 << 8255.0;
    QTest::newRow("1920 x 1080") << 16200.0 << 12935.0;
    QTest::newRow("a screen lower than the window") << 2000.0 << -1265.0;
}

void TestLookupLayout::openingTop()
{
    QFETCH(double, screenHeight);
    QFETCH(double, top);
    QCOMPARE(LookupLayout::openingTop(screenHeight), top);
}

void TestLookupLayout::listSize_data()
{
    QTest::addColumn<double>("outer");
    QTest::addColumn<double>("width");  // -1: the list keeps its width
    QTest::addColumn<double>("height"); // -1: the list keeps its height

    QTest::newRow("the chat window's designed width") << 9570.0 << 9470.0 << 8870.0;
    QTest::newRow("the designed height") << 2865.0 << 2765.0 << 2165.0;
    QTest::newRow("exactly the margins") << 700.0 << 600.0 << 0.0;
    QTest::newRow("lower than the search row") << 600.0 << 500.0 << -1.0;
    QTest::newRow("exactly the frame") << 100.0 << 0.0 << -1.0;
    QTest::newRow("narrower than the frame") << 99.0 << -1.0 << -1.0;
    QTest::newRow("a fraction of a twip") << 700.5 << 600.5 << 0.5;
}

void TestLookupLayout::listSize()
{
    QFETCH(double, outer);
    QFETCH(double, width);
    QFETCH(double, height);
    QCOMPARE(LookupLayout::listWidth(outer).value_or(-1.0), width);
    QCOMPARE(LookupLayout::listHeight(outer).value_or(-1.0), height);
}

QTEST_APPLESS_MAIN(TestLookupLayout)
#include "tst_lookuplayout.moc"
