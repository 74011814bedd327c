// Under a real X server: a click in the chat list puts the action's code on
// the system clipboard, where another program (xclip) can read it.
#include "ChatOnDesktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString readClipboardFromOutside()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard")});
    // The program must keep answering the X server while xclip asks, so
    // the event loop runs while waiting.
    QDeadlineTimer deadline(10000);
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void listClickReachesOtherPrograms();
};

void TestClipboardX11::listClickReachesOtherPrograms()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    ChatOnDesktop desktop;
    QVERIFY(desktop.show());
    desktop.click(1);
    QCOMPARE(readClipboardFromOutside(), QStringLiteral("/jugong"));
    desktop.click(0);
    QCOMPARE(readClipboardFromOutside(), QStringLiteral("/huishou"));
}

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboard_x11.moc"
