// On a Windows desktop (in the build: Wine on an X server): a click in the
// chat list puts the action's code on the Windows clipboard, where other
// programs read it (under Wine X programs too); the windows' Chinese
// typeface is SimSun; links go to Qt's URL opener; the program is aware of
// each monitor's DPI; the tinted frames take Windows' scroll-bar colour; a
// hot key reaches the program and one that is held elsewhere is not taken;
// the system-menu item 总在最前 makes a window topmost.
#include "ChatOnDesktop.h"
#include "app/FrmMain.h"
#include "core/ChoicesFile.h"
#include "core/Fonts.h"
#include "core/WinForeground.h"
#include "tools/Links.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTest>

#include <windows.h>

namespace {

// The clipboard's text as any Windows program reads it.
QString windowsClipboardText()
{
    QString text;
    if (!OpenClipboard(nullptr))
        return QStringLiteral("(clipboard not open)");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = QString::fromWCharArray(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

// Receives what Qt's URL opener is given.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

class TestDesktopWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void chatCodeReachesTheClipboard();
    void songTypefaceIsSimSun();
    void linksGoToTheUrlOpener();
    void perMonitorDpiAware();
    void scrollBarColourIsTheSystems();
    void hotKeys();
    void systemMenuItem();
};

void TestDesktopWindows::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
}

void TestDesktopWindows::chatCodeReachesTheClipboard()
{
    ChatOnDesktop desktop;
    QVERIFY(desktop.show());
    // Under Wine the X clipboard is read too, by xclip, while this program
    // (the clipboard's owner) runs: tests/x-clipboard-reader.sh.
    const bool readX = qEnvironmentVariableIsSet("MARSHVEIL_X_CLIPBOARD_READER");
    const auto xClipboardText = [](const QString &expected) {
        QFile::remove(QStringLiteral("x-clipboard"));
        QSaveFile copied(QStringLiteral("copied"));
        if (!copied.open(QIODevice::WriteOnly) || copied.write(expected.toUtf8()) < 0 || !copied.commit())
            return QStringLiteral("(could not ask for the X clipboard)");
        QFile read(QStringLiteral("x-clipboard"));
        if (!QTest::qWaitFor([&read] { return read.exists(); }, 60000) || !read.open(QIODevice::ReadOnly))
            return QStringLiteral("(the X clipboard was not read)");
        return QString::fromUtf8(read.readAll());
    };
    for (const auto &[row, code] : {std::pair{0, "/huishou"}, std::pair{1, "/jugong"}}) {
        desktop.click(row);
        QTRY_COMPARE(windowsClipboardText(), QString::fromLatin1(code));
        if (readX)
            QCOMPARE(xClipboardText(QString::fromLatin1(code)), QString::fromLatin1(code));
    }
    if (!readX)
        qInfo("MARSHVEIL_X_CLIPBOARD_READER is not set: the X clipboard was not read");
}

void TestDesktopWindows::songTypefaceIsSimSun()
{
    // Every Chinese Windows has SimSun (宋体); it is the first choice even
    // where the other song typefaces of the list are there too.
    const QStringList families = QFontDatabase::families();
    const bool hasSimSun = families.contains(QStringLiteral("SimSun"), Qt::CaseInsensitive)
        || families.contains(QStringLiteral("宋体"));
    QVERIFY2(hasSimSun, "SimSun is not installed");
    const QString used = QFontInfo(songFont(9)).family();
    QVERIFY2(used.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0
                 || used == QStringLiteral("宋体"),
             qPrintable(used));
}

void TestDesktopWindows::linksGoToTheUrlOpener()
{
    UrlRecorder recorder;
    for (const char *scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    FolderEnvironment env(QDir::tempPath());
    QList<QUrl> expected;
    for (const LinkEntry &link : kLinks) {
        if (!*link.target)
            continue;
        const QUrl url(QString::fromUtf8(link.target));
        expected << url;
        env.openUrl(url);
    }
    for (const char *scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    QCOMPARE(recorder.urls, expected);
    QCOMPARE(expected.size(), 6);
}

void TestDesktopWindows::perMonitorDpiAware()
{
    // Each monitor's own scale reaches the program (and the map viewer
    // scales its picture, not its coordinates).
    QCOMPARE(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
             DPI_AWARENESS_PER_MONITOR_AWARE);
}

void TestDesktopWindows::scrollBarColourIsTheSystems()
{
    // The tinted frames' colour is Windows' own scroll-bar colour, whatever
    // the player chose: here one of no colour scheme, put back afterwards.
    const int element = COLOR_SCROLLBAR;
    const COLORREF before = GetSysColor(COLOR_SCROLLBAR);
    const COLORREF chosen = RGB(0x12, 0x9a, 0x56);
    QVERIFY(SetSysColors(1, &element, &chosen));
    const auto restore = qScopeGuard([&] { SetSysColors(1, &element, &before); });
    QCOMPARE(FolderEnvironment(QDir::tempPath()).scrollBarColour(), 0x129a56u);
}

void TestDesktopWindows::hotKeys()
{
    WinForeground foreground;
    std::vector<Foreground::WindowId> heard;
    const auto hear = [&heard](Foreground::WindowId active) { heard.push_back(active); };
    const HotKey ctrlShiftF9 = *HotKey::fromText(QStringLiteral("Ctrl+Shift+F9"));
    QVERIFY(foreground.grabKey(1, ctrlShiftF9, hear));
    // The system refuses the same keys to anyone else now...
    QVERIFY(!RegisterHotKey(nullptr, 2, MOD_CONTROL | MOD_SHIFT, VK_F9));
    // ...and a key that someone else holds is not taken, and nothing said.
    QVERIFY(RegisterHotKey(nullptr, 3, MOD_CONTROL | MOD_ALT, VK_F10));
    QVERIFY(!foreground.grabKey(4, *HotKey::fromText(QStringLiteral("Ctrl+Alt+F10")), hear));
    UnregisterHotKey(nullptr, 3);

    // The press, as the system posts it to the thread, reaches the program
    // from the event loop, with the window active then.
    QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_HOTKEY, 1,
                               MAKELPARAM(MOD_CONTROL | MOD_SHIFT, VK_F9)));
    QTRY_COMPARE(heard.size(), std::size_t(1));
    QCOMPARE(heard.front(), Foreground::WindowId(reinterpret_cast<quintptr>(GetForegroundWindow())));

    // Let go, the keys are anyone's again.
    foreground.releaseKey(1);
    QVERIFY(RegisterHotKey(nullptr, 2, MOD_CONTROL | MOD_SHIFT, VK_F9));
    UnregisterHotKey(nullptr, 2);
}

void TestDesktopWindows::systemMenuItem()
{
    QTemporaryDir dir;
    FolderEnvironment env(dir.path());
    App app(env);
    FrmMain &main = app.frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const auto item = [](HWND hwnd) {
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        return menu ? GetMenuState(menu, Foreground::kOnTopCommand, MF_BYCOMMAND) : UINT(-1);
    };
    // The item is there and checked (a missing item's state, all bits set,
    // would pass for checked).
    const auto checked = [&item](HWND hwnd) {
        const UINT state = item(hwnd);
        return state != UINT(-1) && (state & MF_CHECKED) != 0;
    };
    const auto topmost = [](HWND hwnd) {
        return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    const auto written = [&dir] {
        return ChoicesFile::read(dir.filePath(QLatin1String(ChoicesFile::kFileName)))
            .onTopOf(QStringLiteral("FrmMain"));
    };

    // In each of the five windows' menus.
    for (std::int16_t button : {1, 2, 3})
        main.CmdSubProgram_Click(button);
    for (const char *name : Choices::kWindows) {
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                window = w;
        }
        QVERIFY2(window, name);
        QVERIFY2(item(reinterpret_cast<HWND>(window->winId())) != UINT(-1), name);
    }

    HWND hwnd = reinterpret_cast<HWND>(main.winId());
    QVERIFY(item(hwnd) != UINT(-1));
    wchar_t text[32] = {};
    GetMenuStringW(GetSystemMenu(hwnd, FALSE), Foreground::kOnTopCommand, text, 32, MF_BYCOMMAND);
    QCOMPARE(QString::fromWCharArray(text), QStringLiteral("总在最前"));
    QVERIFY(!(item(hwnd) & MF_CHECKED));
    QVERIFY(!topmost(hwnd));

    // Chosen: topmost, checked, written at once. The system's low four
    // bits of the command are not the item's.
    SendMessageW(hwnd, WM_SYSCOMMAND, Foreground::kOnTopCommand | 0x2, 0);
    QVERIFY(topmost(hwnd));
    QVERIFY(checked(hwnd));
    QVERIFY(written());
    QVERIFY(main.isVisible());
    SendMessageW(hwnd, WM_SYSCOMMAND, Foreground::kOnTopCommand, 0);
    QVERIFY(!topmost(hwnd));
    QVERIFY(item(hwnd) != UINT(-1) && !checked(hwnd));
    QVERIFY(!written());

    // The native window made anew (as Qt does when a window's flags
    // change): the item is there again, and so is the place chosen.
    SendMessageW(hwnd, WM_SYSCOMMAND, Foreground::kOnTopCommand, 0);
    main.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    hwnd = reinterpret_cast<HWND>(main.winId());
    QVERIFY(checked(hwnd));
    QVERIFY(topmost(hwnd));
}

QTEST_MAIN(TestDesktopWindows)
#include "tst_desktop_windows.moc"
