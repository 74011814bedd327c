// The keys that bring the lookup windows forward from anywhere on the
// desktop, and the windows' places above the others, on a desktop that the
// test stands in for (TestForeground): what a press does, which window gets
// the focus back, which keys are taken, and how marshveil.ini keeps the
// choices from one start to the next.
#include "Fixtures.h"
#include "LookupTest.h"
#include "OffscreenWarnings.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "core/ChoicesFile.h"
#include "core/HotKey.h"
#include "app/FrmMain.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListView.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace {

constexpr int kChatKey = 1;
constexpr int kExamKey = 2;
// Another program's window: the game.
constexpr Foreground::WindowId kGame = 0x6a6d;

const QString kHint = QStringLiteral("直接输入拼音首个字母可快速检索");

HotKey key(const char *text)
{
    return *HotKey::fromText(QString::fromLatin1(text));
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        QVERIFY(writeFixtureDatabase(env->folder, lookupFixture()));
    }
    void cleanup()
    {
        app.reset();
        env.reset();
    }

    void firstStartTakesTheDefaultKeys();
    void keysFromTheFile_data();
    void keysFromTheFile();
    void keyHeldElsewhereIsNotTaken();
    void keysLetGoAtTheEnd();

    void chatKeyBringsTheChatWindow();
    void examKeyOpensTheExamWindowAsItsButtonDoes();
    void keyAgainGivesTheFocusBack();
    void otherKeyMeanwhile();
    void openWindowKeepsWhatItShows();
    void minimizedWindowComesBack();

    void keyTextsAsQtReadsThem();

    void onTopAskedBeforeTheFirstShow_data();
    void onTopAskedBeforeTheFirstShow();
    void onTopReadWhenAWindowCloses();
    void onTopReadForWindowsDiscardedAtTheEnd();
    void systemMenuItem_data();
    void systemMenuItem();
    void systemMenuItemMadeAnew();
    void choicesWrittenBesideConfig();
    void nothingWrittenWithoutConfig();

private:
    FrmMain &start();
    void end();
    void press(int id);
    Choices writtenChoices() const;

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
};

FrmMain &TestKeys::start()
{
    app = std::make_unique<App>(*env);
    return app->frmMain.show();
}

void TestKeys::end()
{
    if (FrmMain *main = app->frmMain.get())
        main->close();
    app.reset();
}

void TestKeys::press(int id)
{
    QVERIFY(env->desktop.press(id));
    // The press is heard of from the event loop.
    QCoreApplication::processEvents();
}

Choices TestKeys::writtenChoices() const
{
    return ChoicesFile::read(env->programFile(QLatin1String(ChoicesFile::kFileName)));
}

void TestKeys::firstStartTakesTheDefaultKeys()
{
    start();
    QCOMPARE(env->desktop.taken.size(), std::size_t(2));
    QCOMPARE(env->desktop.taken.at(kChatKey), key("Ctrl+Shift+F7"));
    QCOMPARE(env->desktop.taken.at(kExamKey), key("Ctrl+Shift+F8"));
}

void TestKeys::keysFromTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("chat"); // the key taken, or empty for none
    QTest::addColumn<QString>("exam");
    QTest::newRow("keys of the player's") << QByteArray("[keys]\nchat=alt+f1\nexam=Meta+Z\n") << "Alt+F1"
                                          << "Meta+Z";
    QTest::newRow("an empty value: no key") << QByteArray("[keys]\nchat=\n") << "" << "Ctrl+Shift+F8";
    QTest::newRow("a typing error: no key, not the first start's")
        << QByteArray("[keys]\nchat=Ctrl+Shft+F7\nexam=Ctrl+Shift+F8x\n") << "" << "";
    QTest::newRow("the same key twice: the chat window's")
        << QByteArray("[keys]\nchat=Ctrl+F9\nexam=ctrl+f9\n") << "Ctrl+F9" << "";
    static const char damaged[] = "\x00\xff[keys\nchat=Alt+F1\n";
    QTest::newRow("a damaged file: the first start's")
        << QByteArray(damaged, sizeof damaged - 1) << "Ctrl+Shift+F7" << "Ctrl+Shift+F8";
}

void TestKeys::keysFromTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, chat);
    QFETCH(QString, exam);
    env->writeFile(QLatin1String(ChoicesFile::kFileName), file);
    start();
    const auto taken = [this](int id) {
        const auto found = env->desktop.taken.find(id);
        return found == env->desktop.taken.end() ? QString() : found->second.text();
    };
    QCOMPARE(taken(kChatKey), chat);
    QCOMPARE(taken(kExamKey), exam);
    // The file keeps what the player wrote, mistakes too.
    end();
    const Choices written = writtenChoices();
    const Choices read = ChoicesFile::parse(file);
    QCOMPARE(written.chatKey, read.chatKey);
    QCOMPARE(written.examKey, read.examKey);
}

void TestKeys::keyHeldElsewhereIsNotTaken()
{
    // Another program holds the chat window's key: it is not taken, nothing
    // is said (any warning fails), and the other key works as before.
    env->desktop.heldElsewhere.push_back(key("Ctrl+Shift+F7"));
    start();
    QVERIFY(!env->desktop.taken.count(kChatKey));
    QVERIFY(!env->desktop.press(kChatKey));
    press(kExamKey);
    QVERIFY(app->frmExam.get() && app->frmExam.get()->isVisible());
}

void TestKeys::keysLetGoAtTheEnd()
{
    start();
    QCOMPARE(env->desktop.taken.size(), std::size_t(2));
    end();
    QVERIFY(env->desktop.taken.empty());
}

void TestKeys::chatKeyBringsTheChatWindow()
{
    start();
    env->desktop.active = kGame;
    QVERIFY(!app->frmChat.exists());
    press(kChatKey);
    FrmChat *chat = app->frmChat.get();
    QVERIFY(chat && chat->isVisible());
    QCOMPARE(env->desktop.active, env->desktop.idOf(chat->windowHandle()));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(chat));
    // The focus in the box, its hint selected: the letters typed next
    // replace it and narrow the list at once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(chat->CmoChatInfo));
    QCOMPARE(chat->CmoChatInfo->lineEdit()->selectedText(), kHint);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
    QCOMPARE(chat->CmoChatInfo->currentText(), QStringLiteral("h"));
    QCOMPARE(rows(chat->LstChatInfo), (QStringList{QStringLiteral("欢笑"), QStringLiteral("挥手")}));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
    QCOMPARE(rows(chat->LstChatInfo), QStringList{QStringLiteral("挥手")});
    // The chat window is not kept in the settings.
    QCOMPARE(app->settings.ExamWindowOpen, std::int16_t(0));
}

void TestKeys::examKeyOpensTheExamWindowAsItsButtonDoes()
{
    start();
    env->desktop.active = kGame;
    press(kExamKey);
    FrmExam *exam = app->frmExam.get();
    QVERIFY(exam && exam->isVisible());
    // As the button 科考: kept open for the next start.
    QCOMPARE(app->settings.ExamWindowOpen, std::int16_t(1));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(exam));
    // The box, not the show-all button where the window's focus starts.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(exam->CmoExamInfo));
    QCOMPARE(exam->CmoExamInfo->lineEdit()->selectedText(), kHint);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cc"));
    QCOMPARE(rows(exam->LstExamInfo[0]), QStringList{QStringLiteral("长城在哪里？")});
}

void TestKeys::keyAgainGivesTheFocusBack()
{
    start();
    env->desktop.active = kGame;
    press(kChatKey);
    FrmChat *chat = app->frmChat.get();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(chat));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hs"));
    press(kChatKey);
    QCOMPARE(env->desktop.focusGivenTo, std::vector<Foreground::WindowId>{kGame});
    QCOMPARE(env->desktop.active, kGame);
    // The window stays as it was, behind the game.
    QCOMPARE(app->frmChat.get(), chat);
    QVERIFY(chat->isVisible());
    QCOMPARE(chat->CmoChatInfo->currentText(), QStringLiteral("hs"));

    // From the game again: forward again, the typed initials selected.
    expectUnsupportedOffscreen("raise()");
    press(kChatKey);
    QCOMPARE(env->desktop.active, env->desktop.idOf(chat->windowHandle()));
    QCOMPARE(chat->CmoChatInfo->lineEdit()->selectedText(), QStringLiteral("hs"));
    press(kChatKey);
    QCOMPARE(env->desktop.focusGivenTo, (std::vector<Foreground::WindowId>{kGame, kGame}));
}

void TestKeys::otherKeyMeanwhile()
{
    start();
    env->desktop.active = kGame;
    press(kChatKey);
    FrmChat *chat = app->frmChat.get();
    QCOMPARE(env->desktop.active, env->desktop.idOf(chat->windowHandle()));
    // The exam window's key from the chat window, then again: the focus goes
    // back to the game, not to the chat window.
    press(kExamKey);
    FrmExam *exam = app->frmExam.get();
    QVERIFY(exam && exam->isVisible());
    QCOMPARE(env->desktop.active, env->desktop.idOf(exam->windowHandle()));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(exam));
    press(kExamKey);
    QCOMPARE(env->desktop.focusGivenTo, std::vector<Foreground::WindowId>{kGame});
}

void TestKeys::openWindowKeepsWhatItShows()
{
    FrmMain &main = start();
    // Opened by its button, a search typed, then the player goes back to
    // the game: the key brings the same window forward as it was.
    QTest::mouseClick(main.CmdSubProgram[1], Qt::LeftButton);
    FrmChat *chat = app->frmChat.get();
    QVERIFY(chat);
    typeInto(chat->CmoChatInfo, QStringLiteral("h"));
    QCOMPARE(rows(chat->LstChatInfo).size(), 2);
    env->desktop.active = kGame;
    expectUnsupportedOffscreen("raise()");
    press(kChatKey);
    QCOMPARE(app->frmChat.get(), chat);
    QCOMPARE(rows(chat->LstChatInfo).size(), 2);
    QCOMPARE(chat->CmoChatInfo->lineEdit()->selectedText(), QStringLiteral("h"));
    QCOMPARE(env->desktop.active, env->desktop.idOf(chat->windowHandle()));
}

void TestKeys::minimizedWindowComesBack()
{
    start();
    env->desktop.active = kGame;
    press(kChatKey);
    FrmChat *chat = app->frmChat.get();
    chat->showMinimized();
    QTRY_VERIFY(chat->isMinimized());
    env->desktop.active = kGame;
    expectUnsupportedOffscreen("raise()");
    press(kChatKey);
    QTRY_VERIFY(!chat->isMinimized());
    QCOMPARE(env->desktop.active, env->desktop.idOf(chat->windowHandle()));
}

void TestKeys::keyTextsAsQtReadsThem()
{
    // Every key the program reads, with each set of modifiers, written as
    // the program writes it: QKeySequence reads the same key from it, and
    // writes the same text, and from the same text in other letter cases.
    QList<int> keys;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys << k;
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys << k;
    for (int k = Qt::Key_F1; k <= Qt::Key_F24; ++k)
        keys << k;
    keys << Qt::Key_Space << Qt::Key_Escape << Qt::Key_Tab << Qt::Key_Backspace << Qt::Key_Return
         << Qt::Key_Enter << Qt::Key_Insert << Qt::Key_Delete << Qt::Key_Pause << Qt::Key_Print
         << Qt::Key_Home << Qt::Key_End << Qt::Key_Left << Qt::Key_Up << Qt::Key_Right << Qt::Key_Down
         << Qt::Key_PageUp << Qt::Key_PageDown << Qt::Key_ScrollLock;
    const Qt::KeyboardModifier modifiers[] = {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier,
                                              Qt::MetaModifier};
    for (const int k : keys) {
        for (int set = 0; set < 16; ++set) {
            HotKey hotKey;
            hotKey.key = k;
            for (int m = 0; m < 4; ++m) {
                if (set & (1 << m))
                    hotKey.modifiers |= modifiers[m];
            }
            const QString text = hotKey.text();
            const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
            QCOMPARE(sequence.count(), 1);
            QCOMPARE(sequence[0].key(), Qt::Key(k));
            QCOMPARE(sequence[0].keyboardModifiers(), hotKey.modifiers);
            QCOMPARE(sequence.toString(QKeySequence::PortableText), text);
            QCOMPARE(HotKey::fromText(text), hotKey);
            for (const QString &cased : {text.toLower(), text.toUpper()}) {
                QCOMPARE(HotKey::fromText(cased), hotKey);
                QCOMPARE(QKeySequence::fromString(cased, QKeySequence::PortableText), sequence);
            }
        }
    }
}

void TestKeys::onTopAskedBeforeTheFirstShow_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name : Choices::kWindows)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestKeys::onTopAskedBeforeTheFirstShow()
{
    QFETCH(QString, window);
    env->writeFile(QLatin1String(ChoicesFile::kFileName), "[on-top]\n" + window.toLatin1() + "=true\n");
    FrmMain &main = start();
    const std::map<QString, std::function<void()>> show = {
        {"FrmMain", [] {}},
        {"FrmMap", [] {}}, // shown at start
        {"FrmChat", [&main] { QTest::mouseClick(main.CmdSubProgram[1], Qt::LeftButton); }},
        {"FrmExam", [&main] { QTest::mouseClick(main.CmdSubProgram[2], Qt::LeftButton); }},
        {"FrmOption", [&main] { QTest::mouseClick(main.CmdSubProgram[3], Qt::LeftButton); }},
    };
    show.at(window)();
    QWidget *form = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window)
            form = w;
    }
    QVERIFY(form && form->isVisible());
    // Asked for once, before the window was shown, and no other window.
    QCOMPARE(env->desktop.onTopRequests.size(), std::size_t(1));
    const auto &request = env->desktop.onTopRequests.front();
    QCOMPARE(request.window.data(), form->windowHandle());
    QVERIFY(request.on);
    QVERIFY(!request.shown);
    // The system menu's item, where there is one, checked for it alone.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() && env->desktop.menuItem.count(w->windowHandle()))
            QCOMPARE(env->desktop.menuItem.at(w->windowHandle()), w == form);
    }
    QVERIFY(env->desktop.menuItem.count(form->windowHandle()));
}

void TestKeys::onTopReadWhenAWindowCloses()
{
    FrmMain &main = start();
    QTest::mouseClick(main.CmdSubProgram[1], Qt::LeftButton);
    FrmChat *chat = app->frmChat.get();
    // The player sets "always on top" in the window manager's menu; the
    // program learns it as the window closes, and writes it at once.
    env->desktop.above[chat->windowHandle()] = true;
    chat->close();
    QCOMPARE(writtenChoices().onTopOf(QStringLiteral("FrmChat")), true);
    QCOMPARE(app->choices.onTopOf(QStringLiteral("FrmChat")), true);
    // Opened again, it asks for its place before it shows.
    QTest::mouseClick(main.CmdSubProgram[1], Qt::LeftButton);
    chat = app->frmChat.get();
    QCOMPARE(env->desktop.above.at(chat->windowHandle()), true);
    // And when the player takes it away again.
    env->desktop.above[chat->windowHandle()] = false;
    chat->close();
    QCOMPARE(writtenChoices().onTopOf(QStringLiteral("FrmChat")), false);
}

void TestKeys::onTopReadForWindowsDiscardedAtTheEnd()
{
    FrmMain &main = start();
    QTest::mouseClick(main.CmdSubProgram[2], Qt::LeftButton);
    QTest::mouseClick(main.CmdSubProgram[3], Qt::LeftButton);
    // Above: the main window, the exam window, the options window; the
    // viewer, shown at start, not.
    for (QWidget *w : {static_cast<QWidget *>(&main), static_cast<QWidget *>(app->frmExam.get()),
                       static_cast<QWidget *>(app->frmOption.get())})
        env->desktop.above[w->windowHandle()] = true;
    end();
    const Choices written = writtenChoices();
    QCOMPARE(written.onTop, (std::array<bool, 5>{true, false, false, true, true}));

    // The next start asks for each of them as it shows.
    env->desktop.onTopRequests.clear();
    start();
    QVERIFY(app->frmExam.get() && app->frmExam.get()->isVisible()); // ExamWindowOpen
    QStringList asked;
    for (const auto &request : env->desktop.onTopRequests) {
        QVERIFY(request.on && !request.shown && request.window);
        asked << request.window->objectName().remove(QStringLiteral("Window"));
    }
    asked.sort();
    QCOMPARE(asked, (QStringList{QStringLiteral("FrmExam"), QStringLiteral("FrmMain")}));
}

void TestKeys::systemMenuItem_data()
{
    QTest::addColumn<quint64>("command");
    QTest::addColumn<bool>("item");
    QTest::newRow("the item") << quint64(Foreground::kOnTopCommand) << true;
    // The system uses the low four bits itself.
    QTest::newRow("the item, low bits set") << quint64(Foreground::kOnTopCommand | 0x3) << true;
    QTest::newRow("the system's close") << quint64(0xF060) << false;
    QTest::newRow("another command") << quint64(Foreground::kOnTopCommand + 0x10) << false;
}

void TestKeys::systemMenuItem()
{
    QFETCH(quint64, command);
    QFETCH(bool, item);
    FrmMain &main = start();
    QWindow *window = main.windowHandle();
    QCOMPARE(env->desktop.menuItem.at(window), false);
    QCOMPARE(main.systemCommand(command), item);
    // The choice is applied, shown in the menu and written at once.
    QCOMPARE(env->desktop.above[window], item);
    QCOMPARE(env->desktop.menuItem.at(window), item);
    QCOMPARE(writtenChoices().onTopOf(QStringLiteral("FrmMain")), item);
    if (!item)
        return;
    QVERIFY(main.systemCommand(command));
    QCOMPARE(env->desktop.above[window], false);
    QCOMPARE(env->desktop.menuItem.at(window), false);
    QCOMPARE(writtenChoices().onTopOf(QStringLiteral("FrmMain")), false);

    // The item switches the place the window has, whoever set it.
    env->desktop.above[window] = true;
    QVERIFY(main.systemCommand(command));
    QCOMPARE(env->desktop.above[window], false);
}

void TestKeys::systemMenuItemMadeAnew()
{
    FrmMain &main = start();
    main.systemCommand(Foreground::kOnTopCommand);
    // The native window made anew has a new menu, and is nowhere above:
    // both are put right.
    env->desktop.menuItem.clear();
    env->desktop.above.clear();
    // Made anew as Qt does when the window's flags change (the program
    // itself never changes them).
    main.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    main.show();
    QVERIFY(main.windowHandle());
    QCOMPARE(env->desktop.menuItem.at(main.windowHandle()), true);
    QCOMPARE(env->desktop.above.at(main.windowHandle()), true);
}

void TestKeys::choicesWrittenBesideConfig()
{
    // The program folder cannot hold config.mvd (a folder in its place):
    // the settings go to the per-user folder, and the choices with them.
    QVERIFY(QDir(env->folder).mkdir(QStringLiteral("config.mvd")));
    env->writeFile(QLatin1String(ChoicesFile::kFileName), "[keys]\nchat=Alt+F1\n");
    FrmMain &main = start();
    QCOMPARE(env->desktop.taken.at(kChatKey), key("Ctrl+Shift+F7"));
    env->desktop.above[main.windowHandle()] = true;
    end();
    const Choices user = ChoicesFile::read(env->userFile(QLatin1String(ChoicesFile::kFileName)));
    QCOMPARE(user.chatKey, QStringLiteral("Ctrl+Shift+F7"));
    QVERIFY(user.onTopOf(QStringLiteral("FrmMain")));
    QCOMPARE(env->readFile(QLatin1String(ChoicesFile::kFileName)), QByteArray("[keys]\nchat=Alt+F1\n"));

    // The next start reads them there.
    env->writeUserFile(QLatin1String(ChoicesFile::kFileName), "[keys]\nchat=Alt+F2\n");
    start();
    QCOMPARE(env->desktop.taken.at(kChatKey), key("Alt+F2"));
}

void TestKeys::nothingWrittenWithoutConfig()
{
    // No config.mvd could be written anywhere: nor is marshveil.ini, at a
    // change or at the end.
    env->userFolder.clear();
    QVERIFY(QDir(env->folder).mkdir(QStringLiteral("config.mvd")));
    FrmMain &main = start();
    main.systemCommand(Foreground::kOnTopCommand);
    end();
    QVERIFY(!QFileInfo::exists(env->programFile(QLatin1String(ChoicesFile::kFileName))));
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
