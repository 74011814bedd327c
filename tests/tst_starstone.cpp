// The star-stone calculator's arithmetic and its text.
#include "tools/StarStone.h"

#include <QTest>

class TestStarStone : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalCost_data();
    void totalCost();
};

void TestStarStone::totalCost_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("level");
    // Each row expects cost × 2^(level − 1); for example 100 × 2^4 = 1600 at level 5, and 3 × 2^−1
    // = 1.5 at level 0.
    QTest::addColumn<QString>("shown"); // empty: no result, the box keeps its text

    QTest::newRow("0 and 0") << "0" << "0" << "0";
    QTest::newRow("level 1 is the cost") << "100" << "1" << "100";
    QTest::newRow("level 5") << "100" << "5" << "1600";
    QTest::newRow("level 0 halves") << "3" << "0" << "1.5";
    // 2^50 is shown in scientific form with 15 significant digits, while 2^49 below is written in
    // full, so the switch to scientific form lies between them.
    QTest::newRow("2^50 in scientific form") << "1" << "51" << "1.12589990684262E+15";
    QTest::newRow("2^49 in full") << "1" << "50" << "562949953421312";
    QTest::newRow("cost 0 at a high level") << "0" << "1000" << "0";
    // Level 1024 gives 2^1023, the largest power of two a double holds; one level more, or a cost
    // of 4, passes the largest double.
    QTest::newRow("largest level with a result") << "1" << "1024" << "8.98846567431158E+307";
    QTest::newRow("result beyond the largest double") << "1" << "1025" << "";
    QTest::newRow("big cost overflows sooner") << "4" << "1024" << "";
    // A zero cost still gives no result once the power itself overflows.
    QTest::newRow("cost 0 beyond the largest power") << "0" << "1025" << "";
    QTest::newRow("huge level") << "5" << "2000000000" << "";
    // 5 × 2^−2001 lies below the smallest double, so it comes out 0.
    QTest::newRow("pasted negative level underflows to 0") << "5" << "-2000" << "0";
    QTest::newRow("lowest level: n - 1 overflows") << "5" << "-2147483648" << "";
    QTest::newRow("empty cost") << "" << "3" << "";
    QTest::newRow("empty level") << "5" << "" << "";
    // 2^31 is past the 32-bit signed range and gives no result, while 2^31 − 1 is accepted.
    QTest::newRow("cost beyond 32 bits") << "2147483648" << "1" << "";
    QTest::newRow("largest cost") << "2147483647" << "1" << "2147483647";
    QTest::newRow("level beyond 32 bits") << "1" << "2147483648" << "";
    QTest::newRow("pasted letters") << "abc" << "2" << "";
}

void TestStarStone::totalCost()
{
    QFETCH(QString, cost);
    QFETCH(QString, level);
    QFETCH(QString, shown);
    const auto text = StarStone::totalCostText(cost, level);
    // value_or turns a missing result into an empty string, so rows that expect no result compare
    // equal.
    QCOMPARE(text.value_or(QString()), shown);
}

QTEST_APPLESS_MAIN(TestStarStone)
#include "tst_starstone.moc"
