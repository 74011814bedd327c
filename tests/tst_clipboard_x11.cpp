// Under a real X server: a click in the chat list puts the action's code on
// the system clipboard, where another program (xclip) can read it.
#include "Fixtures.h"
#include "core/App.h"
#include "core/SystemEnvironment.h"
#include "lookup/FrmChat.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The real clipboard, with the program folder of a test.
class FolderEnvironment : public SystemEnvironment {
public:
    explicit FolderEnvironment(QString folder) : m_folder(std::move(folder)) {}
    QString programFolder() const override { return m_folder; }

private:
    QString m_folder;
};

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
    void listClickReachesOtherPrograms();
};

void TestClipboardX11::listClickReachesOtherPrograms()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    QTemporaryDir dir;
    FixtureData data;
    data.chat = {{QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
                 {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")}};
    QVERIFY(writeFixtureDatabase(dir.path(), data));
    FolderEnvironment env(dir.path());
    App app(env);
    FrmChat &chat = app.frmChat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));

    const QRect row = chat.LstChatInfo->visualRect(chat.LstChatInfo->textModel()->index(1, 0));
    QTest::mouseClick(chat.LstChatInfo->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(readClipboardFromOutside(), QStringLiteral("/jugong"));

    QTest::mouseClick(chat.LstChatInfo->viewport(), Qt::LeftButton, {},
                      chat.LstChatInfo->visualRect(chat.LstChatInfo->textModel()->index(0, 0)).center());
    QCOMPARE(readClipboardFromOutside(), QStringLiteral("/huishou"));
}

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboard_x11.moc"
