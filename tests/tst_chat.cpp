// The chat action window: placement, the list and the box, the clipboard,
// the copy note, and a long list as the player and assistive technology
// see it.
#include "LookupTest.h"
#include "OffscreenWarnings.h"
#include "lookup/CopyNote.h"
#include "lookup/FrmChat.h"
#include "lookup/ListRows.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"

#include "store/runner/DataBase.h"
#include "store/Statements.h"
#include "lookup/RecordsetTexts.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The chat list of lookupFixture(): pinyin order (Chinese before Latin), no
// row for the action without a name.
const QStringList kAllChat = {QStringLiteral("阿弥陀佛"), QStringLiteral("欢笑"),
                              QStringLiteral("挥手"),     QStringLiteral("鞠躬"),
                              QStringLiteral("空代码"),   QStringLiteral("OK手势")};

} // namespace

class TestChat : public LookupTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { activateAssistiveTechnology(); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        setUpProgram();
    }
    void cleanup() { tearDownProgram(); }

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

    void longListsKnowTheirLength();
    void rowWithNothingToShowFurtherOn();
    void listsAsAssistiveTechnologySeesThem_data();
    void listsAsAssistiveTechnologySeesThem();
    void dataFileNotHeldByLists_data() { dataFileRows(); }
    void dataFileNotHeldByLists() { dataFileNotHeldByListsCase(); }
    void replacedDataFileSeenByNextKey_data() { replacedDataFileRows(); }
    void replacedDataFileSeenByNextKey() { replacedDataFileSeenByNextKeyCase(); }

private:
    TextListView *showWindow() override { return app->frmChat.show().LstChatInfo; }
    QComboBox *box() override { return app->frmChat.get()->CmoChatInfo; }
    void closeWindow() override
    {
        app->frmChat.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Query allRows() const override { return Statements::allChat(); }
    const char *firstColumn() const override { return "chatinfo"; }
    QString oneRow() const override { return QStringLiteral("dz0001"); }
};

void TestChat::chatLoads()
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

void TestChat::chatPlacementAndResize()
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

void TestChat::chatInitials_data()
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

void TestChat::chatInitials()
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

void TestChat::chatShowAllKeepsTypedText()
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
void TestChat::chatTypingReplacesTheHint()
{
    FrmChat &chat = app->frmChat.show();
    QVERIFY(QTest::qWaitForWindowActive(&chat));
    QVERIFY(chat.CmoChatInfo->hasFocus());
    QTest::keyClicks(chat.CmoChatInfo, QStringLiteral("hs"));
    QCOMPARE(chat.CmoChatInfo->currentText(), QStringLiteral("hs"));
    QCOMPARE(rows(chat.LstChatInfo), QStringList{QStringLiteral("挥手")});
}

void TestChat::chatCopiesCode()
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

void TestChat::chatArrowKeysCopyEachEntry()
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

void TestChat::chatWithoutDatabase()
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

void TestChat::chatCopyNote_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("note");
    QTest::newRow("click in the list") << Choice::ListClick << 2 << "已复制 /huishou";
    QTest::newRow("click on the first row") << Choice::ListClick << 0 << "已复制 /amtf";
    QTest::newRow("arrow key in the list") << Choice::ListKey << 3 << "已复制 /jugong";
    QTest::newRow("arrow key in the combo box") << Choice::ComboKey << 5 << "已复制 /ok";
}

void TestChat::chatCopyNote()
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

void TestChat::chatCopyNoteGoes()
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

void TestChat::chatCopyNoteOnlyForACode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("database");
    QTest::newRow("null code") << "空代码" << true;
    QTest::newRow("unknown name") << "不存在" << true;
    QTest::newRow("apostrophe") << "a'b" << true;
    QTest::newRow("no database") << "挥手" << false;
}

void TestChat::chatCopyNoteOnlyForACode()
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

void TestChat::longListsKnowTheirLength()
{
    const int total = 3 * ListRows::kBatch + 17;
    QVERIFY(replaceFixtureDatabase(env->folder, manyRows(total, QString())));
    FrmChat &chat = app->frmChat.show();
    emptyBox(chat.CmoChatInfo);
    RUN_CHECK(checkLongList(chat.LstChatInfo, total));
    // The same rows in the same order as the store gives them.
    QCOMPARE(rows(chat.LstChatInfo), storeColumn(env->folder, Statements::allChat(), "chatinfo"));
}

// The lists' statements sort by the column whose null leaves a row out, so
// such rows come first and the count leaves them out at once. In any other
// order the count is one too many until the rows are read: the row at the
// end then goes, once the list is no longer being drawn.
void TestChat::rowWithNothingToShowFurtherOn()
{
    ListRows rows(1);
    TextListModel model(&rows, 0);
    QList<int> removed;
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { removed << first << last; });
    const Query byInitials{QStringLiteral("select * from chat order by chatpy"), {}};
    rows.setReader(RecordsetTexts(DataBase(env->folder).RunQuery(byInitials),
                                  {QStringLiteral("chatinfo")},
                                  RecordsetTexts::Nulls::FirstColumnSkips));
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

void TestChat::listsAsAssistiveTechnologySeesThem_data()
{
    QTest::addColumn<int>("rows"); // 0: the small fixture
    QTest::addColumn<QString>("typed");
    QTest::newRow("small") << 0 << "h";
    QTest::newRow("10,000 rows") << 10000 << "dz01";
}

void TestChat::listsAsAssistiveTechnologySeesThem()
{
    SKIP_UNLESS_ACCESSIBILITY_ACTIVE();
    QFETCH(int, rows);
    QFETCH(QString, typed);
    if (rows)
        QVERIFY(replaceFixtureDatabase(env->folder, manyRows(rows, QString())));
    FrmChat &chat = app->frmChat.show();
    // The list leaves out an action without a name.
    const auto expected = [&](bool searched) {
        QStringList names = storeColumn(env->folder,
                                        searched ? Statements::chatByInitials(typed) : Statements::allChat(),
                                        "chatinfo");
        names.removeAll(QString());
        return names;
    };
    checkListAsAssistiveTechnologySeesIt(chat.LstChatInfo, chat.CmoChatInfo, typed, expected);
}

QTEST_MAIN(TestChat)
#include "tst_chat.moc"
