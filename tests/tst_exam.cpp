// The exam answer window: placement, the two lists that always stand on the
// same record, the box, the answer label, and long lists as the player and
// assistive technology see them.
#include "LookupTest.h"
#include "lookup/FrmExam.h"
#include "lookup/ListRows.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"

#include "store/Statements.h"
#include "lookup/TextColumn.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// A way to select a row of a list.
using SelectRow = std::function<bool(TextListView *view, int row)>;

// Selects the row through the list's accessibility table interface and returns whatever selectRow
// reports; the interface is used without a check, so the cases that pass it first skip unless
// accessibility is active.
bool selectAccessibly(TextListView *view, int row)
{
    return QAccessible::queryAccessibleInterface(view)->tableInterface()->selectRow(row);
}

// Clicks the centre of the row's rectangle in the viewport, as a player would, and always returns
// true so that it fits SelectRow; the row must lie inside the visible viewport for the click to
// land on it.
bool clickRow(TextListView *view, int row)
{
    const QRect rect = view->visualRect(view->textModel()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

} // namespace

// Lets a SelectRow be a test data column, so that QFETCH can hand either way of selecting to the
// same case.
Q_DECLARE_METATYPE(SelectRow)

class TestExam : public LookupTest {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first case's init(), so that the cases checking what assistive
    // technology sees can run rather than skip.
    void initTestCase() { activateAssistiveTechnology(); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        setUpProgram();
    }
    void cleanup() { tearDownProgram(); }

    void examLoads();
    void examPlacementAndResize();
    void examInitials_data();
    void examInitials();
    void refillKeepsTextAndCaret();
    void examChosenQuestion();
    void examRowSelectionAligns_data();
    void examRowSelectionAligns();
    void examShowAllKeepsAnswer();
    void examCloseClearsFlag();

    void longListsKnowTheirLength_data();
    void longListsKnowTheirLength();
    void listsAsAssistiveTechnologySeesThem_data();
    void listsAsAssistiveTechnologySeesThem();
    void examSelectionAsAssistiveTechnologySeesIt_data();
    void examSelectionAsAssistiveTechnologySeesIt();
    // These two cases and their rows are shared through LookupTest; the overrides below tell them
    // which window, box, query and column belong to the exam window.
    void dataFileNotHeldByLists_data() { dataFileRows(); }
    void dataFileNotHeldByLists() { dataFileNotHeldByListsCase(); }
    void replacedDataFileSeenByNextKey_data() { replacedDataFileRows(); }
    void replacedDataFileSeenByNextKey() { replacedDataFileSeenByNextKeyCase(); }

private:
    // The question list, the first of the two, stands for the window in the shared cases.
    TextListView *showWindow() override { return app->frmExam.show().LstExamInfo[0]; }
    QComboBox *box() override { return app->frmExam.get()->CmoExamInfo; }
    void closeWindow() override
    {
        app->frmExam.unload();
        // Unloading can leave objects queued for deletion; sending the DeferredDelete events now
        // destroys them before the case goes on, instead of at some later pass of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Query allRows() const override { return Statements::allExam(); }
    const char *firstColumn() const override { return "ExamQuestion"; }
    QString oneRow() const override { return QStringLiteral("wt0001"); }
};

void TestExam::examLoads()
{
    FrmExam &exam = app->frmExam.show();
    QCOMPARE(exam.windowTitle(), QStringLiteral("科举考试答题器"));
    // Both lists hold a row for every record, nulls shown empty, in order.
    const QStringList questions = rows(exam.LstExamInfo[0]);
    const QStringList answers = rows(exam.LstExamInfo[1]);
    QCOMPARE(questions.size(), 6);
    QCOMPARE(answers.size(), 6);
    QCOMPARE(questions.first(), QString());
    QCOMPARE(answers.first(), QStringLiteral("无题的答案"));
    QCOMPARE(questions[1], QStringLiteral("汉朝的都城是哪里？"));
    QCOMPARE(answers[1], QStringLiteral("长安"));
    QCOMPARE(questions.last(), QStringLiteral("ABC后面是什么？"));
    QCOMPARE(answers.last(), QStringLiteral("D"));
    // The index is found among the questions and then used among the answers, which holds only
    // because both lists keep the same record in each row.
    const int noAnswer = int(questions.indexOf(QStringLiteral("无答案的题？")));
    QCOMPARE(answers[noAnswer], QString());
    QCOMPARE(exam.CmoExamInfo->currentText(), QStringLiteral("直接输入拼音首个字母可快速检索"));
    QCOMPARE(exam.LblAnswer->text(), QString());
    QCOMPARE(exam.LblAnswer->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // On show, the focus rests on the show-all button, not in the box, whose hint text is still
    // showing.
    QCOMPARE(exam.focusWidget(), static_cast<QWidget *>(exam.CmdExamInfoAll));
}

void TestExam::examPlacementAndResize()
{
    FrmExam &exam = app->frmExam.touch();
    QCOMPARE(exam.Left(), 0.0);
    QCOMPARE(exam.Top(), 8255.0);
    QCOMPARE(exam.Width(), 15360.0);
    // Form_Resize lays the lists out from the form's height, so the height must be set first; at
    // 15 twips a pixel, 2865 twips is 191 pixels.
    exam.setHeight(2865);
    exam.Form_Resize();
    QCOMPARE(exam.LstExamInfo[0]->width(), 800); // 12005 twips, rounded
    QCOMPARE(exam.LstExamInfo[0]->height(), 144);
    QCOMPARE(exam.LstExamInfo[1]->height(), 144);
    QCOMPARE(exam.LstExamInfo[1]->width(), 217); // keeps its 3255 twips
    QCOMPARE(exam.LstExamInfo[0]->x(), 216);
}

void TestExam::examInitials_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("answers");

    // The lower-case and upper-case rows expect the same two answers, so the search ignores the
    // case of the typed initials.
    QTest::newRow("lower case") << "h" << QStringList{QStringLiteral("长安"), QStringLiteral("渤海")};
    QTest::newRow("upper case") << "H" << QStringList{QStringLiteral("长安"), QStringLiteral("渤海")};
    QTest::newRow("apostrophe empties both") << "'" << QStringList();
    QTest::newRow("nothing matches") << "q" << QStringList();
}

void TestExam::examInitials()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, answers);
    FrmExam &exam = app->frmExam.show();
    typeInto(exam.CmoExamInfo, typed);
    QCOMPARE(rows(exam.LstExamInfo[1]), answers);
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), answers.size());
    // Each row types a single character, so one Backspace empties the box and both lists go back
    // to all six records.
    QTest::keyClick(exam.CmoExamInfo, Qt::Key_Backspace);
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), 6);
}

void TestExam::refillKeepsTextAndCaret()
{
    // A box built alone, outside any window, so that setItems can be checked by itself.
    LookupComboBox box(QStringLiteral("hint"));
    // The hint, which the program puts there, shows from its start.
    QCOMPARE(box.lineEdit()->cursorPosition(), 0);
    box.lineEdit()->setText(QStringLiteral("abcd"));
    box.lineEdit()->setCursorPosition(2);
    TextColumn items;
    items.append(QStringLiteral("one"));
    items.append(QStringLiteral("two"));
    // Replacing the entries must not touch the edited text or the caret: "abcd" stays, with the
    // caret still after its second character.
    box.setItems(items);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.currentText(), QStringLiteral("abcd"));
    QCOMPARE(box.lineEdit()->cursorPosition(), 2);
}

void TestExam::examChosenQuestion()
{
    FrmExam &exam = app->frmExam.show();
    // Selecting row 2 first puts an answer in the label, so the check below can tell whether
    // choosing in the box changed it.
    exam.LstExamInfo[0]->setCurrentRow(2);
    const QString answer = exam.LblAnswer->text();
    const int index = exam.CmoExamInfo->findText(QStringLiteral("汉朝的都城是哪里？"));
    QVERIFY(index >= 0);
    exam.CmoExamInfo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only on a user's choice, so the test
    // emits it itself to run the box's handler.
    emit exam.CmoExamInfo->activated(index);
    // The chosen question shows from its start.
    QCOMPARE(exam.CmoExamInfo->lineEdit()->cursorPosition(), 0);
    QCOMPARE(rows(exam.LstExamInfo[0]), QStringList{QStringLiteral("汉朝的都城是哪里？")});
    QCOMPARE(rows(exam.LstExamInfo[1]), QStringList{QStringLiteral("长安")});
    // The label keeps the answer shown before until the row is selected.
    QCOMPARE(exam.LblAnswer->text(), answer);
    // A question typed in Latin capitals is found lower-cased.
    const int abc = exam.CmoExamInfo->findText(QStringLiteral("ABC后面是什么？"));
    exam.CmoExamInfo->setCurrentIndex(abc);
    emit exam.CmoExamInfo->activated(abc);
    QCOMPARE(rows(exam.LstExamInfo[1]), QStringList{QStringLiteral("D")});
}

void TestExam::examRowSelectionAligns_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    // The rows cover a click in either list, including row 0, whose question is empty.
    QTest::newRow("question row 4") << 0 << 4;
    QTest::newRow("answer row 2") << 1 << 2;
    QTest::newRow("answer row 0") << 1 << 0;
}

void TestExam::examRowSelectionAligns()
{
    QFETCH(int, list);
    QFETCH(int, row);
    FrmExam &exam = app->frmExam.show();
    TextListView *view = exam.LstExamInfo[std::size_t(list)];
    const QRect rect = view->visualRect(view->textModel()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // A click in either list must move both lists to the same row.
    QCOMPARE(exam.LstExamInfo[0]->currentRow(), row);
    QCOMPARE(exam.LstExamInfo[1]->currentRow(), row);
    const QString answer = exam.LstExamInfo[1]->textModel()->text(row);
    QCOMPARE(exam.LblAnswer->text(), answer);
    // Assistive technology reads the answer itself, not a fixed name.
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(exam.LblAnswer);
    QVERIFY(shown);
    QCOMPARE(shown->text(QAccessible::Name), answer);
    QCOMPARE(shown->text(QAccessible::Description), QStringLiteral("答案"));
    // Each list's tip shows its own row in full.
    QCOMPARE(exam.LstExamInfo[1]->toolTip(), answer);
    QCOMPARE(exam.LstExamInfo[0]->toolTip(), exam.LstExamInfo[0]->textModel()->text(row));
}

void TestExam::examShowAllKeepsAnswer()
{
    FrmExam &exam = app->frmExam.show();
    exam.LstExamInfo[0]->setCurrentRow(2);
    const QString answer = exam.LblAnswer->text();
    QVERIFY(!answer.isEmpty());
    // The box filters the lists first, so that the show-all button has something to undo.
    typeInto(exam.CmoExamInfo, QStringLiteral("cc"));
    QTest::mouseClick(exam.CmdExamInfoAll, Qt::LeftButton);
    // Show-all refills all six records and clears both selections, yet keeps the label's answer
    // and the text typed in the box.
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), 6);
    QCOMPARE(exam.LblAnswer->text(), answer);
    QCOMPARE(exam.LstExamInfo[0]->currentRow(), -1);
    QCOMPARE(exam.LstExamInfo[1]->currentRow(), -1);
    QCOMPARE(exam.CmoExamInfo->currentText(), QStringLiteral("cc"));
}

void TestExam::examCloseClearsFlag()
{
    // Setting the flag to 1 first is what makes the 0 written on unload visible.
    app->settings.ExamWindowOpen = 1;
    app->frmExam.show();
    app->frmExam.unload();
    QCOMPARE(app->settings.ExamWindowOpen, std::int16_t(0));
    // After unload the form object no longer exists, so the next show() builds it again and loads
    // it from the store.
    QVERIFY(!app->frmExam.exists());
    // Opened again, it loads afresh.
    QCOMPARE(rows(app->frmExam.show().LstExamInfo[0]).size(), 6);
}

void TestExam::longListsKnowTheirLength_data()
{
    QTest::addColumn<int>("scrolled"); // the list scrolled: 0 questions, 1 answers
    QTest::newRow("scrolling the questions") << 0;
    QTest::newRow("scrolling the answers") << 1;
}

void TestExam::longListsKnowTheirLength()
{
    QFETCH(int, scrolled);
    // Three full batches and 17 rows more, so the rows run past three batches and end partway
    // through a fourth.
    const int total = 3 * ListRows::kBatch + 17;
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(total, QString())));
    FrmExam &exam = app->frmExam.show();
    emptyBox(exam.CmoExamInfo);
    TextListView *list = exam.LstExamInfo[std::size_t(scrolled)];
    TextListView *other = exam.LstExamInfo[std::size_t(1 - scrolled)];
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // Lets the events queued by showing the window run before the row counts are read.
    QCoreApplication::processEvents();
    // Both lists count every row at once.
    QCOMPARE(other->textModel()->rowCount(), total);
    RUN_CHECK(checkLongList(list, total));

    // The same rows in the same order as the store gives them, each answer
    // beside its question.
    const QStringList questions = rows(exam.LstExamInfo[0]);
    const QStringList answers = rows(exam.LstExamInfo[1]);
    QCOMPARE(questions, storeColumn(env->folder, Statements::allExam(), "ExamQuestion"));
    QCOMPARE(answers.size(), total);
    // The check depends on each generated answer ending in the four characters that start at
    // position 2 of its question, so a row shifted in either list breaks the match.
    for (int i = 0; i < total; ++i)
        QCOMPARE(answers[i].right(4), questions[i].mid(2, 4));

    // The last row, selected in the scrolled list, is the last row of both.
    list->setCurrentRow(total - 1);
    QCOMPARE(other->currentRow(), total - 1);
    QCOMPARE(exam.LblAnswer->text(), answers.last());
}

void TestExam::listsAsAssistiveTechnologySeesThem_data()
{
    QTest::addColumn<int>("list"); // 0 questions, 1 answers
    // 0 keeps the six-record fixture; any other count replaces the store with that many generated
    // rows before the window opens.
    QTest::addColumn<int>("rows"); // 0: the small fixture
    QTest::addColumn<QString>("typed");
    QTest::newRow("questions, small") << 0 << 0 << "h";
    QTest::newRow("questions, 10,000 rows") << 0 << 10000 << "wt01";
    QTest::newRow("answers, small") << 1 << 0 << "h";
    QTest::newRow("answers, 10,000 rows") << 1 << 10000 << "wt01";
}

void TestExam::listsAsAssistiveTechnologySeesThem()
{
    SKIP_UNLESS_ACCESSIBILITY_ACTIVE();
    QFETCH(int, list);
    QFETCH(int, rows);
    QFETCH(QString, typed);
    if (rows)
        QVERIFY(replaceFixtureDatabase(env->folder, manyRows(rows, QString())));
    FrmExam &exam = app->frmExam.show();
    // Both lists show an empty row for a missing text.
    const char *column = list == 0 ? "ExamQuestion" : "ExamAnswer";
    // With searched true this reads the column for the typed initials, otherwise the whole table;
    // typed and column are captured by reference and read when it is called.
    const auto expected = [&](bool searched) {
        return storeColumn(env->folder, searched ? Statements::examByInitials(typed) : Statements::allExam(),
                           column);
    };
    checkListAsAssistiveTechnologySeesIt(exam.LstExamInfo[std::size_t(list)], exam.CmoExamInfo, typed,
                                         expected);
}

void TestExam::examSelectionAsAssistiveTechnologySeesIt_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<SelectRow>("select");
    // Each list is selected in both ways, so the two lists must agree whichever list takes the
    // choice and whoever makes it.
    QTest::newRow("questions, by assistive technology") << 0 << SelectRow(selectAccessibly);
    QTest::newRow("answers, by assistive technology") << 1 << SelectRow(selectAccessibly);
    QTest::newRow("questions, by a click") << 0 << SelectRow(clickRow);
    QTest::newRow("answers, by a click") << 1 << SelectRow(clickRow);
}

// A row selected in one exam list is the one row selected in both, as
// assistive technology sees them, whoever selects it.
void TestExam::examSelectionAsAssistiveTechnologySeesIt()
{
    SKIP_UNLESS_ACCESSIBILITY_ACTIVE();
    QFETCH(int, list);
    QFETCH(SelectRow, select);
    FrmExam &exam = app->frmExam.show();
    // The clicks and the row rectangles they use need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    TextListView *view = exam.LstExamInfo[std::size_t(list)];
    // Row 1 comes after row 4, so the second selection must replace the first, leaving exactly one
    // selected row in each list.
    for (const int row : {4, 1}) {
        QVERIFY(select(view, row));
        for (TextListView *each : exam.LstExamInfo) {
            QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(each)->tableInterface();
            const QList<QAccessibleInterface *> selected = table->selectedCells();
            QCOMPARE(selected.size(), qsizetype(1));
            QCOMPARE(selected.front()->tableCellInterface()->rowIndex(), row);
            QCOMPARE(table->selectedRows(), QList<int>{row});
            QVERIFY(table->cellAt(row, 0)->state().selected);
        }
        // The label follows the selection, showing the answer of the row just selected.
        QCOMPARE(exam.LblAnswer->text(), exam.LstExamInfo[1]->textModel()->text(row));
    }
}

// The moc output included below supplies the meta-object code for the Q_OBJECT class in this file,
// which QTest needs to find the private slots it runs as cases.
QTEST_MAIN(TestExam)
#include "tst_exam.moc"
