// What the tests of the two lookup windows (tst_chat, tst_exam) share: the
// small fixture and a long one, reading what a list shows, typing into the
// box, what assistive technology is told of a list, and the cases that both
// windows pass alike.
#pragma once

#include "Fixtures.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "store/Query.h"

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

class QComboBox;
class TextListView;

// How the data file of a case is made.
enum class DataFileMade { ByTheDataTool, ByHandSorted, ByHandIndexed };
Q_DECLARE_METATYPE(DataFileMade)

// Runs a check of this header and ends the case when it failed.
#define RUN_CHECK(call)                                                                            \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Chat actions and exam questions with a null in each column, Latin
// letters among the Chinese.
FixtureData lookupFixture();

// More rows than several batches of a list: names and questions numbered,
// each answer numbered like its question, each text starting with `mark`.
// The initials "dz" and "wt" and a row's four-digit number find one row.
FixtureData manyRows(int count, const QString &mark);

// Every row the list can show, all taken from the record set first.
QStringList rows(const TextListView *list);

// A column of every row of a query, read straight from the store.
QStringList storeColumn(const QString &folder, const Query &query, const char *name);

// The rows a list shows, top to bottom, as far as they are in its viewport.
QList<int> rowsOnScreen(const TextListView *list);

// A key release with the box emptied: every row.
void emptyBox(QComboBox *combo);

void typeInto(QComboBox *combo, const QString &text);

// A list just filled with `total` rows (more than a batch): every row counts
// at once while only the first rows are read, and the scroll bar is right at
// once: dragged to its end in one move, it shows the last rows, read
// without those between, and it does not grow as they are read.
void checkLongList(TextListView *list, int total);

// Model changes reach assistive technology only while it is active: on a
// desktop whose accessibility bus is switched on (see atspi-session.sh) the
// program joins it shortly after its start. For initTestCase().
void activateAssistiveTechnology();

// Assistive technology hears of a list's changes only while it is active,
// which a platform without accessibility (offscreen) cannot be.
#define SKIP_UNLESS_ACCESSIBILITY_ACTIVE()                                                         \
    if (!QAccessible::isActive())                                                                  \
    QSKIP("assistive technology cannot be active on this platform; the tests chat_accessible and " \
          "exam_accessible run this on an X server")

// What assistive technology is told of a list, checked against the rows the
// store gives (`expected`) and the list on the screen: a list of rows in
// one column, every row counted, the rows on screen shown with their texts,
// the rows beyond them not, the first and the last row.
void checkAccessibleList(TextListView *list, const QStringList &expected, const char *when);

// At load, after a search for `typed` and after the box is emptied, in this
// order in one window, so that what assistive technology learnt before each
// change is put right by it: `expected` gives the rows of a query as the list
// shows them.
void checkListAsAssistiveTechnologySeesIt(TextListView *list, QComboBox *combo, const QString &typed,
                                          const std::function<QStringList(bool searched)> &expected);

// The program on lookupFixture() in a folder of its own, made afresh for
// every case, and the cases that both windows pass alike, each run on the
// window its test program is about.
class LookupTest : public QObject {
protected:
    void setUpProgram();
    void tearDownProgram();

    // The window under test. Shows it and gives its first list.
    virtual TextListView *showWindow() = 0;
    // Its box, once shown.
    virtual QComboBox *box() = 0;
    // Closes it and lets its widgets go.
    virtual void closeWindow() = 0;
    // Every row of its first list, and that list's column.
    virtual Query allRows() const = 0;
    virtual const char *firstColumn() const = 0;
    // Initials that find one row of manyRows(): a short list.
    virtual QString oneRow() const = 0;

    // The data file as the data tool makes it (its tables kept in memory)
    // or made by hand (SQLite answers every statement).
    static void dataFileRows();
    void dataFileNotHeldByListsCase();
    static void replacedDataFileRows();
    void replacedDataFileSeenByNextKeyCase();

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
};

