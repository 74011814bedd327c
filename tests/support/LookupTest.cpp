/*
 * Holds the helpers and shared cases of the lookup-window tests. The fixture builders give rows to
 * the database writers. The readers turn a TextListView's model, the store or the viewport into
 * plain lists. The checks drive a window's combo box and compare what the list, its scroll bar and
 * its accessible interface report. setUpProgram() writes the small fixture into a fresh
 * environment and builds an App on it, and tearDownProgram() takes both down in reverse order. The
 * shared cases reach the window under test only through the pure virtual members a subclass
 * supplies.
 */
#include "LookupTest.h"

#include "lookup/ListRows.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"
#include "store/sqlite/Connection.h"
#include "store/runner/DataBase.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

FixtureData lookupFixture()
{
    FixtureData data;
    data.chat = {
        {QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
        {QStringLiteral("OK手势"), QStringLiteral("/ok"), QStringLiteral("okss")},
        {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")},
        {QStringLiteral("欢笑"), QStringLiteral("/huanxiao"), QStringLiteral("hx")},
        {QStringLiteral("空代码"), std::nullopt, QStringLiteral("kdm")},
        {std::nullopt, QStringLiteral("/noname"), QStringLiteral("nn")},
        {QStringLiteral("阿弥陀佛"), QStringLiteral("/amtf"), QStringLiteral("amtf")},
    };
    data.exam = {
        {QStringLiteral("长城在哪里？"), QStringLiteral("北京"), QStringLiteral("cczn")},
        {QStringLiteral("黄河流入哪个海？"), QStringLiteral("渤海"), QStringLiteral("hhlrnghh")},
        {QStringLiteral("ABC后面是什么？"), QStringLiteral("D"), QStringLiteral("abchmssm")},
        {QStringLiteral("无答案的题？"), std::nullopt, QStringLiteral("wdadt")},
        {std::nullopt, QStringLiteral("无题的答案"), QStringLiteral("wtdda")},
        {QStringLiteral("汉朝的都城是哪里？"), QStringLiteral("长安"), QStringLiteral("hcddcsnl")},
    };
    return data;
}

FixtureData manyRows(int count, const QString &mark)
{
    FixtureData data;
    for (int i = 0; i < count; ++i) {
        // Zero-padded to four digits, so i = 7 gives "0007" and, for fewer than 10000 rows, the
        // texts of one mark sort in the order they were made.
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // Row 12 gives a chat row with code "/c0012" and initials "dz0012", and an exam row with
        // initials "wt0012".
        data.chat.push_back({mark + QStringLiteral("动作") + number, QStringLiteral("/c") + number,
                             QStringLiteral("dz") + number});
        data.exam.push_back({mark + QStringLiteral("问题") + number + QStringLiteral("？"),
                             mark + QStringLiteral("答") + number, QStringLiteral("wt") + number});
    }
    return data;
}

QStringList rows(const TextListView *list)
{
    // text() is asked for every row up to rowCount(), not only for the rows on screen, so the
    // result covers the whole list.
    TextListModel *model = list->textModel();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->text(row);
    return texts;
}

QStringList storeColumn(const QString &folder, const Query &query, const char *name)
{
    QStringList values;
    QString status;
    // Each call opens its own DataBase on the folder. When RunQuery gives no record set the result
    // is empty, and status is never examined.
    for (auto records = DataBase(folder).RunQuery(query, status); records && !records->isEOF();
         records->MoveNext())
        values << records->Fields(QString::fromLatin1(name))->toDisplayText();
    return values;
}

QList<int> rowsOnScreen(const TextListView *list)
{
    QList<int> shown;
    const QRect viewport = list->viewport()->rect();
    // Samples at x = 2 and jumps to the pixel below each row's visual rect, so every row is taken
    // once however tall it is. The loop stops at the viewport's bottom or at the first point with
    // no row, such as below the last row of a short list.
    for (int y = 0; y < viewport.height();) {
        const QModelIndex index = list->indexAt(QPoint(2, y));
        if (!index.isValid())
            break;
        shown << index.row();
        y = list->visualRect(index).bottom() + 1;
    }
    return shown;
}

void emptyBox(QComboBox *combo)
{
    // One character is put in first, so the Backspace always leaves the box empty and the emptying
    // comes from a real key press and release.
    combo->setFocus();
    combo->setEditText(QStringLiteral("x"));
    QTest::keyClick(combo, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), QString());
}

void typeInto(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    // Selecting everything first makes the typed text replace what the box held instead of being
    // appended to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
}

void checkLongList(TextListView *list, int total)
{
    // Handling pending events after exposure lets the list be laid out and painted before its
    // model is examined.
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QCoreApplication::processEvents();

    // Every row counts at once, while only the first rows are read.
    TextListModel *model = list->textModel();
    QCOMPARE(model->rowCount(), total);
    const QList<int> first = rowsOnScreen(list);
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.front(), 0);
    QVERIFY(model->rows()->taken() > first.back());
    QVERIFY(model->rows()->taken() < total);
    QVERIFY(model->isReading());

    // The scroll bar is right at once: dragged to its end in one move, it
    // shows the last rows, and it does not grow as they are read.
    QScrollBar *bar = list->verticalScrollBar();
    const int maximum = bar->maximum();
    QVERIFY(maximum > 0);
    // Holding the slider down around the move makes it a drag that jumps straight to the maximum.
    bar->setSliderDown(true);
    bar->setSliderPosition(maximum);
    bar->setSliderDown(false);
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), maximum);
    const QList<int> last = rowsOnScreen(list);
    QVERIFY(!last.isEmpty());
    QCOMPARE(last.back(), total - 1);
    // The rows in memory: the last ones are read without those between.
    QVERIFY(model->rows()->taken() < total - ListRows::kBatch);
    QVERIFY(model->isReading());
}

void activateAssistiveTechnology()
{
    // On the offscreen platform nothing is waited for. Elsewhere the wait lasts up to ten seconds,
    // and a timeout only warns, so the tests that need accessibility skip rather than fail here.
    QAccessible::setActive(true);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")
        && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        qWarning("assistive technology did not become active on %s",
                 qPrintable(QGuiApplication::platformName()));
}

void checkAccessibleList(TextListView *list, const QStringList &expected, const char *when)
{
    // Every failure message names the stage passed in `when` and the list's accessible name.
    const QByteArray where = QByteArray(when) + ", " + list->accessibleName().toUtf8();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
    QVERIFY2(accessible, where);
    QCOMPARE(accessible->role(), QAccessible::List);
    QAccessibleTableInterface *table = accessible->tableInterface();
    QVERIFY2(table, where);
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->rowCount(), int(expected.size()));
    QCOMPARE(accessible->childCount(), int(expected.size()));
    // Asked for a cell past the last row, Qt says so as it answers none.
    const QRegularExpression noSuchCell(QStringLiteral("^QAccessibleTable::cellAt: invalid index: "));
    // An empty list is checked only for having no cell at (0, 0). Qt's warning for that query is
    // declared beforehand so that it does not fail the test.
    if (expected.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, noSuchCell);
        QVERIFY2(!table->cellAt(0, 0), where);
        return;
    }

    // The viewport's rectangle is taken in screen coordinates, the coordinates in which accessible
    // cells give their rects.
    const QRect onScreen(list->viewport()->mapToGlobal(QPoint()), list->viewport()->size());
    const QList<int> shown = rowsOnScreen(list);
    QVERIFY2(!shown.isEmpty(), where);
    // Each row on screen must agree with the expected text, with the model's text and with the
    // child reached by index. It must also be visible and overlap the viewport.
    for (const int row : shown) {
        QAccessibleInterface *cell = table->cellAt(row, 0);
        QVERIFY2(cell, where);
        const QByteArray at = where + ", row " + QByteArray::number(row);
        QVERIFY2(cell->text(QAccessible::Name) == expected[row], at);
        QVERIFY2(cell->text(QAccessible::Name) == list->textModel()->text(row), at);
        QVERIFY2(!cell->state().invisible, at);
        QVERIFY2(onScreen.intersects(cell->rect()), at);
        QAccessibleInterface *child = accessible->child(row);
        QVERIFY2(child && child->text(QAccessible::Name) == expected[row], at);
    }
    // Only the row just below the viewport, when there is one, is checked for being reported
    // invisible.
    if (shown.back() + 1 < expected.size())
        QVERIFY2(table->cellAt(shown.back() + 1, 0)->state().invisible, where);
    // The first and last cells are asked for even when they are off screen, so the interface must
    // answer for rows never shown.
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), expected.first());
    QCOMPARE(table->cellAt(int(expected.size()) - 1, 0)->text(QAccessible::Name), expected.last());
    QTest::ignoreMessage(QtWarningMsg, noSuchCell);
    QVERIFY2(!table->cellAt(int(expected.size()), 0), where);
}

void checkListAsAssistiveTechnologySeesIt(TextListView *list, QComboBox *combo, const QString &typed,
                                          const std::function<QStringList(bool searched)> &expected)
{
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // RUN_CHECK ends the case at the first failing stage, so no later stage runs on a window left
    // in an unknown state. The last check needs no guard since nothing follows it.
    RUN_CHECK(checkAccessibleList(list, expected(false), "at load"));
    typeInto(combo, typed);
    QCoreApplication::processEvents();
    const QStringList searched = expected(true);
    // A non-empty search result makes the middle stage compare real row texts rather than only an
    // empty table.
    QVERIFY(!searched.isEmpty());
    RUN_CHECK(checkAccessibleList(list, searched, "after a search"));
    RUN_CHECK(emptyBox(combo));
    QCoreApplication::processEvents();
    checkAccessibleList(list, expected(false), "after emptying the box");
}

void LookupTest::setUpProgram()
{
    // The App is built on *env, so the environment and its fixture file must exist first.
    env = std::make_unique<TestEnvironment>();
    QVERIFY(writeFixtureDatabase(env->folder, lookupFixture()));
    app = std::make_unique<App>(*env);
}

void LookupTest::tearDownProgram()
{
    // Resets in the reverse of setUpProgram's order, so the App never outlives the environment it
    // was built on.
    app.reset();
    env.reset();
}

void LookupTest::dataFileRows()
{
    QTest::addColumn<DataFileMade>("made");
    QTest::newRow("as the data tool makes it") << DataFileMade::ByTheDataTool;
    QTest::newRow("by hand, sorted by SQLite") << DataFileMade::ByHandSorted;
    QTest::newRow("by hand, in an index's order") << DataFileMade::ByHandIndexed;
}

void LookupTest::dataFileNotHeldByListsCase()
{
    // A list too long to be read at once, shown while not all its rows are
    // taken: whether its rows come from the tables kept in memory or from
    // SQLite (a file made by hand), it holds no connection, nor the file
    // open, and the file can be renamed over while it is shown (Windows
    // refuses that for a file still open).
    QFETCH(DataFileMade, made);
    // Twice a batch, so after the list is shown it still has rows not taken, as the check on
    // taken() below needs.
    const int total = 2 * ListRows::kBatch;
    const FixtureData old = manyRows(total, QStringLiteral("旧"));
    if (made == DataFileMade::ByTheDataTool)
        QVERIFY(replaceFixtureDatabase(env->folder, old));
    else
        QVERIFY(writeHandMadeDatabase(env->folder, old,
                                      made == DataFileMade::ByHandSorted
                                          ? HandMadeTables::Plain
                                          : HandMadeTables::Indexed));
    TextListView *list = showWindow();
    QComboBox *combo = box();
    const QString file = env->programFile(QStringLiteral("info.mvd"));
    // No connection is open before the box is emptied, and none stays open while the list still
    // has rows to read.
    QCOMPARE(Connection::openCount(), 0);
    emptyBox(combo);
    QCOMPARE(list->textModel()->rowCount(), total);
    QVERIFY(list->textModel()->rows()->taken() < total);
    QCOMPARE(Connection::openCount(), 0);
    const std::optional<bool> held = fileHeldOpen(file);
    if (held)
        QVERIFY(!*held);
    else
        qInfo("this system tells no way whether a file is open (no /proc/self/fd): only the "
              "connections and the rename are checked");

    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(5, QStringLiteral("新"))));
    // The list reads on to its end from the rows of the old file.
    const QStringList shown = rows(list);
    QCOMPARE(shown.size(), total);
    QVERIFY(shown.front().startsWith(QStringLiteral("旧")));
    QVERIFY(shown.back().startsWith(QStringLiteral("旧")));
}

void LookupTest::replacedDataFileRows()
{
    // With 3 rows the list finishes reading at once. With 2 * kBatch it is still reading when the
    // file is replaced.
    QTest::addColumn<int>("before"); // rows before
    QTest::newRow("short list") << 3;
    QTest::newRow("long list still reading") << 2 * ListRows::kBatch;
}

void LookupTest::replacedDataFileSeenByNextKeyCase()
{
    QFETCH(int, before);
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(before, QStringLiteral("旧"))));
    TextListView *list = showWindow();
    emptyBox(box());
    QVERIFY(list->textModel()->text(0).startsWith(QStringLiteral("旧")));
    // Only a list longer than one batch is still reading right after it is filled. With before = 3
    // it is not.
    QCOMPARE(list->textModel()->isReading(), before > ListRows::kBatch);

    // Between two key releases a new data file is renamed over the old one,
    // on every system: the list holds nothing of the old one open.
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(5, QStringLiteral("新"))));
    // The long list still reads on from the rows of the old file.
    if (before > ListRows::kBatch)
        QVERIFY(list->textModel()->text(before - 1).startsWith(QStringLiteral("旧")));
    // The next emptying of the box is a new key release, which must read the new file: five rows,
    // each with the new mark.
    emptyBox(box());
    const QStringList now = rows(list);
    QCOMPARE(now.size(), 5);
    for (const QString &text : now)
        QVERIFY2(text.startsWith(QStringLiteral("新")), qPrintable(text));
}
