// Where the lookup windows open and how their lists follow the window's
// size, without a window.
#include "Fixtures.h"
#include "lookup/ListRows.h"
#include "lookup/LookupLayout.h"
#include "store/runner/DataBase.h"
#include "store/Statements.h"

#include <QTemporaryDir>

#include <QTest>

class TestLookupLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingTop_data();
    void openingTop();
    void listSize_data();
    void listSize();
    void copyNotePosition_data();
    void copyNotePosition();
    void rowsReadAsShown_data();
    void rowsReadAsShown();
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

void TestLookupLayout::copyNotePosition_data()
{
    // A list of 100 x 80 pixels at (10, 30) of a 200 x 150 window; rows 16
    // pixels high; a note of 60 x 20.
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QSize>("note");
    QTest::addColumn<QPoint>("at");
    const QRect list(10, 30, 100, 80);
    const QSize note(60, 20);
    // x: the row's right end (109) less the gap and the note; y: the row's
    // middle less half the note.
    QTest::newRow("a middle row: at its right end, centred on it")
        << QRect(10, 62, 100, 16) << list << note << QPoint(47, 59);
    QTest::newRow("the first row: inside the list, not over its top border")
        << QRect(10, 30, 100, 16) << list << note << QPoint(47, 30);
    QTest::newRow("the last row: inside the list's bottom")
        << QRect(10, 94, 100, 16) << list << note << QPoint(47, 90);
    QTest::newRow("a row scrolled half out of view")
        << QRect(10, 102, 100, 16) << list << note << QPoint(47, 90);
    QTest::newRow("no row (the search box): the list's middle")
        << QRect() << list << note << QPoint(47, 59);
    QTest::newRow("a note wider than the list: inside the window")
        << QRect(10, 62, 100, 16) << list << QSize(150, 20) << QPoint(0, 59);
    QTest::newRow("a note wider than the window: at its left")
        << QRect(10, 62, 100, 16) << list << QSize(250, 20) << QPoint(0, 59);
    QTest::newRow("a narrow list at the window's right edge")
        << QRect(150, 62, 40, 16) << QRect(150, 30, 40, 80) << note << QPoint(127, 59);
}

void TestLookupLayout::copyNotePosition()
{
    QFETCH(QRect, row);
    QFETCH(QRect, list);
    QFETCH(QSize, note);
    QFETCH(QPoint, at);
    QCOMPARE(LookupLayout::copyNotePosition(row, list, note, QRect(0, 0, 200, 150)), at);
}

void TestLookupLayout::rowsReadAsShown_data()
{
    QTest::addColumn<bool>("kept");     // the table in memory, or SQLite's rows
    QTest::addColumn<qint64>("budget"); // for SQLite's rows, bytes they may take in memory
    QTest::addColumn<bool>("movable");  // rows far ahead read with their batch alone
    QTest::newRow("kept table") << true << qint64(0) << true;
    QTest::newRow("SQLite's rows, read into memory") << false << (qint64(1) << 30) << true;
    QTest::newRow("SQLite's rows over the budget, read on from the file")
        << false << qint64(0) << false;
}

void TestLookupLayout::rowsReadAsShown()
{
    // A list's rows asked for out of order (the last ones first, as when
    // the scroll bar's thumb is dragged to the end, then back up): each row
    // reads as the store gives it. Rows in memory far ahead are read with
    // their batch alone.
    QFETCH(bool, kept);
    QFETCH(qint64, budget);
    QFETCH(bool, movable);
    QTemporaryDir dir;
    FixtureData data;
    const int total = 5 * ListRows::kBatch + 7;
    data.chat.push_back({std::nullopt, QStringLiteral("/none"), QStringLiteral("x")});
    for (int i = 0; i < total; ++i) {
        const QString number = QStringLiteral("%1").arg(total - i, 5, 10, QLatin1Char('0'));
        data.chat.push_back({QStringLiteral("动作") + number, QStringLiteral("/") + number,
                             QStringLiteral("dz") + number});
    }
    QVERIFY(writeFixtureDatabase(dir.path(), data));
    DataBase db(dir.path());
    if (!kept)
        db = db.direct();
    const QStringList columns = {QStringLiteral("chatinfo"), QStringLiteral("chatcode")};
    std::vector<TextColumn> expected;
    RecordsetTexts(db.direct().RunQuery(Statements::allChat()), columns,
                   RecordsetTexts::Nulls::FirstColumnSkips)
        .readAll(expected);
    QCOMPARE(expected.front().size(), total);

    ListRows rows(2);
    RecordsetPtr records = db.RunQuery(Statements::allChat());
    QVERIFY(records);
    if (!kept)
        records->setKeepBudget(budget);
    rows.setReader(
        RecordsetTexts(std::move(records), columns, RecordsetTexts::Nulls::FirstColumnSkips));
    QCOMPARE(rows.count(), total);
    const int taken = rows.taken();
    QVERIFY(taken < total);
    QList<int> order = {total - 1, total - 2, 3 * ListRows::kBatch + 1};
    for (int row = total - 1; row >= 0; row -= 97)
        order << row;
    for (int row = 0; row < total; ++row)
        order << row;
    for (int i = 0; i < order.size(); ++i) {
        const int row = order[i];
        for (int c = 0; c < 2; ++c)
            QCOMPARE(rows.text(row, c), expected[std::size_t(c)].at(row));
        if (i == 2) {
            // Only the first rows and the batches asked for have been read
            // in order; rows read from the file only move on.
            if (movable)
                QCOMPARE(rows.taken(), taken);
            else
                QCOMPARE(rows.taken(), total);
        }
    }
    QCOMPARE(rows.taken(), total);
    QVERIFY(!rows.isReading());
}

QTEST_APPLESS_MAIN(TestLookupLayout)
#include "tst_lookuplayout.moc"
