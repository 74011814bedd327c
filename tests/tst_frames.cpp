// Windows placed by their outer frame, whenever the window manager states
// the frame: asked for before a window is first shown, or stated later with
// no event of the window's own (a busy desktop), or stated anew. The
// stand-in window manager (TestFrameSource) states a frame the size of the
// design's example: 4 pixels each side and a title bar of 20, so that the
// main window, 206 pixels wide inside, is 3210 twips wide outside.
//
// Qt's offscreen platform runs here without frames of its own (see main()):
// as under an X window manager, whose frame Qt knows only once it is drawn,
// the only frame is the one the stand-in states.
#include "ProgramRun.h"
#include "TestEnvironment.h"
#include "app/FrmMain.h"
#include "core/App.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/TextListView.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

const QMargins kFrame(4, 24, 4, 4);
const QByteArray kDesignExample = "1,0,0,1,0,0,50,50,\"12.4\",12150,0,9570,5330,0,1\r\n";

using Run = ProgramRun;

// Where a window's outer frame stands on the screen, in pixels: its inside
// as the platform has it, with `frame` around it.
QRect outer(const Form &window, const QMargins &frame)
{
    return window.windowHandle()->geometry().marginsAdded(frame);
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Field 10 of a config.mvd line.
int mainLeftIn(const QByteArray &line)
{
    return line.split(',').value(9).toInt();
}

// Which window a case opens, and where its outer frame of that size must
// stand on the 1024 x 768 screen.
using Open = std::function<Form &(App &)>;
using Expected = std::function<bool(const QRect &outer)>;

} // namespace

Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(std::optional<QMargins>)

class TestFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QWidget probe;
        probe.winId();
        QVERIFY2(probe.windowHandle()->frameMargins().isNull(),
                 "the platform draws frames of its own; run this test through its own main()");
    }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void firstRunWritesTheOuterWidth_data();
    void firstRunWritesTheOuterWidth();
    void placementHoldsWhenTheFrameComesLate_data();
    void placementHoldsWhenTheFrameComesLate();
    void frameStatedAnew_data();
    void frameStatedAnew();
    void everyWindowAskedBeforeItIsShown();
    void listsFollowTheFrame();
};

void TestFrames::firstRunWritesTheOuterWidth_data()
{
    QTest::addColumn<bool>("states");
    QTest::addColumn<std::optional<QMargins>>("answer");
    QTest::addColumn<int>("atStart"); // field 10 as the first start writes it
    QTest::addColumn<int>("atClose"); // as the close writes it, the window unmoved
    // The frame known before the file is written: the design's own example.
    QTest::newRow("frame stated when asked")
        << true << std::optional<QMargins>(kFrame) << 12150 << 12150;
    // No answer in time: the file keeps the guess (the inside), and the
    // window, once the frame comes, stands flush with the edge by it.
    QTest::newRow("frame stated after the file is written")
        << true << std::optional<QMargins>() << 12270 << 12150;
    // No window manager that states frames, and none drawn.
    QTest::newRow("no frame") << false << std::optional<QMargins>() << 12270 << 12270;
}

void TestFrames::firstRunWritesTheOuterWidth()
{
    QFETCH(bool, states);
    QFETCH(std::optional<QMargins>, answer);
    QFETCH(int, atStart);
    QFETCH(int, atClose);
    TestEnvironment env;
    env.frames.states = states;
    env.frames.answer = answer;
    Run run(env);
    FrmMain &main = run.start();
    const QByteArray first = env.readFile(QStringLiteral("config.mvd"));
    QCOMPARE(mainLeftIn(first), atStart);
    if (answer)
        QCOMPARE(first, kDesignExample);
    if (states && !answer)
        env.frames.state(main.windowHandle(), kFrame);
    QCOMPARE(main.Left() + main.Width(), 15360.0);
    run.close();
    QCOMPARE(mainLeftIn(env.readFile(QStringLiteral("config.mvd"))), atClose);
}

void TestFrames::placementHoldsWhenTheFrameComesLate_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<QString>("where");

    const Open mainWindow = [](App &app) -> Form & { return *app.frmMain.get(); };
    const Open viewer = [](App &app) -> Form & { return *app.frmMap.get(); };
    const Open options = [](App &app) -> Form & { return app.frmOption.show(); };
    const Open chat = [](App &app) -> Form & { return app.frmChat.show(); };
    const Open exam = [](App &app) -> Form & { return app.frmExam.show(); };

    const Expected topRight = [](const QRect &r) { return r.right() == 1023 && r.top() == 0; };
    // 5790 twips square; the bottom corner keeps 400 twips above the
    // screen's bottom: 5330 twips, 355.33 pixels.
    const Expected bottomRight = [](const QRect &r) { return r == QRect(638, 355, 386, 386); };
    const Expected centred = [](const QRect &r) {
        return std::abs(2 * r.x() + r.width() - 1024) <= 1
            && std::abs(2 * r.y() + r.height() - 768) <= 1;
    };
    // The designed outer height, 2865 twips, above the bottom gap: 8255
    // twips, 550.33 pixels.
    const Expected bottomLeft = [](const QRect &r) { return r.topLeft() == QPoint(0, 550); };
    const Expected bottomLeftScreenWide = [](const QRect &r) {
        return r.topLeft() == QPoint(0, 550) && r.width() == 1024;
    };

    QTest::newRow("main window, first run: flush with the top right")
        << mainWindow << topRight << QStringLiteral("right edge at 1023, top at 0");
    QTest::newRow("viewer docked at the bottom right")
        << viewer << bottomRight << QStringLiteral("386x386 at (638, 355)");
    QTest::newRow("options window centred")
        << options << centred << QStringLiteral("centred on 1024x768");
    QTest::newRow("chat window at the bottom left")
        << chat << bottomLeft << QStringLiteral("top left at (0, 550)");
    QTest::newRow("exam window at the bottom left, as wide as the screen")
        << exam << bottomLeftScreenWide << QStringLiteral("1024 wide, top left at (0, 550)");
}

void TestFrames::placementHoldsWhenTheFrameComesLate()
{
    QFETCH(Open, open);
    QFETCH(Expected, expected);
    QFETCH(QString, where);
    TestEnvironment env;
    env.installSampleData(false);
    env.frames.states = true; // and answers only later
    Run run(env);
    run.start();
    Form &window = open(*run.app);
    QVERIFY(window.isVisible());

    // The frame arrives with no further event to the window: the window
    // must stand where its placement puts a frame of that size, at once.
    env.frames.state(window.windowHandle(), kFrame);
    const QRect seen = outer(window, kFrame);
    QVERIFY2(expected(seen),
             qPrintable(QStringLiteral("outer frame %1, expected %2").arg(describe(seen), where)));
    QCOMPARE(Twips::toPixels(window.Width(), 15), seen.width());
    QCOMPARE(Twips::toPixels(window.Left(), 15), seen.x());
}

void TestFrames::frameStatedAnew_data()
{
    QTest::addColumn<bool>("movedByThePlayer");
    // A window manager that answered the request with one frame and drew
    // another, or changed its theme: the window still stands where the
    // program put it, so it is put there again by the new frame.
    QTest::newRow("unmoved") << false;
    // Once the player has moved the window, it stays where it was put.
    QTest::newRow("moved by the player") << true;
}

void TestFrames::frameStatedAnew()
{
    QFETCH(bool, movedByThePlayer);
    TestEnvironment env;
    env.frames.states = true;
    env.frames.answer = kFrame;
    Run run(env);
    FrmMain &main = run.start();
    QCOMPARE(outer(main, kFrame), QRect(1024 - 214, 0, 214, 225));

    // The player drags the window by its title bar: the window system
    // moves the inside, not the program.
    if (movedByThePlayer)
        main.windowHandle()->setPosition(300, 200);
    const QRect before = main.windowHandle()->geometry();
    const QMargins thinner(1, 20, 1, 1);
    env.frames.state(main.windowHandle(), thinner);
    if (movedByThePlayer) {
        QCOMPARE(main.windowHandle()->geometry(), before);
    } else {
        QCOMPARE(outer(main, thinner), QRect(1024 - 208, 0, 208, 218));
        QCOMPARE(main.Left(), 15360.0 - 208 * 15);
    }
}

void TestFrames::everyWindowAskedBeforeItIsShown()
{
    TestEnvironment env;
    env.frames.states = true;
    env.frames.answer = kFrame;
    Run run(env);
    run.start();
    run.app->frmOption.show();
    run.app->frmChat.show();
    run.app->frmExam.show();
    const Form *const windows[] = {run.app->frmMain.get(), run.app->frmMap.get(),
                                   run.app->frmOption.get(), run.app->frmChat.get(),
                                   run.app->frmExam.get()};
    QCOMPARE(env.frames.askedWhileShown, 0);
    for (const Form *window : windows) {
        const auto &asked = env.frames.asked;
        QVERIFY2(std::count(asked.begin(), asked.end(), window->windowHandle()) == 1,
                 qPrintable(window->objectName()));
        // Placed by the frame stated when asked, from the first show on.
        QCOMPARE(Twips::toPixels(window->Width(), 15), outer(*window, kFrame).width());
        QCOMPARE(Twips::toPixels(window->Left(), 15), outer(*window, kFrame).x());
    }
}

void TestFrames::listsFollowTheFrame()
{
    // The chat window's list is as wide as the window's outer width allows
    // (100 twips less); the outer width grows when the frame comes.
    TestEnvironment env;
    env.installSampleData(false);
    env.frames.states = true;
    Run run(env);
    run.start();
    FrmChat &chat = run.app->frmChat.show();
    env.frames.state(chat.windowHandle(), kFrame);
    const int outerWidth = outer(chat, kFrame).width();
    QCOMPARE(chat.LstChatInfo->width(), Twips::toPixels(outerWidth * 15.0 - 100, 15));
}

int main(int argc, char *argv[])
{
    // Qt's offscreen platform without frames of its own, on a screen of the
    // stand-in's size (1024 x 768 at 96 dpi). The platform's options are
    // separated by colons, so the configuration is named by a relative path
    // (a Windows path holds a colon).
    QTemporaryDir folder;
    QFile configuration(folder.filePath(QStringLiteral("frameless.json")));
    if (!configuration.open(QIODevice::WriteOnly)
        || configuration.write(R"({"windowFrameMargins": false, "screens": [{"name": "",
            "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
            < 0)
        return 1;
    configuration.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=frameless.json");
    QApplication application(argc, argv);
    QDir::setCurrent(before);
    TestFrames test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frames.moc"
