// The chat action and exam answer windows: placement, the three views,
// the clipboard, and the two lists that always stand on the same record.
#include "Fixtures.h"
#include "OffscreenWarnings.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "lookup/CopyNote.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/ListRows.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"

#include "store/Connection.h"
#include "store/TextColumn.h"
#include "store/DataBase.h"
#include "store/Statements.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

namespace {

FixtureData fixture()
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

const QStringList kAllChat = {QStringLiteral("阿弥陀佛"), QStringLiteral("欢笑"),
                              QStringLiteral("挥手"),     QStringLiteral("鞠躬"),
                              QStringLiteral("空代码"),   QStringLiteral("OK手势")};

// Every row the list can show, all taken from the record set first.
QStringList rows(const TextListView *list)
{
    TextListModel *model = list->textModel();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->text(row);
    return texts;
}

// More rows than several batches of a list: names and questions numbered,
// each answer numbered like its question.
FixtureData manyRows(int count, const QString &mark)
{
    FixtureData data;
    for (int i = 0; i < count; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        data.chat.push_back({mark + QStringLiteral("动作") + number, QStringLiteral("/c") + number,
                             QStringLiteral("dz") + number});
        data.exam.push_back({mark + QStringLiteral("问题") + number + QStringLiteral("？"),
                             mark + QStringLiteral("答") + number, QStringLiteral("wt") + number});
    }
    return data;
}

// A column of every row of a query, read straight from the store.
QStringList storeColumn(const QString &folder, const Query &query, const char *name)
{
    QStringList values;
    QString status;
    for (auto records = DataBase(folder).RunQuery(query, status); records && !records->isEOF();
         records->MoveNext())
        values << records->Fields(QString::fromLatin1(name))->toDisplayText();
    return values;
}

// The rows a list shows, top to bottom, as far as they are in its viewport.
QList<int> rowsOnScreen(const TextListView *list)
{
    QList<int> shown;
    const QRect viewport = list->viewport()->rect();
    for (int y = 0; y < viewport.height();) {
        const QModelIndex index = list->indexAt(QPoint(2, y));
        if (!index.isValid())
            break;
        shown << index.row();
        y = list->visualRect(index).bottom() + 1;
    }
    return shown;
}

// A key release with the box emptied: every row.
void emptyBox(QComboBox *combo)
{
    combo->setFocus();
    combo->setEditText(QStringLiteral("x"));
    QTest::keyClick(combo, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), QString());
}

void typeInto(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
}

class LookupTest : public QObject {
protected:
    void setUpEnvironment()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(writeFixtureDatabase(env->folder, fixture()));
        app = std::make_unique<App>(*env);
    }
    // Closes the chat or the exam window and lets its widgets go.
    void closeWindow(bool chat)
    {
        if (chat)
            app->frmChat.unload();
        else
            app->frmExam.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
};

} // namespace

class TestLookup : public LookupTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Model changes reach assistive technology only while it is
        // active: on a desktop whose accessibility bus is switched on (see
        // atspi-session.sh) the program joins it shortly after its start.
        QAccessible::setActive(true);
        if (QGuiApplication::platformName() != QLatin1String("offscreen")
            && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            qWarning("assistive technology did not become active on %s",
                     qPrintable(QGuiApplication::platformName()));
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        setUpEnvironment();
    }
    void cleanup()
    {
        app.reset();
        env.reset();
    }

    void chatLoads();
    void chatPlacementAndResize();
    void chatInitials_data();
    void chatInitials();
    void chatShowAllKeepsTypedText();
    void chatTypingReplacesTheHint();
    void chatCopiesCode();
    void chatArrowKeysCopyEachEntry();
    void chatWithoutDatabase();
    void chatCopyNote_data();
    void chatCopyNote();
    void chatCopyNoteGoes();
    void chatCopyNoteOnlyForACode_data();
    void chatCopyNoteOnlyForACode();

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
    void rowWithNothingToShowFurtherOn();
    void listsAsAssistiveTechnologySeesThem_data();
    void listsAsAssistiveTechnologySeesThem();
    void examSelectionAsAssistiveTechnologySeesIt_data();
    void examSelectionAsAssistiveTechnologySeesIt();
    void recordSetHeldUntilRefillOrClose_data();
    void recordSetHeldUntilRefillOrClose();
    void replacedDataFileSeenByNextKey_data();
    void replacedDataFileSeenByNextKey();
};

void TestLookup::chatLoads()
{
    FrmChat &chat = app->frmChat.show();
    QCOMPARE(chat.windowTitle(), QStringLiteral("聊天窗口常用动作"));
    // Pinyin order (Chinese before Latin); a null name adds no entry.
    const QStringList all = kAllChat;
    QCOMPARE(rows(chat.LstChatInfo), all);
    QCOMPARE(chat.CmoChatInfo->count(), 6);
    QCOMPARE(chat.CmoChatInfo->currentText(), QStringLiteral("直接输入拼音首个字母可快速检索"));
    QCOMPARE(chat.CmoChatInfo->toolTip(), QStringLiteral("直接输入拼音首个字母可以迅速检索出需要的动作"));
    QCOMPARE(chat.CmdChatInfoAll->text(), QStringLiteral("全"));
    QCOMPARE(chat.focusWidget(), static_cast<QWidget *>(chat.CmoChatInfo));
    // Opening it again only brings it forward.
    expectUnsupportedOffscreen("raise()");
    QCOMPARE(&app->frmChat.show(), &chat);
}

void TestLookup::chatPlacementAndResize()
{
    FrmChat &chat = app->frmChat.touch();
    QCOMPARE(chat.Left(), 0.0);
    QCOMPARE(chat.Top(), 8255.0);
    // The designed outer size gives a list of 9470 x 2165.
    chat.setWidth(9570);
    chat.setHeight(2865);
    chat.Form_Resize();
    QCOMPARE(chat.LstChatInfo->width(), 631);  // 9470 twips
    QCOMPARE(chat.LstChatInfo->height(), 144); // 2165 twips, rounded
    QCOMPARE(chat.LstChatInfo->pos(), QPoint(0, 28));
    // Too small a window leaves the list as it was.
    chat.setHeight(600);
    chat.Form_Resize();
    QCOMPARE(chat.LstChatInfo->height(), 144);
}

void TestLookup::chatInitials_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");

    const QStringList all = kAllChat;
    QTest::newRow("lower case") << "h" << QStringList{QStringLiteral("欢笑"), QStringLiteral("挥手")};
    QTest::newRow("upper case") << "H" << QStringList{QStringLiteral("欢笑"), QStringLiteral("挥手")};
    QTest::newRow("two letters") << "hs" << QStringList{QStringLiteral("挥手")};
    QTest::newRow("percent alone lists everything") << "%" << all;
    QTest::newRow("apostrophe lists nothing") << "'" << QStringList();
    QTest::newRow("no match") << "zzz" << QStringList();
}

void TestLookup::chatInitials()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    FrmChat &chat = app->frmChat.show();
    typeInto(chat.CmoChatInfo, typed);
    QCOMPARE(rows(chat.LstChatInfo), listed);
    // The drop-down list keeps every name.
    QCOMPARE(chat.CmoChatInfo->count(), 6);
    // Erasing the text lists everything again.
    for (int i = 0; i < typed.size(); ++i)
        QTest::keyClick(chat.CmoChatInfo, Qt::Key_Backspace);
    QCOMPARE(chat.CmoChatInfo->currentText(), QString());
    QCOMPARE(rows(chat.LstChatInfo).size(), 6);
}

void TestLookup::chatShowAllKeepsTypedText()
{
    FrmChat &chat = app->frmChat.show();
    // A key while the hint is still there searches with the hint: nothing.
    chat.CmoChatInfo->setFocus();
    chat.CmoChatInfo->lineEdit()->end(false);
    QTest::keyClick(chat.CmoChatInfo, Qt::Key_End);
    QCOMPARE(rows(chat.LstChatInfo), QStringList());
    typeInto(chat.CmoChatInfo, QStringLiteral("jg"));
    QCOMPARE(rows(chat.LstChatInfo), QStringList{QStringLiteral("鞠躬")});
    QTest::mouseClick(chat.CmdChatInfoAll, Qt::LeftButton);
    QCOMPARE(rows(chat.LstChatInfo).size(), 6);
    QCOMPARE(chat.CmoChatInfo->currentText(), QStringLiteral("jg"));
}

// The window opens with the focus in the box, its hint selected as a
// Windows combo box selects its text when it gets the focus: the initials
// typed at once replace the hint and find their actions.
void TestLookup::chatTypingReplacesTheHint()
{
    FrmChat &chat = app->frmChat.show();
    QVERIFY(QTest::qWaitForWindowActive(&chat));
    QVERIFY(chat.CmoChatInfo->hasFocus());
    QTest::keyClicks(chat.CmoChatInfo, QStringLiteral("hs"));
    QCOMPARE(chat.CmoChatInfo->currentText(), QStringLiteral("hs"));
    QCOMPARE(rows(chat.LstChatInfo), QStringList{QStringLiteral("挥手")});
}

void TestLookup::chatCopiesCode()
{
    FrmChat &chat = app->frmChat.show();
    // A click in the list copies the row's code.
    chat.LstChatInfo->scrollToTop();
    const QRect row = chat.LstChatInfo->visualRect(chat.LstChatInfo->textModel()->index(2, 0));
    QTest::mouseClick(chat.LstChatInfo->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/huishou"));
    const QString fromList = *env->clipboard;

    // The combo box gives the same code for the same action.
    env->clipboard = QStringLiteral("old");
    chat.CmoChatInfo->setCurrentIndex(2);
    emit chat.CmoChatInfo->activated(2);
    QCOMPARE(env->clipboard.value_or(QString()), fromList);

    // The combo box lower-cases the name, the list does not.
    env->clipboard = QStringLiteral("old");
    chat.CmoChatInfo->setCurrentIndex(5);
    emit chat.CmoChatInfo->activated(5);
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/ok"));
    chat.LstChatInfo->setCurrentRow(5);
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/ok"));

    // A null code leaves the clipboard cleared and empty.
    env->clipboard = QStringLiteral("old");
    chat.LstChatInfo->setCurrentRow(4);
    QCOMPARE(chat.LstChatInfo->currentText(), QStringLiteral("空代码"));
    QVERIFY(!env->clipboard.has_value());
}

void TestLookup::chatArrowKeysCopyEachEntry()
{
    FrmChat &chat = app->frmChat.show();
    chat.CmoChatInfo->setFocus();
    chat.CmoChatInfo->setCurrentIndex(1);
    QTest::keyClick(chat.CmoChatInfo, Qt::Key_Down);
    QCOMPARE(chat.CmoChatInfo->currentText(), QStringLiteral("挥手"));
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/huishou"));
    // The key's release then searches with the whole name: nothing.
    QCOMPARE(rows(chat.LstChatInfo), QStringList());
    QTest::keyClick(chat.CmoChatInfo, Qt::Key_Down);
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/jugong"));
}

void TestLookup::chatWithoutDatabase()
{
    QFile::remove(env->programFile(QStringLiteral("info.mvd")));
    FrmChat &chat = app->frmChat.show();
    QCOMPARE(rows(chat.LstChatInfo), QStringList());
    typeInto(chat.CmoChatInfo, QStringLiteral("h"));
    QCOMPARE(rows(chat.LstChatInfo), QStringList());
    chat.LstChatInfo_Click();
    QVERIFY(!env->clipboard.has_value());
}

namespace {

// How a player chooses an action in the chat window.
enum class Choice { ListClick, ListKey, ComboKey };

// Everything about the window that a copy note must leave as it was.
struct ChatLook {
    explicit ChatLook(const FrmChat &chat)
        : caption(chat.windowTitle()), listTip(chat.LstChatInfo->toolTip()),
          comboTip(chat.CmoChatInfo->toolTip()), comboText(chat.CmoChatInfo->currentText()),
          rows(chat.LstChatInfo->textModel()->texts().toStringList()), row(chat.LstChatInfo->currentRow()),
          focus(chat.focusWidget())
    {
    }
    bool operator==(const ChatLook &o) const
    {
        return caption == o.caption && listTip == o.listTip && comboTip == o.comboTip &&
               comboText == o.comboText && rows == o.rows && row == o.row && focus == o.focus;
    }
    QString caption, listTip, comboTip, comboText;
    QStringList rows;
    int row;
    const QWidget *focus;
};

// Chooses in the chat window as the player would; returns the chosen row's
// rectangle in the window.
QRect choose(FrmChat &chat, Choice choice, int index)
{
    TextListView *list = chat.LstChatInfo;
    switch (choice) {
    case Choice::ListClick: {
        const QRect row = list->visualRect(list->textModel()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        return row.translated(list->viewport()->mapTo(&chat, QPoint()));
    }
    case Choice::ListKey:
        list->setFocus();
        list->setCurrentRow(index - 1);
        QTest::keyClick(list, Qt::Key_Down);
        return list->visualRect(list->currentIndex())
            .translated(list->viewport()->mapTo(&chat, QPoint()));
    case Choice::ComboKey:
        chat.CmoChatInfo->setFocus();
        chat.CmoChatInfo->setCurrentIndex(index - 1);
        QTest::keyClick(chat.CmoChatInfo, Qt::Key_Down);
        return chat.CmoChatInfo->geometry();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Choice)

void TestLookup::chatCopyNote_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("note");
    QTest::newRow("click in the list") << Choice::ListClick << 2 << "已复制 /huishou";
    QTest::newRow("click on the first row") << Choice::ListClick << 0 << "已复制 /amtf";
    QTest::newRow("arrow key in the list") << Choice::ListKey << 3 << "已复制 /jugong";
    QTest::newRow("arrow key in the combo box") << Choice::ComboKey << 5 << "已复制 /ok";
}

void TestLookup::chatCopyNote()
{
    QFETCH(Choice, choice);
    QFETCH(int, index);
    QFETCH(QString, note);
    FrmChat &chat = app->frmChat.show();
    QVERIFY(!chat.copyNote->isVisible());

    const QRect row = choose(chat, choice, index);
    const ChatLook before(chat);
    QVERIFY(chat.copyNote->isVisible());
    QCOMPARE(chat.copyNote->text(), note);
    QCOMPARE(CopyNote::textFor(env->clipboard.value_or(QString())), note);
    // Beside the chosen row: on its line, at its right end, in the window.
    const QRect at = chat.copyNote->geometry();
    QVERIFY2(row.contains(QPoint(row.center().x(), at.center().y())), "on the chosen row");
    QVERIFY(at.right() <= row.right());
    QVERIFY(chat.rect().contains(at));
    if (choice != Choice::ComboKey) {
        // Inside the list's rows, clear of its frame, even on the first row.
        const QWidget *rows = chat.LstChatInfo->viewport();
        QVERIFY2(QRect(rows->mapTo(&chat, QPoint()), rows->size()).contains(at),
                 qPrintable(QStringLiteral("note at %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
    }
    QCOMPARE(chat.copyNote->focusPolicy(), Qt::NoFocus);
    QVERIFY(chat.copyNote->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Assistive technology finds it as a shown alert that names the code.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(chat.copyNote);
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), note);
    QVERIFY(!spoken->state().invisible);

    // The window is as it would be without the note: tooltips, caption,
    // lists, selection, focus.
    QCOMPARE(chat.LstChatInfo->toolTip(), QStringLiteral("直接单击即把动作代码复制到剪贴板中"));
    QVERIFY(ChatLook(chat) == before);
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    QVERIFY(ChatLook(chat) == before);
}

void TestLookup::chatCopyNoteGoes()
{
    FrmChat &chat = app->frmChat.show();
    CopyNote *note = chat.copyNote;
    QCOMPARE(note->lifetime(), std::chrono::milliseconds(1500));

    // The next key takes it away, whatever the key and wherever pressed.
    choose(chat, Choice::ListClick, 0);
    QVERIFY(note->isVisible());
    QTest::keyClick(chat.CmdChatInfoAll, Qt::Key_Control);
    QVERIFY(!note->isVisible());

    // A key that chooses the next row shows it again for that row.
    choose(chat, Choice::ListKey, 1);
    QCOMPARE(note->text(), QStringLiteral("已复制 /huanxiao"));
    QVERIFY(note->isVisible());

    // It goes by itself when its time is up (a short lifetime here).
    note->setLifetime(std::chrono::milliseconds(50));
    choose(chat, Choice::ListClick, 2);
    QVERIFY(note->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 2000);
    QVERIFY(QAccessible::queryAccessibleInterface(note)->state().invisible);
    // The list and the clipboard are untouched by its going.
    QCOMPARE(chat.LstChatInfo->currentRow(), 2);
    QCOMPARE(env->clipboard.value_or(QString()), QStringLiteral("/huishou"));
}

void TestLookup::chatCopyNoteOnlyForACode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("database");
    QTest::newRow("null code") << "空代码" << true;
    QTest::newRow("unknown name") << "不存在" << true;
    QTest::newRow("apostrophe") << "a'b" << true;
    QTest::newRow("no database") << "挥手" << false;
}

void TestLookup::chatCopyNoteOnlyForACode()
{
    QFETCH(QString, name);
    QFETCH(bool, database);
    if (!database)
        QFile::remove(env->programFile(QStringLiteral("info.mvd")));
    FrmChat &chat = app->frmChat.show();
    chat.CmoChatInfo->lineEdit()->setText(name);
    chat.CmoChatInfo_Click();
    QVERIFY(!env->clipboard.has_value());
    QVERIFY(!chat.copyNote->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(chat.copyNote)->state().invisible);
}

void TestLookup::examLoads()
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
    const int noAnswer = int(questions.indexOf(QStringLiteral("无答案的题？")));
    QCOMPARE(answers[noAnswer], QString());
    QCOMPARE(exam.CmoExamInfo->currentText(), QStringLiteral("直接输入拼音首个字母可快速检索"));
    QCOMPARE(exam.LblAnswer->text(), QString());
    QCOMPARE(exam.LblAnswer->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(exam.focusWidget(), static_cast<QWidget *>(exam.CmdExamInfoAll));
}

void TestLookup::examPlacementAndResize()
{
    FrmExam &exam = app->frmExam.touch();
    QCOMPARE(exam.Left(), 0.0);
    QCOMPARE(exam.Top(), 8255.0);
    QCOMPARE(exam.Width(), 15360.0);
    exam.setHeight(2865);
    exam.Form_Resize();
    QCOMPARE(exam.LstExamInfo[0]->width(), 800); // 12005 twips, rounded
    QCOMPARE(exam.LstExamInfo[0]->height(), 144);
    QCOMPARE(exam.LstExamInfo[1]->height(), 144);
    QCOMPARE(exam.LstExamInfo[1]->width(), 217); // keeps its 3255 twips
    QCOMPARE(exam.LstExamInfo[0]->x(), 216);
}

void TestLookup::examInitials_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("lower case") << "h" << QStringList{QStringLiteral("长安"), QStringLiteral("渤海")};
    QTest::newRow("upper case") << "H" << QStringList{QStringLiteral("长安"), QStringLiteral("渤海")};
    QTest::newRow("apostrophe empties both") << "'" << QStringList();
    QTest::newRow("nothing matches") << "q" << QStringList();
}

void TestLookup::examInitials()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, answers);
    FrmExam &exam = app->frmExam.show();
    typeInto(exam.CmoExamInfo, typed);
    QCOMPARE(rows(exam.LstExamInfo[1]), answers);
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), answers.size());
    QTest::keyClick(exam.CmoExamInfo, Qt::Key_Backspace);
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), 6);
}

void TestLookup::refillKeepsTextAndCaret()
{
    LookupComboBox box(QStringLiteral("hint"));
    // The hint, which the program puts there, shows from its start.
    QCOMPARE(box.lineEdit()->cursorPosition(), 0);
    box.lineEdit()->setText(QStringLiteral("abcd"));
    box.lineEdit()->setCursorPosition(2);
    TextColumn items;
    items.append(QStringLiteral("one"));
    items.append(QStringLiteral("two"));
    box.setItems(items);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.currentText(), QStringLiteral("abcd"));
    QCOMPARE(box.lineEdit()->cursorPosition(), 2);
}

void TestLookup::examChosenQuestion()
{
    FrmExam &exam = app->frmExam.show();
    exam.LstExamInfo[0]->setCurrentRow(2);
    const QString answer = exam.LblAnswer->text();
    const int index = exam.CmoExamInfo->findText(QStringLiteral("汉朝的都城是哪里？"));
    QVERIFY(index >= 0);
    exam.CmoExamInfo->setCurrentIndex(index);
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

void TestLookup::examRowSelectionAligns_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::newRow("question row 4") << 0 << 4;
    QTest::newRow("answer row 2") << 1 << 2;
    QTest::newRow("answer row 0") << 1 << 0;
}

void TestLookup::examRowSelectionAligns()
{
    QFETCH(int, list);
    QFETCH(int, row);
    FrmExam &exam = app->frmExam.show();
    TextListView *view = exam.LstExamInfo[std::size_t(list)];
    const QRect rect = view->visualRect(view->textModel()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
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

void TestLookup::examShowAllKeepsAnswer()
{
    FrmExam &exam = app->frmExam.show();
    exam.LstExamInfo[0]->setCurrentRow(2);
    const QString answer = exam.LblAnswer->text();
    QVERIFY(!answer.isEmpty());
    typeInto(exam.CmoExamInfo, QStringLiteral("cc"));
    QTest::mouseClick(exam.CmdExamInfoAll, Qt::LeftButton);
    QCOMPARE(rows(exam.LstExamInfo[0]).size(), 6);
    QCOMPARE(exam.LblAnswer->text(), answer);
    QCOMPARE(exam.LstExamInfo[0]->currentRow(), -1);
    QCOMPARE(exam.LstExamInfo[1]->currentRow(), -1);
    QCOMPARE(exam.CmoExamInfo->currentText(), QStringLiteral("cc"));
}

void TestLookup::examCloseClearsFlag()
{
    app->settings.ExamWindowOpen = 1;
    app->frmExam.show();
    app->frmExam.unload();
    QCOMPARE(app->settings.ExamWindowOpen, std::int16_t(0));
    QVERIFY(!app->frmExam.exists());
    // Opened again, it loads afresh.
    QCOMPARE(rows(app->frmExam.show().LstExamInfo[0]).size(), 6);
}

void TestLookup::longListsKnowTheirLength_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("scrolled"); // the list scrolled: 0 questions, 1 answers

    QTest::newRow("chat list") << "chat" << 0;
    QTest::newRow("exam, scrolling the questions") << "exam" << 0;
    QTest::newRow("exam, scrolling the answers") << "exam" << 1;
}

void TestLookup::longListsKnowTheirLength()
{
    QFETCH(QString, window);
    QFETCH(int, scrolled);
    const int total = 3 * ListRows::kBatch + 17;
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(total, QString())));

    const bool chat = window == QLatin1String("chat");
    TextListView *list = nullptr;
    TextListView *other = nullptr;
    if (chat) {
        FrmChat &form = app->frmChat.show();
        emptyBox(form.CmoChatInfo);
        list = form.LstChatInfo;
    } else {
        FrmExam &form = app->frmExam.show();
        emptyBox(form.CmoExamInfo);
        list = form.LstExamInfo[std::size_t(scrolled)];
        other = form.LstExamInfo[std::size_t(1 - scrolled)];
    }
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QCoreApplication::processEvents();

    // Every row counts at once, while only the first rows are read.
    TextListModel *model = list->textModel();
    QCOMPARE(model->rowCount(), total);
    if (other)
        QCOMPARE(other->textModel()->rowCount(), total);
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
    bar->setSliderDown(true);
    bar->setSliderPosition(maximum);
    bar->setSliderDown(false);
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), maximum);
    const QList<int> last = rowsOnScreen(list);
    QVERIFY(!last.isEmpty());
    QCOMPARE(last.back(), total - 1);
    QCOMPARE(model->rows()->taken(), total);
    QVERIFY(!model->isReading());

    // The same rows in the same order as the store gives them.
    if (chat) {
        QCOMPARE(rows(list), storeColumn(env->folder, Statements::allChat(), "chatinfo"));
        return;
    }
    const QStringList questions = rows(app->frmExam.get()->LstExamInfo[0]);
    const QStringList answers = rows(app->frmExam.get()->LstExamInfo[1]);
    QCOMPARE(questions, storeColumn(env->folder, Statements::allExam(), "ExamQuestion"));
    QCOMPARE(answers.size(), total);
    for (int i = 0; i < total; ++i)
        QCOMPARE(answers[i].right(4), questions[i].mid(2, 4));

    // The last row, selected in the scrolled list, is the last row of both.
    FrmExam &exam = *app->frmExam.get();
    list->setCurrentRow(total - 1);
    QCOMPARE(other->currentRow(), total - 1);
    QCOMPARE(exam.LblAnswer->text(), answers.last());
}

namespace {

// Assistive technology hears of a list's changes only while it is active,
// which a platform without accessibility (offscreen) cannot be.
#define SKIP_UNLESS_ACCESSIBILITY_ACTIVE()                                                         \
    if (!QAccessible::isActive())                                                                  \
    QSKIP("assistive technology cannot be active on this platform; the test lookup_accessible "    \
          "runs this on an X server")

// What assistive technology is told of a list, checked against the rows the
// store gives (`expected`) and the list on the screen: a list of rows in
// one column, every row counted, the rows on screen shown with their texts,
// the rows beyond them not, the first and the last row.
void checkAccessibleList(TextListView *list, const QStringList &expected, const char *when)
{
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
    if (expected.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, noSuchCell);
        QVERIFY2(!table->cellAt(0, 0), where);
        return;
    }

    const QRect onScreen(list->viewport()->mapToGlobal(QPoint()), list->viewport()->size());
    const QList<int> shown = rowsOnScreen(list);
    QVERIFY2(!shown.isEmpty(), where);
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
    if (shown.back() + 1 < expected.size())
        QVERIFY2(table->cellAt(shown.back() + 1, 0)->state().invisible, where);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), expected.first());
    QCOMPARE(table->cellAt(int(expected.size()) - 1, 0)->text(QAccessible::Name), expected.last());
    QTest::ignoreMessage(QtWarningMsg, noSuchCell);
    QVERIFY2(!table->cellAt(int(expected.size()), 0), where);
}

} // namespace

void TestLookup::listsAsAssistiveTechnologySeesThem_data()
{
    QTest::addColumn<QString>("list"); // chat, questions, answers
    QTest::addColumn<int>("rows");     // 0: the small fixture
    QTest::addColumn<QString>("typed");
    for (const char *list : {"chat", "questions", "answers"}) {
        QTest::addRow("%s, small", list) << list << 0 << "h";
        QTest::addRow("%s, 10,000 rows", list) << list << 10000
                                               << (qstrcmp(list, "chat") == 0 ? "dz01" : "wt01");
    }
}

// At load, after a search and after the box is emptied, in this order in
// one window, so that what assistive technology learnt before each change
// is put right by it.
void TestLookup::listsAsAssistiveTechnologySeesThem()
{
    SKIP_UNLESS_ACCESSIBILITY_ACTIVE();
    QFETCH(QString, list);
    QFETCH(int, rows);
    QFETCH(QString, typed);
    if (rows)
        QVERIFY(replaceFixtureDatabase(env->folder, manyRows(rows, QString())));
    const bool chat = list == QLatin1String("chat");
    const char *column = chat ? "chatinfo" : list == QLatin1String("questions") ? "ExamQuestion" : "ExamAnswer";
    TextListView *view = nullptr;
    QComboBox *combo = nullptr;
    if (chat) {
        FrmChat &form = app->frmChat.show();
        view = form.LstChatInfo;
        combo = form.CmoChatInfo;
    } else {
        FrmExam &form = app->frmExam.show();
        view = form.LstExamInfo[list == QLatin1String("questions") ? 0 : 1];
        combo = form.CmoExamInfo;
    }
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const Query all = chat ? Statements::allChat() : Statements::allExam();
    const Query found = chat ? Statements::chatByInitials(typed) : Statements::examByInitials(typed);
    const auto nonNull = [&](QStringList texts) {
        // The chat list leaves out an action without a name; the exam lists
        // show an empty row for a missing text.
        if (chat)
            texts.removeAll(QString());
        return texts;
    };

    checkAccessibleList(view, nonNull(storeColumn(env->folder, all, column)), "at load");
    typeInto(combo, typed);
    QCoreApplication::processEvents();
    const QStringList searched = nonNull(storeColumn(env->folder, found, column));
    QVERIFY(!searched.isEmpty());
    checkAccessibleList(view, searched, "after a search");
    emptyBox(combo);
    QCoreApplication::processEvents();
    checkAccessibleList(view, nonNull(storeColumn(env->folder, all, column)), "after emptying the box");
}

void TestLookup::examSelectionAsAssistiveTechnologySeesIt_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("how");
    QTest::newRow("questions, by assistive technology") << 0 << "accessible";
    QTest::newRow("answers, by assistive technology") << 1 << "accessible";
    QTest::newRow("questions, by a click") << 0 << "click";
    QTest::newRow("answers, by a click") << 1 << "click";
}

// A row selected in one exam list is the one row selected in both, as
// assistive technology sees them, whoever selects it.
void TestLookup::examSelectionAsAssistiveTechnologySeesIt()
{
    SKIP_UNLESS_ACCESSIBILITY_ACTIVE();
    QFETCH(int, list);
    QFETCH(QString, how);
    FrmExam &exam = app->frmExam.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    TextListView *view = exam.LstExamInfo[std::size_t(list)];
    for (const int row : {4, 1}) {
        if (how == QLatin1String("accessible")) {
            QVERIFY(QAccessible::queryAccessibleInterface(view)->tableInterface()->selectRow(row));
        } else {
            const QRect rect = view->visualRect(view->textModel()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        }
        for (TextListView *each : exam.LstExamInfo) {
            QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(each)->tableInterface();
            const QList<QAccessibleInterface *> selected = table->selectedCells();
            QCOMPARE(selected.size(), qsizetype(1));
            QCOMPARE(selected.front()->tableCellInterface()->rowIndex(), row);
            QCOMPARE(table->selectedRows(), QList<int>{row});
            QVERIFY(table->cellAt(row, 0)->state().selected);
        }
        QCOMPARE(exam.LblAnswer->text(), exam.LstExamInfo[1]->textModel()->text(row));
    }
}

// The lists' statements sort by the column whose null leaves a row out, so
// such rows come first and the count leaves them out at once. In any other
// order the count is one too many until the rows are read: the row at the
// end then goes, once the list is no longer being drawn.
void TestLookup::rowWithNothingToShowFurtherOn()
{
    ListRows rows(1);
    TextListModel model(&rows, 0);
    QList<int> removed;
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { removed << first << last; });
    const Query byInitials{QStringLiteral("select * from chat order by chatpy"), {}};
    rows.setReader(TextReader(DataBase(env->folder).RunQuery(byInitials), {QStringLiteral("chatinfo")},
                              TextReader::Nulls::FirstColumnSkips));
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.text(6), QString());
    QCoreApplication::processEvents();
    QCOMPARE(removed, (QList<int>{6, 6}));
    QCOMPARE(model.rowCount(), 6);
    const QStringList byPinyin = {QStringLiteral("阿弥陀佛"), QStringLiteral("挥手"), QStringLiteral("欢笑"),
                                  QStringLiteral("鞠躬"), QStringLiteral("空代码"), QStringLiteral("OK手势")};
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.text(row);
    QCOMPARE(texts, byPinyin);
}

void TestLookup::recordSetHeldUntilRefillOrClose_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("chat") << "chat";
    QTest::newRow("exam") << "exam";
}

void TestLookup::recordSetHeldUntilRefillOrClose()
{
    QFETCH(QString, window);
    const bool chat = window == QLatin1String("chat");
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(2 * ListRows::kBatch, QString())));
    QComboBox *combo = chat ? static_cast<QComboBox *>(app->frmChat.show().CmoChatInfo)
                            : app->frmExam.show().CmoExamInfo;
    // Loading reads every row for the drop-down list and lets go.
    QCOMPARE(Connection::openCount(), 0);
    // A long list holds its record set while rows are left to take...
    emptyBox(combo);
    QCOMPARE(Connection::openCount(), 1);
    // ...until it is refilled: the next one takes its place.
    emptyBox(combo);
    QCOMPARE(Connection::openCount(), 1);
    // A short list is read to its end at once.
    typeInto(combo, chat ? QStringLiteral("dz0001") : QStringLiteral("wt0001"));
    QCOMPARE(Connection::openCount(), 0);
    emptyBox(combo);
    QCOMPARE(Connection::openCount(), 1);
    // Closing the window lets go, and the file is no longer open.
    closeWindow(chat);
    QCOMPARE(Connection::openCount(), 0);
    const int handles = openHandles(env->programFile(QStringLiteral("info.mvd")));
    QVERIFY(handles <= 0);
}

void TestLookup::replacedDataFileSeenByNextKey_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("before"); // rows before: a long list still holds the old file
    // How the list lets go of the old file where the system will not rename
    // a file over one that is open (Windows): "" where it need not.
    QTest::addColumn<QString>("release");
    QTest::newRow("chat, short list") << "chat" << 3 << "";
#ifdef Q_OS_WIN
    // Three batches: after the refused replacement the list still reads on.
    const int longList = 3 * ListRows::kBatch;
    QTest::newRow("chat, long list still reading, then refilled") << "chat" << longList << "refill";
    QTest::newRow("chat, long list still reading, then closed") << "chat" << longList << "close";
    QTest::newRow("exam, long list still reading, then refilled") << "exam" << longList << "refill";
    QTest::newRow("exam, long list still reading, then closed") << "exam" << longList << "close";
#else
    QTest::newRow("chat, long list still reading") << "chat" << 2 * ListRows::kBatch << "";
    QTest::newRow("exam, long list still reading") << "exam" << 2 * ListRows::kBatch << "";
#endif
}

void TestLookup::replacedDataFileSeenByNextKey()
{
    QFETCH(QString, window);
    QFETCH(int, before);
    QFETCH(QString, release);
    const bool chat = window == QLatin1String("chat");
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(before, QStringLiteral("旧"))));
    TextListView *list = nullptr;
    QComboBox *combo = nullptr;
    const auto open = [&] {
        list = chat ? app->frmChat.show().LstChatInfo : app->frmExam.show().LstExamInfo[0];
        combo = chat ? static_cast<QComboBox *>(app->frmChat.get()->CmoChatInfo)
                     : app->frmExam.get()->CmoExamInfo;
    };
    open();
    emptyBox(combo);
    QVERIFY(list->textModel()->text(0).startsWith(QStringLiteral("旧")));
    const FixtureData replacement = manyRows(5, QStringLiteral("新"));

    if (!release.isEmpty()) {
        // Windows: SQLite holds the data file open without letting it be
        // renamed over (no FILE_SHARE_DELETE), and the long list holds its
        // record set. The new file cannot take the old one's place; the old
        // file stays whole and the list goes on showing, and taking, its
        // rows.
        TextListModel *model = list->textModel();
        QVERIFY(model->isReading());
        QVERIFY(!replaceFixtureDatabase(env->folder, replacement));
        const QStringList old = storeColumn(env->folder, chat ? Statements::allChat() : Statements::allExam(),
                                            chat ? "chatinfo" : "ExamQuestion");
        QCOMPARE(old.size(), before);
        QVERIFY(old.first().startsWith(QStringLiteral("旧")));
        const int taken = model->rows()->taken();
        model->rows()->takeThrough(taken);
        QVERIFY(model->rows()->taken() > taken);
        QCOMPARE(model->text(taken), old.at(taken));
        QVERIFY(model->isReading());
        // The list lets go of the old file when it is refilled (here with a
        // short list, read to its end at once) or its window closes.
        if (release == QLatin1String("refill")) {
            typeInto(combo, chat ? QStringLiteral("dz0001") : QStringLiteral("wt0001"));
            QCOMPARE(rows(list).size(), 1);
        } else {
            closeWindow(chat);
        }
        QCOMPARE(Connection::openCount(), 0);
    }

    // Between two key releases a new data file is renamed over the old one.
    QVERIFY(replaceFixtureDatabase(env->folder, replacement));
    if (release == QLatin1String("close"))
        open();
    emptyBox(combo);
    const QStringList now = rows(list);
    QCOMPARE(now.size(), 5);
    for (const QString &text : now)
        QVERIFY2(text.startsWith(QStringLiteral("新")), qPrintable(text));
}

QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
