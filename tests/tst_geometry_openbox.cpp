// The real program under a real window manager (openbox on Xvfb, 1024 x 768):
// the outer frames of its windows, as the X server has them, stand where the
// program puts them, at every start. Without a window manager a window's
// frame is its inside and arrives at once; under one it arrives a little
// after the window is shown, and a window placed before it is known must be
// placed again once it is.
//
// The windows are read from outside with xprop and xwininfo; every wait is
// bounded by a deadline and ends as soon as what it waits for is there.
#include "core/Settings.h"
#include "core/SettingsFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTwipsPerPixel = 15;
// Generous, as they only bound a failure: the sanitizer build on a busy
// machine starts slowly, and openbox, reading its fonts at start-up while it
// holds the X server, has been seen to take over a minute.
constexpr int kDeadlineMs = 120000;
constexpr int kWindowManagerDeadlineMs = 240000;

const QString kMainTitle = QStringLiteral("Marshveil  Ver：1.2.2");
const QString kViewerTitle = QStringLiteral("地图查看器");
const QString kOptionsTitle = QStringLiteral("选项");

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A top-level window that the window manager manages, as the X server has it.
struct ManagedWindow {
    QString id;
    QRect inside;  // the program's own window, in screen coordinates
    QRect outer;   // with the window manager's frame around it
    bool framed = false;
};

int number(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The windows of the program that are on screen, by title.
std::map<QString, ManagedWindow> managedWindows()
{
    std::map<QString, ManagedWindow> windows;
    const QString list = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    const auto ids = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(list);
    for (auto it = ids; it.hasNext();) {
        ManagedWindow window;
        window.id = it.next().captured();
        const QString props = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window.id,
                                                            QStringLiteral("_NET_WM_NAME"),
                                                            QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto title = QRegularExpression(QStringLiteral("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\""))
                               .match(props);
        const auto extents = QRegularExpression(
                                 QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
                                 .match(props);
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window.id});
        if (!title.hasMatch() || !info.contains(QStringLiteral("IsViewable")))
            continue;
        window.inside = QRect(number(info, QStringLiteral("Absolute upper-left X")),
                              number(info, QStringLiteral("Absolute upper-left Y")),
                              number(info, QStringLiteral("Width")), number(info, QStringLiteral("Height")));
        window.outer = window.inside;
        if (extents.hasMatch()) {
            // left, right, top, bottom
            window.framed = true;
            window.outer.adjust(-extents.captured(1).toInt(), -extents.captured(3).toInt(),
                                extents.captured(2).toInt(), extents.captured(4).toInt());
        }
        windows[title.captured(1)] = window;
    }
    return windows;
}

QString describe(const std::map<QString, ManagedWindow> &windows)
{
    QStringList lines;
    for (const auto &[title, window] : windows) {
        const QRect &r = window.outer;
        lines << QStringLiteral("%1: outer %2x%3 at (%4, %5)%6")
                     .arg(title)
                     .arg(r.width())
                     .arg(r.height())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(window.framed ? QString() : QStringLiteral(", no frame yet"));
    }
    return lines.join(QStringLiteral("; "));
}

// What a start must show: a rule for the outer frame of each window named.
using FrameRule = std::function<bool(const QRect &outer)>;

FrameRule exactly(const QRect &expected)
{
    return [expected](const QRect &outer) { return outer == expected; };
}

// Centred on the screen: equal room on both sides, to the pixel.
bool centred(const QRect &outer)
{
    return std::abs(2 * outer.x() + outer.width() - kScreenWidth) <= 1
        && std::abs(2 * outer.y() + outer.height() - kScreenHeight) <= 1;
}

// Waits until every window named stands as its rule says; the windows as
// last seen otherwise.
std::optional<QString> waitForFrames(const std::map<QString, FrameRule> &rules,
                                     std::map<QString, ManagedWindow> *seen = nullptr)
{
    QDeadlineTimer deadline(kDeadlineMs);
    std::map<QString, ManagedWindow> windows;
    for (;;) {
        windows = managedWindows();
        bool all = true;
        for (const auto &[title, rule] : rules) {
            const auto it = windows.find(title);
            all = all && it != windows.end() && it->second.framed && rule(it->second.outer);
        }
        if (all) {
            if (seen)
                *seen = windows;
            return std::nullopt;
        }
        if (deadline.hasExpired())
            return describe(windows);
        QTest::qWait(50);
    }
}

// config.mvd with the viewer docked (or not) in the given corner, its stored
// position (6300, 1500) twips, (420, 100) pixels, and the main window at
// (12270, 0) twips, (818, 0) pixels.
QByteArray configLine(int corner, int locked)
{
    return QStringLiteral("1,0,%1,%2,0,0,50,50,\"10\",12270,0,6300,1500,0,1\r\n")
        .arg(corner)
        .arg(locked)
        .toLatin1();
}

// The viewer's outer frame docked in a corner: 5790 twips square (386 px);
// the bottom corners keep 400 twips (26.67 px) above the screen's bottom.
QRect dockedViewer(int corner)
{
    const bool right = corner == 0 || corner == 1;
    const bool bottom = corner == 0 || corner == 2;
    return {right ? kScreenWidth - 386 : 0, bottom ? 355 : 0, 386, 386};
}

} // namespace

class TestGeometryOpenbox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dockedViewerAtStart_data();
    void dockedViewerAtStart();
    void firstRunFlushWithTheRightEdge_data();
    void firstRunFlushWithTheRightEdge();
    void optionsWindowCentredByItsFrame_data();
    void optionsWindowCentredByItsFrame();

private:
    void start();
    // Closes the main window as the player does, through the window
    // manager, and waits for the program to end on its own.
    void closeProgram();
    Settings writtenSettings() const;

    QProcess m_windowManager;
    QTemporaryDir m_folder;
    QProcess m_program;
};

void TestGeometryOpenbox::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The program keeps config.mvd beside itself: a copy of it in a
    // folder of the test's own, without database or maps (none is needed).
    QVERIFY(QFile::copy(QStringLiteral(MARSHVEIL_PROGRAM), m_folder.filePath(QStringLiteral("marshveil"))));

    // The window manager, and a wait until it has taken the screen over.
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY2(m_windowManager.waitForStarted(), "openbox did not start");
    QString seen;
    const auto announced = [&seen] {
        seen = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return seen.contains(QStringLiteral("window id"));
    };
    QDeadlineTimer deadline(kWindowManagerDeadlineMs);
    QElapsedTimer took;
    took.start();
    while (!announced() && !deadline.hasExpired())
        QTest::qWait(50);
    qInfo("openbox took the screen over in %lld ms", qint64(took.elapsed()));
    QVERIFY2(seen.contains(QStringLiteral("window id")),
             qPrintable(QStringLiteral("openbox did not take the screen %1 over in time (%2); xprop said '%3'; "
                                       "openbox said '%4'")
                            .arg(qEnvironmentVariable("DISPLAY"),
                                 m_windowManager.state() == QProcess::Running
                                     ? QStringLiteral("running")
                                     : QStringLiteral("ended with %1").arg(m_windowManager.exitCode()),
                                 seen.trimmed(),
                                 QString::fromLocal8Bit(m_windowManager.readAll()).trimmed())));
}

void TestGeometryOpenbox::cleanupTestCase()
{
    m_windowManager.terminate();
    if (!m_windowManager.waitForFinished(10000))
        m_windowManager.kill();
}

void TestGeometryOpenbox::init()
{
    QFile::remove(m_folder.filePath(QStringLiteral("config.mvd")));
}

void TestGeometryOpenbox::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

void TestGeometryOpenbox::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("user")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(m_folder.filePath(QStringLiteral("marshveil")), {});
    QVERIFY2(m_program.waitForStarted(), "the program did not start");
}

void TestGeometryOpenbox::closeProgram()
{
    const auto windows = managedWindows();
    const auto main = windows.find(kMainTitle);
    QVERIFY(main != windows.end());
    QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), main->second.id});
    QVERIFY2(m_program.waitForFinished(kDeadlineMs), "the program did not end when its main window was closed");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

Settings TestGeometryOpenbox::writtenSettings() const
{
    Settings settings;
    SettingsFile::read(m_folder.filePath(QStringLiteral("config.mvd")), settings);
    return settings;
}

void TestGeometryOpenbox::dockedViewerAtStart_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QRect>("viewer");
    QTest::addColumn<QPoint>("writtenPosition");
    // The stored position is not the docked one, as after any map that is
    // not 386 pixels square; every start docks the viewer again.
    const QPoint docked[] = {{9570, 5330}, {9570, 0}, {0, 5330}, {0, 0}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int start = 1; start <= 3; ++start) {
            QTest::addRow("corner %d, start %d", corner, start)
                << configLine(corner, 1) << dockedViewer(corner) << docked[corner];
        }
    }
    // Not docked: where it was stored.
    for (int start = 1; start <= 2; ++start) {
        QTest::addRow("not docked, start %d", start)
            << configLine(1, 0) << QRect(420, 100, 386, 386) << QPoint(6300, 1500);
    }
}

void TestGeometryOpenbox::dockedViewerAtStart()
{
    QFETCH(QByteArray, config);
    QFETCH(QRect, viewer);
    QFETCH(QPoint, writtenPosition);
    QFile file(m_folder.filePath(QStringLiteral("config.mvd")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(config);
    file.close();

    start();
    std::map<QString, ManagedWindow> windows;
    const auto failure = waitForFrames(
        {{kViewerTitle, exactly(viewer)},
         {kMainTitle, [](const QRect &outer) { return outer.topLeft() == QPoint(818, 0); }}},
        &windows);
    QVERIFY2(!failure, qPrintable(QStringLiteral("expected the viewer's outer frame at %1x%2 (%3, %4) and "
                                                 "the main window's at (818, 0); saw %5")
                                      .arg(viewer.width())
                                      .arg(viewer.height())
                                      .arg(viewer.x())
                                      .arg(viewer.y())
                                      .arg(failure.value_or(QString()))));
    // The main window's frame is its inside and the frame that openbox drew.
    QCOMPARE(windows.at(kMainTitle).inside.size(), QSize(206, 197));

    closeProgram();
    // The program saw its windows where they stood: it writes back the
    // viewer's place and the main window's own.
    const Settings written = writtenSettings();
    QCOMPARE(written.MapWindowPos[0], std::int16_t(writtenPosition.x()));
    QCOMPARE(written.MapWindowPos[1], std::int16_t(writtenPosition.y()));
    QCOMPARE(written.MainWindowPos[0], std::int16_t(12270));
    QCOMPARE(written.MainWindowPos[1], std::int16_t(0));
}

void TestGeometryOpenbox::firstRunFlushWithTheRightEdge_data()
{
    QTest::addColumn<int>("start");
    for (int start = 1; start <= 3; ++start)
        QTest::addRow("start %d", start) << start;
}

void TestGeometryOpenbox::firstRunFlushWithTheRightEdge()
{
    start();
    // The file is written before the main window is first shown.
    QDeadlineTimer firstWrite(kDeadlineMs);
    while (!QFile::exists(m_folder.filePath(QStringLiteral("config.mvd")))
           && !firstWrite.hasExpired())
        QTest::qWait(20);
    const Settings atStart = writtenSettings();
    std::map<QString, ManagedWindow> windows;
    const auto failure = waitForFrames(
        {{kViewerTitle, exactly(dockedViewer(0))},
         {kMainTitle,
          [](const QRect &outer) { return outer.x() + outer.width() == kScreenWidth && outer.y() == 0; }}},
        &windows);
    QVERIFY2(!failure, qPrintable(QStringLiteral("expected the main window's outer frame flush with the "
                                                 "top right corner and the viewer docked at the bottom "
                                                 "right; saw %1")
                                      .arg(failure.value_or(QString()))));

    closeProgram();
    const QRect main = windows.at(kMainTitle).outer;
    const Settings written = writtenSettings();
    QCOMPARE(written.MainWindowPos[0], std::int16_t((kScreenWidth - main.width()) * kTwipsPerPixel));
    QCOMPARE(written.MainWindowPos[1], std::int16_t(0));
    // The first start wrote the place the window then took, frame and all:
    // a start that ended there would open it flush with the edge again.
    QCOMPARE(atStart.MainWindowPos[0], written.MainWindowPos[0]);
    QCOMPARE(atStart.MainWindowPos[1], written.MainWindowPos[1]);
}

void TestGeometryOpenbox::optionsWindowCentredByItsFrame_data()
{
    QTest::addColumn<int>("start");
    for (int start = 1; start <= 2; ++start)
        QTest::addRow("start %d", start) << start;
}

void TestGeometryOpenbox::optionsWindowCentredByItsFrame()
{
    start();
    std::map<QString, ManagedWindow> windows;
    auto failure = waitForFrames({{kMainTitle, [](const QRect &) { return true; }},
                                  {kViewerTitle, [](const QRect &) { return true; }}},
                                 &windows);
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));

    // A click on "选项", the fourth tool button: the middle of its
    // 675 x 255 twips at (780, 540) in the group at (1560, 1500).
    const QPoint button = windows.at(kMainTitle).inside.topLeft() + QPoint(178, 144);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(button.x()), QString::number(button.y()),
                                QStringLiteral("click"), QStringLiteral("1")}),
             0);
    failure = waitForFrames({{kOptionsTitle, centred}});
    QVERIFY2(!failure, qPrintable(QStringLiteral("expected the options window's outer frame centred on the "
                                                 "%1x%2 screen; saw %3")
                                      .arg(kScreenWidth)
                                      .arg(kScreenHeight)
                                      .arg(failure.value_or(QString()))));
    closeProgram();
}

QTEST_GUILESS_MAIN(TestGeometryOpenbox)
#include "tst_geometry_openbox.moc"
