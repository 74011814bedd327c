// The main window's own tools: the four buttons, the credit labels, the
// number boxes' key filter and the star-stone calculator.
#include "OffscreenWarnings.h"
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "core/TextBox.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"
#include "maptools/PictureBox.h"
#include "tools/LinkLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The text boxes that the program fills itself.
enum class Filled {
    Coordinate,
    Cost,
    Level,
    StarStoneResult,
    RangeLength,
    RangeWidth,
    ChatHint,
    ExamHint,
};

} // namespace

// Registering Filled as a metatype lets it serve as a QTest data column, read back with QFETCH in
// filledBoxesShowTheirStart.
Q_DECLARE_METATYPE(Filled)

class TestLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a fresh TestEnvironment and App, so windows opened and settings changed by
    // one test never reach the next; main is taken from what show() returns.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
        env = std::make_unique<TestEnvironment>();
        app = std::make_unique<App>(*env);
        // main points into app, so it is valid only between init and cleanup, which resets app.
        main = &app->frmMain.show();
    }
    void cleanup()
    {
        // App is constructed from *env, so app is released first and env after it, the reverse of
        // the order init made them in.
        app.reset();
        env.reset();
    }

    void mapButtonOpensOneViewer();
    void reopenedViewerShowsTitlePicture();
    void otherButtons();
    void indexesOutsideTheButtons_data();
    void indexesOutsideTheButtons();
    void linkLabels_data();
    void linkLabels();
    void linkLook();
    void keyFilter_data();
    void keyFilter();
    void focusSelectsAll();
    void calculator_data();
    void calculator();
    void resultStaysUntilPressed();
    void wholeResult_data();
    void wholeResult();
    void filledBoxesShowTheirStart_data();
    void filledBoxesShowTheirStart();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<App> app;
    FrmMain *main = nullptr;
};

// At start-up the map viewer is already open. Two more clicks on button 0 must bring that same
// viewer forward, not build a second one, and the open flag in the settings must follow each close
// and reopen.
void TestLauncher::mapButtonOpensOneViewer()
{
    FrmMap *viewer = app->frmMap.get();
    QVERIFY(viewer && viewer->isVisible());
    // The open viewer is brought to the front, twice.
    expectUnsupportedOffscreen("raise()");
    QTest::mouseClick(main->CmdSubProgram[0], Qt::LeftButton);
    expectUnsupportedOffscreen("raise()");
    QTest::mouseClick(main->CmdSubProgram[0], Qt::LeftButton);
    QCOMPARE(app->frmMap.get(), viewer);
    // Counting top-level FrmMap widgets catches a second viewer even if app->frmMap still holds
    // the first.
    const auto windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<FrmMap *>(w) != nullptr; }),
             1);
    // MapWindowOpen is optional; value_or(-1) makes an unset flag fail the comparison instead of
    // being dereferenced.
    QCOMPARE(app->settings.MapWindowOpen.value_or(-1), 1.0);

    viewer->close();
    QCOMPARE(app->settings.MapWindowOpen.value_or(-1), 0.0);
    QTest::mouseClick(main->CmdSubProgram[0], Qt::LeftButton);
    QVERIFY(app->frmMap.get() && app->frmMap.get()->isVisible());
    QCOMPARE(app->settings.MapWindowOpen.value_or(-1), 1.0);
}

// The picture is first replaced by a plain 40 x 30 image. After a close and a reopen, the viewer
// must show the 380 x 364 title picture it started with, and its Width() must be 5790 again.
void TestLauncher::reopenedViewerShowsTitlePicture()
{
    FrmMap *viewer = app->frmMap.get();
    const QImage title = viewer->PicMap->picture();
    QCOMPARE(title.size(), QSize(380, 364));
    QImage map(40, 30, QImage::Format_RGB32);
    map.fill(Qt::darkGreen);
    viewer->PicMap->setPicture(map);
    viewer->close();
    QTest::mouseClick(main->CmdSubProgram[0], Qt::LeftButton);
    QCOMPARE(app->frmMap.get()->PicMap->picture(), title);
    QCOMPARE(app->frmMap.get()->Width(), 5790.0);
}

// Buttons 1 and 3 open the chat and option windows and leave every setting as it was, compared
// against a copy taken first. Button 2 opens the exam window and sets ExamWindowOpen to 1; a
// second click must keep that same window.
void TestLauncher::otherButtons()
{
    const Settings before = app->settings;
    QTest::mouseClick(main->CmdSubProgram[1], Qt::LeftButton);
    QVERIFY(app->frmChat.get() && app->frmChat.get()->isVisible());
    QTest::mouseClick(main->CmdSubProgram[3], Qt::LeftButton);
    QVERIFY(app->frmOption.get() && app->frmOption.get()->isVisible());
    QVERIFY(app->settings == before);

    QTest::mouseClick(main->CmdSubProgram[2], Qt::LeftButton);
    QVERIFY(app->frmExam.get() && app->frmExam.get()->isVisible());
    QCOMPARE(app->settings.ExamWindowOpen, std::int16_t(1));
    FrmExam *exam = app->frmExam.get();
    // Only brought to the front.
    expectUnsupportedOffscreen("raise()");
    QTest::mouseClick(main->CmdSubProgram[2], Qt::LeftButton);
    QCOMPARE(app->frmExam.get(), exam);
}

void TestLauncher::indexesOutsideTheButtons_data()
{
    QTest::addColumn<int>("index");
    // The buttons are indexed 0 to 3, so 4 is one past the last and -1 one before the first; 32767
    // and -32768 are the extremes of the std::int16_t that CmdSubProgram_Click takes.
    for (const int index : {4, -1, 32767, -32768})
        QTest::addRow("%d", index) << index;
}

void TestLauncher::indexesOutsideTheButtons()
{
    // Nothing opens, nothing that was open changes, no setting changes.
    QFETCH(int, index);
    // The chat window is opened first, so the test also shows that a window already open stays
    // open and visible.
    app->frmChat.show();
    const Settings before = app->settings;
    // The lambda records, for each window, whether it exists and, for the map and chat windows,
    // whether it is visible. It is called before and after the click so the two lists can be
    // compared.
    const auto windows = [this] {
        return QList<bool>{app->frmMap.get() != nullptr,
                           app->frmMap.get() && app->frmMap.get()->isVisible(),
                           app->frmChat.get() != nullptr,
                           app->frmChat.get() && app->frmChat.get()->isVisible(),
                           app->frmExam.get() != nullptr,
                           app->frmOption.get() != nullptr};
    };
    const QList<bool> open = windows();
    // The top-level count also catches a window that app does not hold.
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    // The call goes straight to the handler with the out-of-range index, which no button click
    // could send.
    main->CmdSubProgram_Click(std::int16_t(index));
    QCOMPARE(windows(), open);
    QVERIFY(app->settings == before);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
}

void TestLauncher::linkLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("scheme"); // empty: nothing is opened

    // The index selects a label in main->Label3. Rows 4 and 5 are plain labels, so a click on them
    // must record no URL.
    QTest::newRow("signature") << 0 << "https";
    QTest::newRow("home page") << 1 << "https";
    QTest::newRow("forum") << 2 << "https";
    QTest::newRow("mail") << 3 << "mailto";
    QTest::newRow("messenger group") << 4 << "";
    QTest::newRow("messenger") << 5 << "";
    QTest::newRow("data source") << 6 << "https";
    QTest::newRow("first published") << 7 << "https";
}

void TestLauncher::linkLabels()
{
    QFETCH(int, index);
    QFETCH(QString, scheme);
    QTest::mouseClick(main->Label3[std::size_t(index)], Qt::LeftButton);
    if (scheme.isEmpty()) {
        // Clicked links are recorded in env->openedUrls instead of being opened, so a plain label
        // must leave it empty.
        QVERIFY(env->openedUrls.empty());
        return;
    }
    QCOMPARE(env->openedUrls.size(), std::size_t(1));
    const QUrl url = env->openedUrls.front();
    QCOMPARE(url.scheme(), scheme);
    QVERIFY(url.isValid());
    const QString host = scheme == QLatin1String("mailto") ? url.path().section(QLatin1Char('@'), 1)
                                                           : url.host();
    // Every link must lead into one of the two example domains; the full URL is printed when one
    // does not.
    QVERIFY2(host.endsWith(QLatin1String("example.org")) || host.endsWith(QLatin1String("example.com")),
             qPrintable(url.toString()));
}

// Labels 0, 1, 2, 3, 6 and 7 are the links. Each must be pure blue, underlined and 9 point, with
// the same bitmap hand cursor; labels 4 and 5 stay plain.
void TestLauncher::linkLook()
{
    for (int i : {0, 1, 2, 3, 6, 7}) {
        LinkLabel *label = main->Label3[std::size_t(i)];
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(label->font().underline());
        QCOMPARE(label->font().pointSize(), 9);
        // The program's own pointing hand, not the system's: 32 x 32 in 16
        // colours, its hot spot the fingertip at (12, 1), with nothing above
        // it.
        const QCursor cursor = label->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        // Converting to ARGB32 makes qAlpha and the pixel comparisons independent of the pixmap's
        // own format.
        const QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(hand.size(), QSize(32, 32));
        QCOMPARE(cursor.hotSpot(), QPoint(12, 1));
        // Only opaque pixels are counted, so the transparent background adds no colour. Between 2
        // and 16 distinct colours must remain.
        QSet<QRgb> colours;
        for (int y = 0; y < hand.height(); ++y) {
            for (int x = 0; x < hand.width(); ++x) {
                if (qAlpha(hand.pixel(x, y)) != 0)
                    colours.insert(hand.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() >= 2 && colours.size() <= 16,
                 qPrintable(QString::number(colours.size())));
        // The hot spot (12, 1) must be opaque. The pixel above it and the pixels two and three to
        // either side must be transparent.
        QCOMPARE(qAlpha(hand.pixel(12, 1)), 255);
        for (const QPoint beside : {QPoint(12, 0), QPoint(10, 1), QPoint(15, 1)})
            QCOMPARE(qAlpha(hand.pixel(beside)), 0);
        // Every link has the same one.
        QCOMPARE(hand,
                 main->Label3[0]->cursor().pixmap().toImage().convertToFormat(
                     QImage::Format_ARGB32));
    }
    for (int i : {4, 5}) {
        QVERIFY(!main->Label3[std::size_t(i)]->font().underline());
        QCOMPARE(main->Label3[std::size_t(i)]->cursor().shape(), Qt::ArrowCursor);
    }
    QCOMPARE(main->Label3[1]->text(), QStringLiteral("主页"));
    QCOMPARE(main->Label3[3]->toolTip(), QStringLiteral("俺的邮箱"));
}

void TestLauncher::keyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // from "12" with the caret at the end

    // Each row is one key press with its modifiers and the text the event carries, applied to "12"
    // with the caret at the end. Only a digit and Backspace change the text, and a left arrow
    // moves only the caret.
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << "125";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "" << "1";
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << "12";
    QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << "-" << "12";
    QTest::newRow("point") << int(Qt::Key_Period) << 0 << "." << "12";
    QTest::newRow("blank") << int(Qt::Key_Space) << 0 << " " << "12";
    QTest::newRow("full-width digit") << int(Qt::Key_unknown) << 0 << "５" << "12";
    // Ctrl+V, Shift+Insert, Ctrl+X and Ctrl+Z must all leave "12"; pasting the clipboard's "999"
    // would have given "12999".
    QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << "12";
    QTest::newRow("shift+insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << "12";
    QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << "\x18" << "12";
    QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a" << "12";
    QTest::newRow("left arrow moves") << int(Qt::Key_Left) << 0 << "" << "12";
}

void TestLauncher::keyFilter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // The clipboard holds digits, so a paste that got through the filter would show up in the
    // text.
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    // The cost box, the result box and the second coordinate box must all filter keys the same
    // way.
    for (TextBox *box : {main->TxtStarStone[0], main->TxtStarStone[2], main->TxtMapCoordinate[1]}) {
        box->setText(QStringLiteral("12"));
        box->setFocus();
        // Dropping the selection and putting the caret at the end makes a typed 5 append ("125")
        // and Backspace remove the 2 ("1").
        box->deselect();
        box->end(false);
        // The event is sent straight to the box with sendEvent, so it passes through the box's own
        // key handling without needing window focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(box, &press);
        QCOMPARE(box->text(), result);
    }
}

// Tab moves focus only inside the active window, hence the wait. The tab order is cost box,
// button, level box. Entering the cost box with Backtab must select all of "1234", so the typed 7
// replaces it.
void TestLauncher::focusSelectsAll()
{
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->TxtStarStone[0]->setText(QStringLiteral("1234"));
    main->CmdStarStone->setFocus();
    QTest::keyClick(main, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(main->TxtStarStone[1]));
    QTest::keyClick(main, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(main->CmdStarStone));
    QTest::keyClick(main, Qt::Key_Backtab);
    QCOMPARE(main->TxtStarStone[0]->selectedText(), QStringLiteral("1234"));
    QTest::keyClicks(main->TxtStarStone[0], QStringLiteral("7"));
    QCOMPARE(main->TxtStarStone[0]->text(), QStringLiteral("7"));
}

void TestLauncher::calculator_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("result");

    // The result is cost × 2^(level − 1): 100 at level 5 is 100 × 16 = 1600, and 3 at level 0 is 3
    // × 0.5 = 1.5. The start-up texts give 0 × 0.5 = 0.
    QTest::newRow("initial texts") << "0" << "0" << "0";
    QTest::newRow("100 at level 5") << "100" << "5" << "1600";
    QTest::newRow("3 at level 0") << "3" << "0" << "1.5";
    // 1 at level 51 is 2^50 = 1125899906842624, shown to 15 significant digits with an E+
    // exponent.
    QTest::newRow("2^50") << "1" << "51" << "1.12589990684262E+15";
    // An empty cost, a level too large for 32 bits, and level 1025, whose 2^1024 exceeds the
    // largest double, each leave the result box as it was.
    QTest::newRow("empty cost keeps the old result") << "" << "5" << "old";
    QTest::newRow("level beyond 32 bits keeps it") << "1" << "99999999999" << "old";
    QTest::newRow("beyond the largest double keeps it") << "1" << "1025" << "old";
}

void TestLauncher::calculator()
{
    QFETCH(QString, cost);
    QFETCH(QString, level);
    QFETCH(QString, result);
    main->TxtStarStone[0]->setText(cost);
    main->TxtStarStone[1]->setText(level);
    // "old" is planted first, so a case that must not compute shows the untouched box.
    main->TxtStarStone[2]->setText(QStringLiteral("old"));
    QTest::mouseClick(main->CmdStarStone, Qt::LeftButton);
    QCOMPARE(main->TxtStarStone[2]->text(), result);
}

// Typing a 9 into the level box after a calculation must not recompute: the result is only updated
// by the button.
void TestLauncher::resultStaysUntilPressed()
{
    main->TxtStarStone[0]->setText(QStringLiteral("100"));
    main->TxtStarStone[1]->setText(QStringLiteral("5"));
    QTest::mouseClick(main->CmdStarStone, Qt::LeftButton);
    QTest::keyClicks(main->TxtStarStone[1], QStringLiteral("9"));
    QCOMPARE(main->TxtStarStone[2]->text(), QStringLiteral("1600"));
}

void TestLauncher::wholeResult_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("fits");
    QTest::newRow("short") << "100" << "5" << "1600" << true;
    QTest::newRow("2^50") << "1" << "51" << "1.12589990684262E+15" << false;
    // Level -1073 gives 2^-1074, the smallest positive double; its 15-digit form is too long for
    // the box, like 2^50.
    QTest::newRow("the smallest") << "1" << "-1073" << "4.94065645841247E-324" << false;
    QTest::newRow("the smallest, negative") << "-1" << "-1073" << "-4.94065645841247E-324" << false;
}

// The result box keeps its designed size; a result too long for it shows
// whole in its tooltip, and assistive technology reads it whole.
void TestLauncher::wholeResult()
{
    QFETCH(QString, cost);
    QFETCH(QString, level);
    QFETCH(QString, result);
    QFETCH(bool, fits);
    TextBox *box = main->TxtStarStone[2];
    main->TxtStarStone[0]->setText(cost);
    main->TxtStarStone[1]->setText(level);
    QTest::mouseClick(main->CmdStarStone, Qt::LeftButton);
    QCOMPARE(box->text(), result);
    // The box must keep its 93 x 18 pixel size whatever the result's length.
    QCOMPARE(box->size(), QSize(93, 18));
    QCOMPARE(box->textFits(), fits);
    // textFits() must agree with a direct measurement: the text's advance narrower than the box.
    QCOMPARE(box->fontMetrics().horizontalAdvance(result) < box->width(), fits);
    // Only a result that does not fit gets a tooltip, and that tooltip holds the whole text.
    QCOMPARE(box->toolTip(), fits ? QString() : result);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), result);
    // A short result after a long one takes the tip away again.
    main->TxtStarStone[0]->setText(QStringLiteral("3"));
    main->TxtStarStone[1]->setText(QStringLiteral("0"));
    QTest::mouseClick(main->CmdStarStone, Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("1.5"));
    QCOMPARE(box->toolTip(), QString());
}

void TestLauncher::filledBoxesShowTheirStart_data()
{
    QTest::addColumn<Filled>("box");
    QTest::addColumn<QString>("text");
    const QString hint = QStringLiteral("直接输入拼音首个字母可快速检索");
    // The three main-window boxes start as "0", the option window's range boxes as 50, and both
    // lookup combo boxes show the same hint.
    QTest::newRow("coordinate box at start-up") << Filled::Coordinate << "0";
    QTest::newRow("cost box at start-up") << Filled::Cost << "0";
    QTest::newRow("level box at start-up") << Filled::Level << "0";
    QTest::newRow("star-stone result 2^50") << Filled::StarStoneResult << "1.12589990684262E+15";
    QTest::newRow("range length in the options") << Filled::RangeLength << "50";
    QTest::newRow("range width in the options") << Filled::RangeWidth << "50";
    QTest::newRow("chat window's hint") << Filled::ChatHint << hint;
    QTest::newRow("exam window's hint") << Filled::ExamHint << hint;
}

void TestLauncher::filledBoxesShowTheirStart()
{
    QFETCH(Filled, box);
    QFETCH(QString, text);
    // MapRange is set before any window opens, so the option window, shown only in the range
    // cases, has a length and width of 50 to fill in.
    app->settings.MapRange = {0, 0, 50, 50};
    // control is the widget asked for its accessible value (the combo box itself for the lookup
    // windows), and edit is the line edit whose text and caret are checked.
    QWidget *control = nullptr;
    QLineEdit *edit = nullptr;
    switch (box) {
    case Filled::Coordinate:
        control = edit = main->TxtMapCoordinate[0];
        break;
    case Filled::Cost:
        control = edit = main->TxtStarStone[0];
        break;
    case Filled::Level:
        control = edit = main->TxtStarStone[1];
        break;
    case Filled::StarStoneResult:
        // A long 2^50 result is computed first, so this case tests a text too long for the box.
        main->TxtStarStone[0]->setText(QStringLiteral("1"));
        main->TxtStarStone[1]->setText(QStringLiteral("51"));
        QTest::mouseClick(main->CmdStarStone, Qt::LeftButton);
        control = edit = main->TxtStarStone[2];
        break;
    case Filled::RangeLength:
        control = edit = app->frmOption.show().TxtMapCoordinate[2];
        break;
    case Filled::RangeWidth:
        control = edit = app->frmOption.show().TxtMapCoordinate[3];
        break;
    case Filled::ChatHint: {
        QComboBox *combo = app->frmChat.show().CmoChatInfo;
        control = combo;
        edit = combo->lineEdit();
        break;
    }
    case Filled::ExamHint: {
        QComboBox *combo = app->frmExam.show().CmoExamInfo;
        control = combo;
        edit = combo->lineEdit();
        break;
    }
    }
    // Fails cleanly if a combo box has no line edit, before edit is dereferenced.
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    // The player reads the text from its start, as filled; a long text is
    // not scrolled to its end.
    QCOMPARE(edit->cursorPosition(), 0);
    // Assistive technology reads the text as the box's value.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Value), text);
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
