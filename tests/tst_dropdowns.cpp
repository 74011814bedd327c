// The three drop-downs whose choice runs a handler (the main window's map
// list, the chat window's and the exam window's box): every move of the
// selection by the arrow keys runs the box's handler once, with the list
// open as with it closed; a pointer hovering over the open list runs
// nothing; Enter or a click on the entry the keys reached does not run it
// a second time; Esc keeps the entry reached.
#include "Fixtures.h"
#include "LookupTest.h"
#include "OffscreenWarnings.h"
#include "TestEnvironment.h"
#include "app/FrmMain.h"
#include "core/App.h"
#include "core/ComboBoxClick.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"
#include "maptools/FrmMap.h"
#include "maptools/PictureBox.h"
#include "store/Statements.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

enum class Box { MapList, Chat, Exam };

QByteArray sampleMap(const QString &name)
{
    QFile file(QStringLiteral(MARSHVEIL_SAMPLE_MAPS "/") + name + QStringLiteral(".gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The three maps of the fixture and the scale each gives: a row of its own,
// or none (25).
const QHash<QString, QString> kMapScales = {{QStringLiteral("沼泽镇"), QStringLiteral("10")},
                                            {QStringLiteral("落霞渡"), QStringLiteral("25")},
                                            {QStringLiteral("苍澜泽"), QStringLiteral("30")}};

// The chat codes of lookupFixture() by name.
const QHash<QString, QString> kChatCodes = {{QStringLiteral("阿弥陀佛"), QStringLiteral("/amtf")},
                                            {QStringLiteral("欢笑"), QStringLiteral("/huanxiao")},
                                            {QStringLiteral("挥手"), QStringLiteral("/huishou")},
                                            {QStringLiteral("鞠躬"), QStringLiteral("/jugong")}};

const std::pair<const char *, Box> kBoxes[] = {{"map list", Box::MapList},
                                               {"chat", Box::Chat},
                                               {"exam", Box::Exam}};

// Written in place of the scale before a step, to see whether the map
// list's handler ran in it.
const QString kUntouched = QStringLiteral("untouched");

} // namespace

Q_DECLARE_METATYPE(Box)

class TestDropDowns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        FixtureData data = lookupFixture();
        data.mapEmendation = {{QStringLiteral("沼泽镇"), QStringLiteral("10")},
                              {QStringLiteral("苍澜泽"), QStringLiteral("30")}};
        QVERIFY(writeFixtureDatabase(env->folder, data));
        for (const QString &name : kMapScales.keys())
            env->writeFile(QStringLiteral("map/") + name + QStringLiteral(".gif"), sampleMap(name));
        app = std::make_unique<App>(*env);
    }
    void cleanup()
    {
        if (combo && combo->view()->isVisible())
            combo->hidePopup();
        combo = nullptr;
        resets.reset();
        app.reset();
        env.reset();
    }

    void eachMoveRunsOnce_data();
    void eachMoveRunsOnce();
    void reachedEntryChosenAgainRunsNothing_data();
    void reachedEntryChosenAgainRunsNothing();
    void anotherEntryChosenRunsIt_data();
    void anotherEntryChosenRunsIt();
    void escapeKeepsTheEntryReached_data();
    void escapeKeepsTheEntryReached();
    void hoverRunsNothing_data();
    void hoverRunsNothing();

private:
    // Shows the box's window and gives the box; the counts start there.
    void open(Box box);
    // Marks the state the box's handler changes, so that runs() tells how
    // often it ran since.
    void mark();
    // How often the box's handler ran since mark(): the chat box clears the
    // clipboard once a run, the exam box refills its lists once a run; the
    // map list's run shows as the scale it sets in place of the mark, and
    // its runs are counted as the Clicks that run it.
    int runs() const;
    // That the handler's last run was for the box's entry `row`: its code
    // copied, its question listed alone, its map shown at its scale.
    void checkRanFor(int row);
    // Opens the box's drop-down list.
    void showList();
    // Moves the box's selection down by one with the list closed or open.
    void pressDown(bool listOpen);
    // A row for each box.
    static void rowsForTable();

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
    Box current = Box::MapList;
    QComboBox *combo = nullptr;
    std::unique_ptr<QSignalSpy> resets;
    std::unique_ptr<QSignalSpy> mapClicks;
    int clears = 0;
};

void TestDropDowns::open(Box box)
{
    current = box;
    switch (box) {
    case Box::MapList:
        combo = app->frmMain.show().CmoMapList;
        mapClicks = std::make_unique<QSignalSpy>(ComboBoxClick::of(combo), &ComboBoxClick::clicked);
        break;
    case Box::Chat:
        combo = app->frmChat.show().CmoChatInfo;
        break;
    case Box::Exam: {
        FrmExam &exam = app->frmExam.show();
        combo = exam.CmoExamInfo;
        resets = std::make_unique<QSignalSpy>(exam.LstExamInfo[0]->textModel(),
                                              &QAbstractItemModel::modelReset);
        break;
    }
    }
    QVERIFY(QTest::qWaitForWindowExposed(combo->window()));
    combo->setFocus();
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->count() >= 3);
}

void TestDropDowns::mark()
{
    app->settings.CurrentEmendation = kUntouched;
    clears = env->clipboardClears;
    if (resets)
        resets->clear();
    if (mapClicks)
        mapClicks->clear();
}

int TestDropDowns::runs() const
{
    switch (current) {
    case Box::MapList:
        // The handler leaves its mark on the scale; how many times it ran,
        // the box's Click that runs it tells.
        return app->settings.CurrentEmendation == kUntouched ? 0 : int(mapClicks->count());
    case Box::Chat:
        return env->clipboardClears - clears;
    case Box::Exam:
        return int(resets->count());
    }
    return -1;
}

void TestDropDowns::checkRanFor(int row)
{
    const QString entry = combo->itemText(row);
    switch (current) {
    case Box::MapList:
        QCOMPARE(app->settings.CurrentEmendation, kMapScales.value(entry));
        QCOMPARE(app->frmMap.touch().PicMap->picture().size(),
                 QImage::fromData(sampleMap(entry)).size());
        break;
    case Box::Chat:
        QCOMPARE(env->clipboard.value_or(QString()), kChatCodes.value(entry));
        break;
    case Box::Exam:
        QCOMPARE(rows(app->frmExam.get()->LstExamInfo[0]),
                 entry.isEmpty() ? QStringList() : QStringList{entry});
        break;
    }
}

void TestDropDowns::showList()
{
    // A popup comes to the front and takes the keyboard.
    expectUnsupportedOffscreen("raise()");
    expectUnsupportedOffscreen("grabbing the keyboard");
    combo->showPopup();
    QVERIFY(combo->view()->isVisible());
}

void TestDropDowns::pressDown(bool listOpen)
{
    QTest::keyPress(listOpen ? static_cast<QWidget *>(combo->view()) : combo, Qt::Key_Down);
}

void TestDropDowns::rowsForTable()
{
    QTest::addColumn<Box>("box");
    for (const auto &[name, box] : kBoxes)
        QTest::newRow(name) << box;
}

void TestDropDowns::eachMoveRunsOnce_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<bool>("listOpen");
    for (const auto &[name, box] : kBoxes) {
        QTest::addRow("%s, list closed", name) << box << false;
        QTest::addRow("%s, list open", name) << box << true;
    }
}

void TestDropDowns::eachMoveRunsOnce()
{
    QFETCH(Box, box);
    QFETCH(bool, listOpen);
    open(box);
    if (listOpen)
        showList();
    for (int row = 0; row < 3; ++row) {
        mark();
        pressDown(listOpen);
        // The box holds the entry, its text the entry's, and the handler
        // ran once for it.
        QCOMPARE(combo->currentIndex(), row);
        QCOMPARE(combo->currentText(), combo->itemText(row));
        QCOMPARE(runs(), 1);
        checkRanFor(row);
        QCOMPARE(combo->view()->isVisible(), listOpen);

        // The key's release runs the box's key-up handler, whether the list
        // is open or not: the lookup boxes search with the whole entry as
        // the initials (which as a rule lists nothing). The choice is not
        // run again.
        const QString entry = combo->itemText(row);
        mark();
        QTest::keyRelease(listOpen ? static_cast<QWidget *>(combo->view()) : combo, Qt::Key_Down);
        switch (box) {
        case Box::MapList:
            QCOMPARE(runs(), 0);
            break;
        case Box::Chat:
            QCOMPARE(runs(), 0);
            QCOMPARE(rows(app->frmChat.get()->LstChatInfo),
                     storeColumn(env->folder, Statements::chatByInitials(entry), "chatinfo"));
            break;
        case Box::Exam:
            // The one refill is the key-up handler's.
            QCOMPARE(resets->count(), 1);
            QCOMPARE(rows(app->frmExam.get()->LstExamInfo[0]),
                     storeColumn(env->folder, Statements::examByInitials(entry), "ExamQuestion"));
            break;
        }
        QCOMPARE(combo->currentText(), combo->itemText(row));
    }
}

void TestDropDowns::reachedEntryChosenAgainRunsNothing_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<bool>("byMouse");
    for (const auto &[name, box] : kBoxes) {
        QTest::addRow("%s, Enter", name) << box << false;
        QTest::addRow("%s, click", name) << box << true;
    }
}

// The keys reached an entry in the open list and ran its handler; taking
// that entry with Enter or a click closes the list and runs nothing more.
void TestDropDowns::reachedEntryChosenAgainRunsNothing()
{
    QFETCH(Box, box);
    QFETCH(bool, byMouse);
    open(box);
    showList();
    pressDown(true);
    pressDown(true);
    QCOMPARE(combo->currentIndex(), 1);
    QAbstractItemView *view = combo->view();
    QCOMPARE(view->currentIndex().row(), 1);

    mark();
    if (byMouse) {
        const QPoint at = view->visualRect(view->currentIndex()).center();
        // A pointer that arrives in the list and stays on the entry.
        QTest::mouseMove(view->viewport(), at + QPoint(0, 1));
        QTest::mouseMove(view->viewport(), at);
        QCOMPARE(view->currentIndex().row(), 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    } else {
        // The press alone: its release is a key release in the closed box,
        // which the box's key-up handler takes.
        QTest::keyPress(view, Qt::Key_Return);
    }
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(runs(), 0);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), combo->itemText(1));

    // The next move in the closed box runs it again, once.
    mark();
    pressDown(false);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(runs(), 1);
    checkRanFor(2);
}

void TestDropDowns::anotherEntryChosenRunsIt_data()
{
    rowsForTable();
}

// After the keys reached one entry, a click on another chooses that one:
// its handler runs, once.
void TestDropDowns::anotherEntryChosenRunsIt()
{
    QFETCH(Box, box);
    open(box);
    showList();
    pressDown(true);
    QAbstractItemView *view = combo->view();
    const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mouseMove(view->viewport(), at + QPoint(0, 1));
    QTest::mouseMove(view->viewport(), at);
    mark();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(runs(), 1);
    checkRanFor(2);
}

void TestDropDowns::escapeKeepsTheEntryReached_data()
{
    rowsForTable();
}

// Esc closes the list; the entry the keys reached stays chosen, since its
// handler already ran.
void TestDropDowns::escapeKeepsTheEntryReached()
{
    QFETCH(Box, box);
    open(box);
    showList();
    pressDown(true);
    pressDown(true);
    checkRanFor(1);
    mark();
    QTest::keyPress(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(runs(), 0);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), combo->itemText(1));

    // Opened again, the list takes Enter on the box's entry as a choice, as
    // it always did: the keys reached nothing in this opening.
    showList();
    QCOMPARE(combo->view()->currentIndex().row(), 1);
    mark();
    QTest::keyPress(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(runs(), 1);
    checkRanFor(1);
}

void TestDropDowns::hoverRunsNothing_data()
{
    rowsForTable();
}

// The pointer moves the open list's highlight; that chooses nothing.
void TestDropDowns::hoverRunsNothing()
{
    QFETCH(Box, box);
    open(box);
    showList();
    QAbstractItemView *view = combo->view();
    mark();
    for (const int row : {0, 2, 1}) {
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseMove(view->viewport(), at);
        QCOMPARE(view->currentIndex().row(), row);
    }
    QCOMPARE(runs(), 0);
    QCOMPARE(combo->currentIndex(), -1);
    // A key then moves on from the row the pointer left highlighted.
    pressDown(true);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(runs(), 1);
    checkRanFor(2);
}

QTEST_MAIN(TestDropDowns)
#include "tst_dropdowns.moc"
