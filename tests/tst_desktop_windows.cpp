// On a Windows desktop (in the build: Wine on an X server): a click in the
// chat list puts the action's code on the Windows clipboard, where other
// programs read it (under Wine X programs too); the windows' Chinese
// typeface is SimSun; links go to Qt's URL opener; the program is aware of
// each monitor's DPI; the tinted frames take Windows' scroll-bar colour.
#include "ChatOnDesktop.h"
#include "core/Fonts.h"
#include "tools/Links.h"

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

QTEST_MAIN(TestDesktopWindows)
#include "tst_desktop_windows.moc"
