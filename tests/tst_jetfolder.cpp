// A player's folder with the Jet 4.0 info.mvd they already have: the chat
// and exam windows list the same rows, and choosing a map sets the same
// scale, as with a store built from the same rows.
#include "Fixtures.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListView.h"
#include "maptools/FrmMap.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

namespace {

// Both folders get these rows, built afresh on each call: a name ("双份") with two codes, a row with
// a null code, a question of over 2500 characters, and map scales with and without a decimal
// point.
FixtureData playersRows()
{
    FixtureData data;
    data.chat = {
        {QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
        {QStringLiteral("欢笑"), QStringLiteral("/huanxiao"), QStringLiteral("hx")},
        {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")},
        {QStringLiteral("OK手势"), QStringLiteral("/ok"), QStringLiteral("okss")},
        {QStringLiteral("一二三"), QStringLiteral("/yes"), QStringLiteral("yes")},
        {QStringLiteral("双份"), QStringLiteral("/first"), QStringLiteral("sf")},
        {QStringLiteral("双份"), QStringLiteral("/second"), QStringLiteral("sf")},
        {QStringLiteral("空代码"), std::nullopt, QStringLiteral("kdm")},
    };
    data.exam = {
        {QStringLiteral("长城在哪里？"), QStringLiteral("北京"), QStringLiteral("cczn")},
        {QStringLiteral("黄河流入哪个海？"), QStringLiteral("渤海"), QStringLiteral("hhlrnghh")},
        {QStringLiteral("很长的问题") + QString(2500, QChar(0x95EE)) + QStringLiteral("？"),
         QStringLiteral("是"), QStringLiteral("hcdwt")},
        {QStringLiteral("汉朝的都城是哪里？"), QStringLiteral("长安"), QStringLiteral("hcddcsnl")},
    };
    data.mapEmendation = {{QStringLiteral("沼泽镇"), QStringLiteral("10")},
                          {QStringLiteral("苍澜泽"), QStringLiteral("12.4")}};
    return data;
}

// Every row a list can show.
QStringList rows(const QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    // A lazily filling model reports only its loaded rows in rowCount; fetching until canFetchMore
    // is false makes the comparison cover every row.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QStringList texts;
    // A QListView may display a column other than 0, so its modelColumn is read; any other view is
    // read at column 0.
    const int column = qobject_cast<const QListView *>(view)
        ? qobject_cast<const QListView *>(view)->modelColumn()
        : 0;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, column).data().toString();
    return texts;
}

// What the chat and exam windows show: after their load, after a key and
// after the box is emptied; and the code a chosen row puts on the
// clipboard.
QStringList whatTheWindowsShow(TestEnvironment &env)
{
    // Each call builds its own App on the given environment, so the store folder and the Jet
    // folder are each read by a fresh program.
    App app(env);
    QStringList shown;
    FrmChat &chat = app.frmChat.show();
    shown << QStringLiteral("chat") << rows(chat.LstChatInfo);
    chat.CmoChatInfo->setEditText(QStringLiteral("h"));
    // The handler is called directly after the text is set, so the list is refiltered from "h"
    // without a real key event.
    chat.CmoChatInfo_KeyUp();
    shown << QStringLiteral("chat h") << rows(chat.LstChatInfo);
    chat.CmoChatInfo->setEditText(QStringLiteral("双份"));
    chat.CmoChatInfo_Click();
    // When the clipboard holds no value, "(cleared)" is recorded instead, so both sides still add
    // an entry at the same place. For "双份" the code that is copied must be the same from either
    // folder.
    shown << QStringLiteral("copied") << env.clipboard.value_or(QStringLiteral("(cleared)"));

    FrmExam &exam = app.frmExam.show();
    shown << QStringLiteral("questions") << rows(exam.LstExamInfo[0]) << QStringLiteral("answers")
          << rows(exam.LstExamInfo[1]);
    // A capital "H" is used against initials stored in small letters, so both stores must treat
    // case the same way for the outputs to compare equal.
    exam.CmoExamInfo->setEditText(QStringLiteral("H"));
    exam.CmoExamInfo_KeyUp();
    shown << QStringLiteral("exam H") << rows(exam.LstExamInfo[0]) << rows(exam.LstExamInfo[1]);
    return shown;
}

} // namespace

class TestJetFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // init runs before every test function, so each one fails on the first Qt warning.
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void windowsShowTheSameRows();
    void mapScaleFromTheJetFile_data();
    void mapScaleFromTheJetFile();
};

void TestJetFolder::windowsShowTheSameRows()
{
    TestEnvironment store;
    QVERIFY(writeFixtureDatabase(store.folder, playersRows()));
    TestEnvironment jet;
    JetFixtureOptions options;
    options.deletedRows = true;
    // deletedRows is set on the Jet side only, so nothing that option puts into the file may
    // appear in what the windows show.
    QVERIFY(writeJetFixtureDatabase(jet.folder, playersRows(), options));
    const QStringList fromStore = whatTheWindowsShow(store);
    // The whole flat list is compared, labels included, so a row that shows under another label,
    // or in another order, also fails.
    QCOMPARE(whatTheWindowsShow(jet), fromStore);
    // And they show something: the lists are not empty on both sides.
    QVERIFY(fromStore.contains(QStringLiteral("挥手")));
    QVERIFY(fromStore.contains(QStringLiteral("/first")));
    QVERIFY(fromStore.contains(QStringLiteral("长安")));
}

void TestJetFolder::mapScaleFromTheJetFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored"); // the scale as the file holds it
    QTest::addColumn<QString>("scale");  // CurrentEmendation after the choice
    using T = JetWriter::ColumnType;
    QTest::newRow("text") << int(T::Text) << "12.4" << "12.4";
    QTest::newRow("double") << int(T::Double) << "12.4" << "12.4";
    QTest::newRow("single") << int(T::Single) << "12.4" << "12.4";
    QTest::newRow("long") << int(T::Long) << "30" << "30";
    QTest::newRow("currency") << int(T::Currency) << "12.5" << "12.5";
    // An empty stored value is written as null (see the test). Because the scale was "7" before
    // the choice, the expected "7" means a null leaves it unchanged.
    QTest::newRow("null keeps the old scale") << int(T::Double) << "" << "7";
}

void TestJetFolder::mapScaleFromTheJetFile()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    QFETCH(QString, scale);
    TestEnvironment env;
    FixtureData data;
    data.mapEmendation = {{QStringLiteral("沼泽镇"), stored.isEmpty() ? std::nullopt
                                                                       : std::optional(stored)}};
    JetFixtureOptions options;
    options.emendationType = JetWriter::ColumnType(type);
    env.installSampleData(true);
    // The sample data's own info.mvd is removed, so the Jet file written next is the one the
    // program opens.
    QVERIFY(QFile::remove(env.programFile(QStringLiteral("info.mvd"))));
    QVERIFY(writeJetFixtureDatabase(env.folder, data, options));
    App app(env);
    FrmMain &main = app.frmMain.show();
    // This is set after the window is shown and just before the choice, so any other value
    // afterwards comes from the choice.
    app.settings.CurrentEmendation = QStringLiteral("7");
    const int index = main.CmoMapList->findText(QStringLiteral("沼泽镇"));
    QVERIFY(index >= 0);
    main.CmoMapList->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is emitted here to run the map-choice handler.
    emit main.CmoMapList->activated(index);
    QCOMPARE(app.settings.CurrentEmendation, scale);
}

// QTEST_MAIN provides the application object that showing windows needs.
QTEST_MAIN(TestJetFolder)
#include "tst_jetfolder.moc"
