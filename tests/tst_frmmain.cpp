// The main window: its controls, start-up with and without config.mvd, where
// config.mvd is kept, and shut-down.
#include "Permissions.h"
#include "ProgramRun.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/ApplicationSetup.h"
#include "app/FrmMain.h"
#include "core/ChoicesFile.h"
#include "core/SettingsFile.h"
#include "core/TextBox.h"
#include "lookup/FrmExam.h"
#include "maptools/FileListBox.h"
#include "maptools/FrmMap.h"
#include "maptools/PictureBox.h"
#include "tools/LinkLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Qt's offscreen platform draws a frame of 2 pixels a side, known once the
// native window exists, as Windows knows its own: the main window, 206
// pixels wide inside, is 3150 twips wide outside, flush with the right edge.
const QByteArray kFirstRunLine = "1,0,0,1,0,0,50,50,\"12.4\",12210,0,9570,5330,0,1\r\n";

using Run = ProgramRun;

Settings settingsWith(const std::function<void(Settings &)> &change)
{
    Settings s;
    s.MapWindowOpen = 1;
    s.MapLocked = 1;
    s.MapRange = {0, 0, 50, 50};
    s.CurrentEmendation = QStringLiteral("12.4");
    s.MainWindowPos = {300, 450};
    s.MapWindowPos = {1500, 1500};
    s.RangeStyle = {0, 1};
    change(s);
    return s;
}

// A config.mvd with the viewer left where it stands (not docked).
void writeUnlocked(const TestEnvironment &env)
{
    env.writeFile(QStringLiteral("config.mvd"),
                  SettingsFile::format(settingsWith([](Settings &s) { s.MapLocked = 0; })));
}

Settings written(const TestEnvironment &env)
{
    Settings s;
    SettingsFile::read(env.programFile(QStringLiteral("config.mvd")), s);
    return s;
}

// The state of the program folder for the settings-location cases.
enum class Folder { Writable, ReadOnly, Missing, ReadOnlyFile, UnreadableFile, FileIsFolder };
// Where the settings of a start came from, and where the close wrote them.
enum class From { FirstRun, ProgramFile, UserFile };
enum class To { ProgramFolder, UserFolder };

const QFileDevice::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
const QFileDevice::Permissions kReadOnlyFile = QFile::ReadOwner;
const QFileDevice::Permissions kUnreadableFile = QFile::WriteOwner;

// Distinct main window positions tell which file a start read.
const QByteArray kProgramLine = SettingsFile::format(settingsWith([](Settings &) {}));
const QByteArray kUserLine = SettingsFile::format(settingsWith([](Settings &s) {
    s.MainWindowPos = {600, 900};
}));

// Something other than a file, made at a path for config.mvd to lead to.
using MakeNode = std::function<bool(const QString &path)>;

bool makeFolder(const QString &path)
{
    return QDir().mkdir(path);
}

#ifndef Q_OS_WIN
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
#endif

// What lies at a path, a link there followed.
QString kindOf(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return !info.exists() ? QStringLiteral("nothing") : info.isDir() ? QStringLiteral("folder") : QStringLiteral("file");
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return S_ISDIR(st.st_mode) ? QStringLiteral("folder")
        : S_ISFIFO(st.st_mode) ? QStringLiteral("FIFO")
        : S_ISREG(st.st_mode)  ? QStringLiteral("file")
                               : QStringLiteral("other");
#endif
}

} // namespace

Q_DECLARE_METATYPE(MakeNode)
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(From)
Q_DECLARE_METATYPE(To)

class TestFrmMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void captionAndControls();
    void tintedFrames();
    void keyboardOrder();
    void firstRun();
    void firstRunWithoutWritableFolder();
    void mapWindowClosedAtLastEnd();
    void unlockedMapStaysPut();
    void examWindowReopens();
    void closingRewritesTheFile();
    void secondStartRestoresPositions();
    void damagedFilePlacesAtOrigin();
    void closedViewerKeepsItsStoredPosition();
    void positionBeyond16BitsIsNotStored();
    void settingsLocation_data();
    void settingsLocation();
    void folderTurnsReadOnlyBeforeClose();
    void configLinkedToWhatIsNoFile_data();
    void configLinkedToWhatIsNoFile();
};

void TestFrmMain::initTestCase()
{
    // Read-only folders must be read-only to this test even as the superuser.
    QVERIFY(bindToFilePermissions());
}

void TestFrmMain::captionAndControls()
{
    TestEnvironment env;
    Run run(env);
    FrmMain &main = run.start();
    QCOMPARE(main.windowTitle(), QStringLiteral("Marshveil  Ver：1.2.2"));
    // Twips to pixels at 15 a pixel, relative to each control's frame.
    QCOMPARE(main.size(), QSize(206, 197));
    QCOMPARE(main.FraCoordinate->geometry(), QRect(0, 4, 101, 77));
    QCOMPARE(main.TxtMapCoordinate[1]->geometry(), QRect(52, 32, 45, 18));
    QCOMPARE(main.CmoMapList->geometry(), QRect(4, 16, 93, 20));
    QCOMPARE(main.Frame6->geometry(), QRect(104, 4, 101, 93));
    QCOMPARE(main.CmdSubProgram[3]->geometry(), QRect(52, 36, 45, 17));
    QCOMPARE(main.Label3[0]->geometry(), QRect(0, 164, 205, 13));
    QVERIFY(!main.FilMap->isVisible());
    QCOMPARE(main.TxtMapCoordinate[0]->toolTip(), QStringLiteral("查找对应地点横坐标"));
    QCOMPARE(main.CmdMapCoordinateRefresh->text(), QStringLiteral("刷新坐标"));
    QCOMPARE(main.CmoMapList->toolTip(), QStringLiteral("选择地图"));
    QCOMPARE(main.TxtStarStone[2]->text(), QString());

    // Every control can be found by its name and spoken by a screen reader.
    const char *const names[] = {"FraCoordinate", "Label1(0)", "TxtMapCoordinate(0)",
                                 "Label1(1)", "TxtMapCoordinate(1)", "CmdMapCoordinateRefresh",
                                 "Frame2", "CmoMapList", "FilMap", "Frame6", "Label9",
                                 "TxtStarStone(0)", "Label11", "TxtStarStone(1)", "Label10",
                                 "LblStarStone", "CmdStarStone", "TxtStarStone(2)", "Frame5",
                                 "CmdSubProgram(0)", "CmdSubProgram(3)", "Label3(0)", "Label3(7)"};
    for (const char *name : names)
        QVERIFY2(main.findChild<QWidget *>(QString::fromLatin1(name)), name);
    for (QWidget *w : main.findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&main))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

// The tool buttons' frame and the calculator's have the system's scroll-bar
// colour as their back colour, over the whole frame, caption line included,
// with the program's look of group boxes; the map and coordinate frames keep
// the window's.
void TestFrmMain::tintedFrames()
{
    const QString sheet = qApp->styleSheet();
    const QFont font = QApplication::font();
    setUpApplication();
    const auto restore = qScopeGuard([&] {
        qApp->setStyleSheet(sheet);
        QApplication::setFont(font);
    });
    TestEnvironment env;
    env.scrollBar = 0x3a7d44;
    Run run(env);
    FrmMain &main = run.start();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QImage window = main.grab().toImage();
    // Spots of each frame that no control covers: right of its caption, and
    // inside its outline between its controls (the calculator's: between the
    // level box and "级星石"; the buttons': between 地图 and 聊天).
    const auto spots = [](const QGroupBox *frame, QPoint inside) {
        return QList<QPoint>{QPoint(frame->width() - 4, 2), inside};
    };
    const std::pair<const QGroupBox *, QPoint> tinted[] = {{main.Frame6, QPoint(58, 40)},
                                                           {main.Frame5, QPoint(50, 24)}};
    for (const auto &[frame, inside] : tinted) {
        for (const QPoint &at : spots(frame, inside)) {
            QVERIFY2(!frame->childAt(at), qPrintable(frame->objectName()));
            QCOMPARE(window.pixelColor(frame->mapTo(&main, at)), QColor(0x3a, 0x7d, 0x44));
        }
        // Its outline shows on it.
        QVERIFY(window.pixelColor(frame->mapTo(&main, QPoint(0, frame->height() / 2)))
                != QColor(0x3a, 0x7d, 0x44));
        // The captions keep the window's text colour.
        QCOMPARE(frame->palette().color(QPalette::WindowText),
                 main.palette().color(QPalette::WindowText));
    }
    const std::pair<const QGroupBox *, QPoint> plain[] = {{main.FraCoordinate, QPoint(50, 54)},
                                                          {main.Frame2, QPoint(50, 38)}};
    for (const auto &[frame, inside] : plain) {
        for (const QPoint &at : spots(frame, inside)) {
            QVERIFY2(!frame->childAt(at), qPrintable(frame->objectName()));
            QCOMPARE(window.pixelColor(frame->mapTo(&main, at)),
                     main.palette().color(QPalette::Window));
        }
    }
}

static const QWidget *nextTabStop(const QWidget *w)
{
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
    return w;
}

void TestFrmMain::keyboardOrder()
{
    TestEnvironment env;
    Run run(env);
    FrmMain &main = run.start();
    const QWidget *const expected[] = {
        main.TxtMapCoordinate[0], main.TxtMapCoordinate[1], main.CmoMapList,
        main.CmdMapCoordinateRefresh, main.CmdSubProgram[0], main.CmdSubProgram[1],
        main.TxtStarStone[0], main.CmdStarStone, main.TxtStarStone[1], main.TxtStarStone[2],
        main.CmdSubProgram[2], main.CmdSubProgram[3]};
    for (std::size_t i = 1; i < std::size(expected); ++i)
        QCOMPARE(nextTabStop(expected[i - 1]), expected[i]);
}

void TestFrmMain::firstRun()
{
    TestEnvironment env;
    Run run(env);
    FrmMain &main = run.start();
    // The file exists at once, with the defaults, the main window flush
    // with the right edge by its outer width.
    QCOMPARE(env.readFile(QStringLiteral("config.mvd")), kFirstRunLine);
    QCOMPARE(main.Width(), 3150.0);
    QCOMPARE(main.Left(), 12210.0);
    QCOMPARE(main.Top(), 0.0);
    FrmMap *map = run.app->frmMap.get();
    QVERIFY(map && map->isVisible());
    QCOMPARE(map->Left(), 9570.0);
    QCOMPARE(map->Top(), 5330.0);
    QVERIFY(!map->ShpBound.isVisible());
    QVERIFY(!run.app->frmExam.exists());
    QCOMPARE(main.TxtMapCoordinate[0]->text(), QStringLiteral("0"));
    QCOMPARE(run.app->settings.CurrentEmendation, QStringLiteral("12.4"));
    // Closed with nothing moved, it writes the same line again.
    run.close();
    QCOMPARE(env.readFile(QStringLiteral("config.mvd")), kFirstRunLine);
}

void TestFrmMain::firstRunWithoutWritableFolder()
{
    TestEnvironment env;
    env.folder = env.dir.filePath(QStringLiteral("not/there"));
    Run run(env);
    run.start();
    QCOMPARE(run.app->settings.MapLocked, std::int16_t(1));
    QVERIFY(!QFile::exists(env.programFile(QStringLiteral("config.mvd"))));
    run.close();
}

void TestFrmMain::mapWindowClosedAtLastEnd()
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("config.mvd"),
                  ",0,0,1,0,0,50,50,\"12.4\",300,450,1500,1500,0,1\r\n");
    env.writeFile(QStringLiteral("map/沼泽镇.gif"), "");
    Run run(env);
    FrmMain &main = run.start();
    FrmMap *map = run.app->frmMap.get();
    QVERIFY(map);            // loaded, for the marker
    QVERIFY(!map->isVisible());
    QCOMPARE(main.CmoMapList->count(), 1);
    QCOMPARE(main.CmoMapList->currentIndex(), -1);
    run.close();
    // The empty first field is written back empty.
    QVERIFY(env.readFile(QStringLiteral("config.mvd")).startsWith(",0,0,1,"));
}

void TestFrmMain::unlockedMapStaysPut()
{
    TestEnvironment env;
    writeUnlocked(env);
    Run run(env);
    FrmMain &main = run.start();
    QCOMPARE(main.Left(), 300.0);
    QCOMPARE(main.Top(), 450.0);
    FrmMap *map = run.app->frmMap.get();
    QVERIFY(map->isVisible());
    QCOMPARE(map->Left(), 1500.0);
    QCOMPARE(map->Top(), 1500.0);
}

void TestFrmMain::examWindowReopens()
{
    TestEnvironment env;
    {
        Run run(env);
        run.start();
        run.app->frmExam.show();
        run.app->settings.ExamWindowOpen = 1;
        run.close();
        // Ending the program does not run the exam window's close step.
        QCOMPARE(run.app->settings.ExamWindowOpen, std::int16_t(1));
    }
    {
        Run run(env);
        run.start();
        QVERIFY(run.app->frmExam.get() && run.app->frmExam.get()->isVisible());
        QVERIFY(!run.app->frmChat.exists());
        QVERIFY(!run.app->frmOption.exists());
        run.app->frmExam.unload();
        QCOMPARE(run.app->settings.ExamWindowOpen, std::int16_t(0));
        run.close();
    }
    {
        Run run(env);
        run.start();
        QVERIFY(!run.app->frmExam.exists());
    }
}

void TestFrmMain::closingRewritesTheFile()
{
    TestEnvironment env;
    const QByteArray line = SettingsFile::format(settingsWith([](Settings &s) { s.MapLocked = 0; }));
    env.writeFile(QStringLiteral("config.mvd"), line.chopped(2) + ",left over\r\nsecond line\r\n");
    Run run(env);
    run.start();
    run.close();
    QCOMPARE(env.readFile(QStringLiteral("config.mvd")), line);
}

void TestFrmMain::secondStartRestoresPositions()
{
    TestEnvironment env;
    {
        Run run(env);
        FrmMain &main = run.start();
        main.setLeft(1200);
        main.setTop(2400);
        run.app->settings.MapLocked = 0;
        run.app->frmMap.get()->setLeft(3000);
        run.app->frmMap.get()->setTop(-450);
        run.close();
    }
    Settings written;
    QCOMPARE(SettingsFile::read(env.programFile(QStringLiteral("config.mvd")), written), 15);
    QCOMPARE(written.MainWindowPos[0], std::int16_t(1200));
    QCOMPARE(written.MapWindowPos[1], std::int16_t(-450));
    // The viewer's own close step runs after the file is written.
    QCOMPARE(written.MapWindowOpen.value_or(-1), 1.0);
    Run run(env);
    FrmMain &main = run.start();
    QCOMPARE(main.Left(), 1200.0);
    QCOMPARE(main.Top(), 2400.0);
    QCOMPARE(run.app->frmMap.get()->Left(), 3000.0);
    QCOMPARE(run.app->frmMap.get()->Top(), -450.0);
}

void TestFrmMain::damagedFilePlacesAtOrigin()
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("config.mvd"), "1,0,0,1,0,0,50,50,\"12.4\",abc,0\r\n");
    Run run(env);
    FrmMain &main = run.start();
    QCOMPARE(main.Left(), 0.0);
    QCOMPARE(main.Top(), 0.0);
    // The map window docks as the fields read say.
    QCOMPARE(run.app->frmMap.get()->Left(), 15360.0 - 5790.0);
    run.close();
    // The next close writes a complete line.
    Settings read;
    QCOMPARE(SettingsFile::read(env.programFile(QStringLiteral("config.mvd")), read), 15);
}

void TestFrmMain::closedViewerKeepsItsStoredPosition()
{
    TestEnvironment env;
    writeUnlocked(env);
    Run run(env);
    run.start();
    run.app->frmMap.get()->setLeft(4500);
    run.app->frmMap.unload();
    QVERIFY(!run.app->frmMap.exists());
    QCOMPARE(run.app->settings.MapWindowPos[0], std::int16_t(4500));
    QVERIFY(!run.app->settings.mapWindowOpen());
    run.close();
    QCOMPARE(written(env).MapWindowPos[0], std::int16_t(4500));
    QCOMPARE(written(env).MapWindowOpen.value_or(-1), 0.0);
}

void TestFrmMain::positionBeyond16BitsIsNotStored()
{
    TestEnvironment env;
    writeUnlocked(env);
    Run run(env);
    run.start();
    run.app->frmMap.get()->setLeft(45000); // 3000 pixels: beyond 32767 twips
    run.close();
    QCOMPARE(written(env).MapWindowPos[0], std::int16_t(1500));
    QCOMPARE(written(env).MainWindowPos[0], std::int16_t(300));
}

void TestFrmMain::settingsLocation_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<bool>("programFile");
    QTest::addColumn<bool>("userFile");
    QTest::addColumn<From>("from");
    QTest::addColumn<To>("to");

    // A program folder that can hold config.mvd is used as ever, whatever
    // the per-user folder holds.
    QTest::newRow("writable folder, first run")
        << Folder::Writable << false << false << From::FirstRun << To::ProgramFolder;
    QTest::newRow("writable folder, per-user file ignored")
        << Folder::Writable << true << true << From::ProgramFile << To::ProgramFolder;
    // Otherwise the per-user folder. (On Windows Qt gives folders no
    // permission bits, and reading cannot be taken from a file: only a
    // read-only config.mvd shows there.)
#ifndef Q_OS_WIN
    QTest::newRow("read-only folder, first run")
        << Folder::ReadOnly << false << false << From::FirstRun << To::UserFolder;
    QTest::newRow("read-only folder, per-user file")
        << Folder::ReadOnly << false << true << From::UserFile << To::UserFolder;
    QTest::newRow("read-only folder, per-user file over the folder's")
        << Folder::ReadOnly << true << true << From::UserFile << To::UserFolder;
    // The folder's own file is still read while there is no per-user one.
    QTest::newRow("read-only folder, its file read")
        << Folder::ReadOnly << true << false << From::ProgramFile << To::UserFolder;
    QTest::newRow("unreadable config.mvd")
        << Folder::UnreadableFile << true << false << From::FirstRun << To::UserFolder;
#endif
    QTest::newRow("read-only config.mvd")
        << Folder::ReadOnlyFile << true << false << From::ProgramFile << To::UserFolder;
    QTest::newRow("config.mvd is a folder")
        << Folder::FileIsFolder << false << true << From::UserFile << To::UserFolder;
    QTest::newRow("no program folder")
        << Folder::Missing << false << false << From::FirstRun << To::UserFolder;
}

void TestFrmMain::settingsLocation()
{
    QFETCH(Folder, folder);
    QFETCH(bool, programFile);
    QFETCH(bool, userFile);
    QFETCH(From, from);
    QFETCH(To, to);

    const QString config = QStringLiteral("config.mvd");
    // marshveil.ini goes with config.mvd: read beside the file read, written
    // beside the file written.
    const QString choices = QLatin1String(ChoicesFile::kFileName);
    const QByteArray programChoices = "[keys]\nchat=Alt+F1\n";
    const QByteArray userChoices = "[keys]\nchat=Alt+F2\n";
    TestEnvironment env;
    if (folder == Folder::Missing)
        env.folder = env.dir.filePath(QStringLiteral("not/there"));
    if (programFile) {
        env.writeFile(config, kProgramLine);
        env.writeFile(choices, programChoices);
    }
    if (userFile) {
        env.writeUserFile(config, kUserLine);
        env.writeUserFile(choices, userChoices);
    }
    if (folder == Folder::FileIsFolder)
        QVERIFY(QDir(env.folder).mkdir(config));
    const QString chatKey = from == From::FirstRun      ? QStringLiteral("Ctrl+Shift+F7")
                            : from == From::ProgramFile ? QStringLiteral("Alt+F1")
                                                        : QStringLiteral("Alt+F2");

    {
        std::optional<ScopedPermissions> permissions;
        if (folder == Folder::ReadOnly)
            permissions.emplace(env.folder, kReadOnlyFolder);
        else if (folder == Folder::ReadOnlyFile)
            permissions.emplace(env.programFile(config), kReadOnlyFile);
        else if (folder == Folder::UnreadableFile)
            permissions.emplace(env.programFile(config), kUnreadableFile);

        Run run(env);
        FrmMain &main = run.start();
        const double expectedLeft = from == From::FirstRun      ? 15360 - main.Width()
                                    : from == From::ProgramFile ? 300
                                                                : 600;
        QCOMPARE(main.Left(), expectedLeft);
        if (from == From::FirstRun) {
            // A first run writes its defaults at once, to where they belong.
            const QByteArray firstLine = to == To::ProgramFolder ? env.readFile(config)
                                                                 : env.readUserFile(config);
            QCOMPARE(firstLine, kFirstRunLine);
        }
        QCOMPARE(env.desktop.taken.at(1).text(), chatKey);
        main.setLeft(1800);
        env.desktop.above[main.windowHandle()] = true;
        run.close();
    }

    // Where the close wrote, and that the other place was left as it was.
    const QString writtenPath =
        to == To::ProgramFolder ? env.programFile(config) : env.userFile(config);
    Settings s;
    QCOMPARE(SettingsFile::read(writtenPath, s), 15);
    QCOMPARE(s.MainWindowPos[0], std::int16_t(1800));
    const Choices written = ChoicesFile::read(ChoicesFile::beside(writtenPath));
    QCOMPARE(written.chatKey, chatKey);
    QVERIFY(written.onTopOf(QStringLiteral("FrmMain")));
    if (to == To::ProgramFolder) {
        QCOMPARE(env.readUserFile(config), userFile ? kUserLine : QByteArray());
        QCOMPARE(env.readUserFile(choices), userFile ? userChoices : QByteArray());
        // Nothing is made in the per-user folder.
        QCOMPARE(QFileInfo::exists(env.userFolder), userFile);
    } else {
        QCOMPARE(env.readFile(config), programFile ? kProgramLine : QByteArray());
        QCOMPARE(env.readFile(choices), programFile ? programChoices : QByteArray());
    }
}

void TestFrmMain::folderTurnsReadOnlyBeforeClose()
{
    const QString config = QStringLiteral("config.mvd");
    TestEnvironment env;
#ifdef Q_OS_WIN
    // Qt gives Windows folders no permission bits: there the file turns
    // read-only.
    const QString locked = env.programFile(config);
    const QFileDevice::Permissions lockedPermissions = kReadOnlyFile;
#else
    const QString locked = env.folder;
    const QFileDevice::Permissions lockedPermissions = kReadOnlyFolder;
#endif
    env.writeFile(config, kProgramLine);
    {
        Run run(env);
        FrmMain &main = run.start();
        QCOMPARE(main.Left(), 300.0);
        main.setLeft(1800);
        ScopedPermissions readOnly(locked, lockedPermissions);
        run.close();
    }
    QCOMPARE(env.readFile(config), kProgramLine);
    Settings s;
    QCOMPARE(SettingsFile::read(env.userFile(config), s), 15);
    QCOMPARE(s.MainWindowPos[0], std::int16_t(1800));

    // While the folder stays read-only, the next start finds them there.
    ScopedPermissions readOnly(locked, lockedPermissions);
    Run run(env);
    QCOMPARE(run.start().Left(), 1800.0);
}

void TestFrmMain::configLinkedToWhatIsNoFile_data()
{
    QTest::addColumn<MakeNode>("make");
    QTest::addColumn<QString>("kind"); // what it is, before and after
#ifndef Q_OS_WIN
    QTest::newRow("a FIFO") << MakeNode(makeFifo) << "FIFO";
#endif
    QTest::newRow("a folder") << MakeNode(makeFolder) << "folder";
}

void TestFrmMain::configLinkedToWhatIsNoFile()
{
    QFETCH(MakeNode, make);
    QFETCH(QString, kind);
    TestEnvironment env;
    env.userFolder.clear();
    const QString config = env.programFile(QStringLiteral("config.mvd"));
    const QString elsewhere = env.programFile(QStringLiteral("elsewhere"));
    QVERIFY(make(elsewhere));
    QCOMPARE(kindOf(elsewhere), kind);
    QVERIFY(QFile::link(elsewhere, config));
#ifdef Q_OS_WIN
    // On Windows QFile::link makes a shortcut, a file of its own that the
    // system does not follow: the program reads it as a damaged config.mvd
    // and at close writes its settings in the shortcut's place. What it
    // pointed at stays as it was.
    {
        Run run(env);
        QVERIFY(run.start().isVisible());
        run.close();
    }
    Settings written;
    QCOMPARE(SettingsFile::read(config, written), 15);
#else
    // config.mvd leads to something that is not a file, and there is no
    // per-user folder to keep the settings in instead: as with a read-only
    // folder, the program starts with the defaults and writes nothing, and
    // what config.mvd leads to stays as it was.
    {
        Run run(env);
        FrmMain &main = run.start();
        QCOMPARE(run.app->settings.CurrentEmendation, QStringLiteral("12.4"));
        QVERIFY(main.isVisible());
        run.close();
    }
    const QFileInfo link(config);
    QVERIFY(link.isSymLink());
    QCOMPARE(link.symLinkTarget(), elsewhere);
#endif
    QCOMPARE(kindOf(elsewhere), kind);
    // Nothing else was written beside it: on Windows marshveil.ini goes
    // with the config.mvd written.
    const QStringList beside =
        QDir(env.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
#ifdef Q_OS_WIN
    QCOMPARE(beside, (QStringList{QStringLiteral("config.mvd"), QStringLiteral("elsewhere"),
                                  QStringLiteral("marshveil.ini")}));
#else
    QCOMPARE(beside, (QStringList{QStringLiteral("config.mvd"), QStringLiteral("elsewhere")}));
#endif
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
