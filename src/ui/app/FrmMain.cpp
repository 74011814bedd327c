#include "app/FrmMain.h"

#include "core/App.h"
#include "core/ChoicesFile.h"
#include "core/ComboBoxClick.h"
#include "core/ControlArray.h"
#include "core/MainLayout.h"
#include "core/Placement.h"
#include "core/PlainFiles.h"
#include "core/SettingsFile.h"
#include "core/SettingsLocation.h"
#include "core/TextBox.h"
#include "app/LookupKeys.h"
#include "app/Version.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "maptools/FileListBox.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"
#include "maptools/MapCatalogue.h"
#include "maptools/MapListModel.h"
#include "maptools/MapScale.h"
#include "store/runner/DataBase.h"
#include "store/Statements.h"
#include "tools/LinkLabel.h"
#include "tools/Links.h"
#include "tools/StarStone.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using ControlArray::indexed;

template <typename W>
W *make(W *widget, const char *name, const QRect &rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

} // namespace

FrmMain::FrmMain(App &app) : Form(app)
{
    setObjectName(QStringLiteral("FrmMain"));
    buildControls();
}

QString FrmMain::caption()
{
    return QStringLiteral("Marshveil  Ver：%1.%2.%3")
        .arg(MARSHVEIL_VERSION_MAJOR)
        .arg(MARSHVEIL_VERSION_MINOR)
        .arg(MARSHVEIL_VERSION_PATCH);
}

void FrmMain::buildControls()
{
    setFixedSize(px(MainLayout::kWidth), px(MainLayout::kHeight));

    auto textBox = [](QWidget *parent, const QString &name, const QRect &rect,
                          const QString &text, const QString &tip, const QString &accessible) {
        auto *box = new TextBox(parent);
        box->setObjectName(name);
        box->setGeometry(rect);
        box->setAlignment(Qt::AlignCenter);
        box->setDigitsOnly(true);
        box->fill(text);
        box->setToolTip(tip);
        box->setAccessibleName(accessible);
        return box;
    };
    auto label = [](QWidget *parent, const QString &name, const QRect &rect,
                        const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(rect);
        return l;
    };
    auto button = [](QWidget *parent, const char *name, const QRect &rect, const QString &text,
                     const QString &tip) {
        auto *b = make(new QPushButton(text, parent), name, rect);
        b->setToolTip(tip);
        b->setAccessibleName(text);
        return b;
    };

    // Coordinate entry.
    FraCoordinate = make(new QGroupBox(QStringLiteral("坐标"), this), "FraCoordinate",
                         pxRect(0, 60, 1515, 1155));
    Label1[0] = label(FraCoordinate, indexed("Label1", 0), pxRect(60, 240, 735, 255),
                      QStringLiteral("横坐标："));
    TxtMapCoordinate[0] =
        textBox(FraCoordinate, indexed("TxtMapCoordinate", 0), pxRect(780, 180, 675, 270),
                QStringLiteral("0"), QStringLiteral("查找对应地点横坐标"), QStringLiteral("横坐标"));
    Label1[1] = label(FraCoordinate, indexed("Label1", 1), pxRect(60, 540, 735, 255),
                      QStringLiteral("纵坐标："));
    TxtMapCoordinate[1] =
        textBox(FraCoordinate, indexed("TxtMapCoordinate", 1), pxRect(780, 480, 675, 270),
                QStringLiteral("0"), QStringLiteral("查找对应地点纵坐标"), QStringLiteral("纵坐标"));
    CmdMapCoordinateRefresh =
        button(FraCoordinate, "CmdMapCoordinateRefresh", pxRect(60, 840, 1395, 255),
               QStringLiteral("刷新坐标"), QStringLiteral("刷新对应地点坐标"));
    for (std::int16_t i = 0; i < 2; ++i) {
        Label1[i]->setBuddy(TxtMapCoordinate[i]);
        connect(TxtMapCoordinate[i], &TextBox::keyReleased, this,
                [this, i] { TxtMapCoordinate_KeyUp(i); });
    }
    connect(CmdMapCoordinateRefresh, &QPushButton::clicked, this,
            &FrmMain::CmdMapCoordinateRefresh_Click);

    // Map list.
    Frame2 = make(new QGroupBox(QStringLiteral("地图"), this), "Frame2",
                  pxRect(MainLayout::kMapFrame));
    CmoMapList = make(new QComboBox(Frame2), "CmoMapList", pxRect(MainLayout::kMapList));
    CmoMapList->setToolTip(QStringLiteral("选择地图"));
    CmoMapList->setAccessibleName(QStringLiteral("地图"));
    CmoMapList->setMaxVisibleItems(20);
    CmoMapList->setModel(new MapListModel(CmoMapList));
    FilMap = make(new FileListBox(Frame2), "FilMap", pxRect(1260, 1380, 135, 210));
    FilMap->setVisible(false);
    // A choice with the mouse or the arrow keys, the list open or closed;
    // filling the list is none.
    connect(ComboBoxClick::of(CmoMapList), &ComboBoxClick::clicked, this,
            [this] { CmoMapList_Click(); });

    // Star-stone calculator.
    Frame6 = make(new QGroupBox(QStringLiteral("星石成本计算"), this), "Frame6",
                  pxRect(1560, 60, 1515, 1395));
    Label9 = label(Frame6, QStringLiteral("Label9"), pxRect(60, 240, 675, 195),
                   QStringLiteral("1级成本"));
    TxtStarStone[0] = textBox(Frame6, indexed("TxtStarStone", 0), pxRect(720, 180, 735, 270),
                              QStringLiteral("0"), QString(), QStringLiteral("1级成本"));
    Label11 = label(Frame6, QStringLiteral("Label11"), pxRect(60, 540, 435, 255),
                    QStringLiteral("合成"));
    TxtStarStone[1] = textBox(Frame6, indexed("TxtStarStone", 1), pxRect(480, 480, 375, 270),
                              QStringLiteral("0"), QString(), QStringLiteral("合成级星石"));
    Label10 = label(Frame6, QStringLiteral("Label10"), pxRect(900, 540, 555, 255),
                    QStringLiteral("级星石"));
    LblStarStone = label(Frame6, QStringLiteral("LblStarStone"), pxRect(60, 840, 720, 180),
                         QStringLiteral("共需要："));
    LblStarStone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Sizes itself to its caption, keeping its right edge.
        const int right = LblStarStone->geometry().right();
        LblStarStone->adjustSize();
        LblStarStone->move(right - LblStarStone->width() + 1, LblStarStone->y());
    }
    CmdStarStone = button(Frame6, "CmdStarStone", pxRect(900, 780, 555, 255),
                          QStringLiteral("计算"), QString());
    TxtStarStone[2] = textBox(Frame6, indexed("TxtStarStone", 2), pxRect(60, 1080, 1395, 270),
                              QString(), QString(), QStringLiteral("共需要"));
    // The longest results (4.94065645841247E-324) are wider than the box at
    // its designed size: the whole value shows in its tooltip, and
    // assistive technology reads it whole as the box's value.
    TxtStarStone[2]->setWholeTextTip(true);
    Label9->setBuddy(TxtStarStone[0]);
    Label11->setBuddy(TxtStarStone[1]);
    LblStarStone->setBuddy(TxtStarStone[2]);
    connect(CmdStarStone, &QPushButton::clicked, this, &FrmMain::CmdStarStone_Click);

    // Tool buttons.
    Frame5 = make(new QGroupBox(QStringLiteral("功能项"), this), "Frame5",
                  pxRect(MainLayout::kToolFrame));
    const char *const toolCaptions[] = {"地图", "聊天", "科考", "选项"};
    const char *const toolTips[] = {"打开地图窗口", "打开聊天窗口", "", ""};
    for (std::int16_t i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(toolCaptions[i]), Frame5);
        b->setObjectName(indexed("CmdSubProgram", i));
        b->setGeometry(pxRect(MainLayout::kToolButtons[i]));
        b->setToolTip(QString::fromUtf8(toolTips[i]));
        b->setAccessibleName(b->text());
        CmdSubProgram[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { CmdSubProgram_Click(i); });
    }

    // The calculator's frame and the tool buttons' have the system's
    // scroll-bar colour as their back colour, over the whole frame as a
    // Windows frame's fills it (its caption's line too); their captions keep
    // the window's text colour. Their outline is the palette's dark shade:
    // the group boxes' own (mid) is the tint itself on many systems.
    const QString tint = QColor::fromRgb(QRgb(m_app.env.scrollBarColour())).name();
    for (QGroupBox *frame : {Frame6, Frame5}) {
        frame->setStyleSheet(
            QStringLiteral("QGroupBox { background-color: %1;"
                           " background-clip: margin; border-color: palette(dark); }")
                .arg(tint));
    }

    // Link labels.
    for (std::int16_t i = 0; i < 8; ++i) {
        const LinkEntry &entry = kLinks[std::size_t(i)];
        auto *l = new LinkLabel(this);
        l->setObjectName(indexed("Label3", i));
        l->setText(QString::fromUtf8(entry.caption));
        l->setGeometry(pxRect(entry.left, entry.top, entry.width, entry.height));
        l->setAlignment(entry.alignment | Qt::AlignVCenter);
        l->setToolTip(QString::fromUtf8(entry.toolTip));
        l->setAccessibleName(l->text());
        if (*entry.target)
            l->setLinkLook();
        Label3[std::size_t(i)] = l;
        connect(l, &LinkLabel::clicked, this, [this, i] { Label3_Click(i); });
    }

    // Keyboard order.
    QWidget *const order[] = {TxtMapCoordinate[0], TxtMapCoordinate[1], CmoMapList,
                              CmdMapCoordinateRefresh, CmdSubProgram[0], CmdSubProgram[1],
                              TxtStarStone[0], CmdStarStone, TxtStarStone[1], TxtStarStone[2],
                              CmdSubProgram[2], CmdSubProgram[3]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmMain::Form_Load()
{
    setWindowTitle(caption());

    Settings &s = m_app.settings;
    const SettingsLocation location = m_app.settingsLocation();
    const QString path = location.readPath();
    // The choices beside config.mvd first: each window asks for its place
    // above the others as its native window is made.
    m_app.choices = ChoicesFile::read(ChoicesFile::beside(path));
    const QSizeF screen = m_app.env.screenSizeTwips();
    const bool firstRun = !FileExists(path);
    if (firstRun) {
        // The width is the outer one, frame and all: the frame is learnt
        // first where it can be before the window is shown.
        askFrame();
        s.setFirstRunDefaults(screen, Width());
        TxtMapCoordinate[0]->fill(QStringLiteral("0"));
        TxtMapCoordinate[1]->fill(QStringLiteral("0"));
        location.write(s);
    } else {
        SettingsFile::read(path, s);
        TxtMapCoordinate[0]->fill(QStringLiteral("0"));
        TxtMapCoordinate[1]->fill(QStringLiteral("0"));
    }

    if (firstRun) {
        // Flush with the screen's right edge by the outer width. Where the
        // frame was not known yet (no answer in time) the file keeps the
        // inside width until the program closes, and the window is placed
        // again once the frame arrives.
        placeByOuterSize([this, screen] {
            Settings &s = m_app.settings;
            s.placeMainWindowFlushRight(screen, Width());
            setLeft(s.MainWindowPos[0]);
            setTop(s.MainWindowPos[1]);
        });
    } else {
        setLeft(s.MainWindowPos[0]);
        setTop(s.MainWindowPos[1]);
    }

    if (s.mapWindowOpen()) {
        FrmMap &map = m_app.frmMap.show();
        PlaceAtCorner(s.MapLocked, s.MapCorner, map, m_app.env.screenSizeTwips());
    }
    if (s.ExamWindowOpen != 0)
        m_app.frmExam.show();

    FillMapList();

    m_app.frmMap.touch().setMarkerVisible(false);

    m_keys = new LookupKeys(m_app, *this);
    m_keys->grab(m_app.choices);
}

void FrmMain::Form_Unload()
{
    // Each shown window's place above the others, as the window system has
    // it now: the chat, exam and options windows go without their unload
    // steps.
    keepOnTop();
    for (Form *form : std::initializer_list<Form *>{m_app.frmMap.get(), m_app.frmChat.get(),
                                                    m_app.frmExam.get(), m_app.frmOption.get()}) {
        if (form)
            form->keepOnTop();
    }

    Settings &s = m_app.settings;
    Settings::storePosition(s.MainWindowPos[0], Left());
    Settings::storePosition(s.MainWindowPos[1], Top());

    // Reading the viewer's position brings it back (at its stored position)
    // when the user closed it earlier.
    FrmMap &map = m_app.frmMap.touch();
    Settings::storePosition(s.MapWindowPos[0], map.Left());
    Settings::storePosition(s.MapWindowPos[1], map.Top());

    // marshveil.ini beside config.mvd, where that was written; where it
    // could not be, neither is marshveil.ini.
    const QString written = m_app.settingsLocation().write(s);
    if (!written.isEmpty())
        ChoicesFile::write(ChoicesFile::beside(written), m_app.choices);

    // The keys are let go as the program ends, before the other windows
    // go.
    delete m_keys;
    m_keys = nullptr;

    m_app.frmMap.unload();
    m_app.endProgram();
}

// Coordinate entry: the search-range marker follows the two boxes.

void FrmMain::TxtMapCoordinate_KeyUp(std::int16_t)
{
    CmdMapCoordinateRefresh_Click();
}

void FrmMain::CmdMapCoordinateRefresh_Click()
{
    // Each step stands alone: a step whose conversion or product fails is
    // skipped, and the next ones still run with what the marker holds.
    const Settings &s = m_app.settings;
    FrmMap &map = m_app.frmMap.touch();
    map.applyRange(s);
    map.centreOn(TxtMapCoordinate[0]->text(), TxtMapCoordinate[1]->text(), s);
}

// The map list: the catalogue of the map folder, and what choosing a map does.

void FrmMain::FillMapList()
{
    FilMap->setPath(m_app.env.programFile(QString::fromLatin1(MapCatalogue::kFolder)));
    QStringList files;
    for (int i = 0; i < FilMap->ListCount(); ++i)
        files << FilMap->List(i);

    // The list is empty until now; its order (the system's) is worked out when the
    // player first opens it (no entry is chosen, so none is shown before).
    const QSignalBlocker blocker(CmoMapList);
    if (auto *model = qobject_cast<MapListModel *>(CmoMapList->model()))
        model->setFiles(files);
    CmoMapList->setCurrentIndex(-1);
}

void FrmMain::CmoMapList_Click()
{
    Settings &s = m_app.settings;
    const QString name = CmoMapList->currentText();

    RecordsetPtr records =
        DataBase(m_app.env.programFolder()).RunQuery(Statements::mapEmendation(name));
    s.CurrentEmendation = MapScale::afterLookup(s.CurrentEmendation, records.get());
    if (records)
        records->Close();

    FrmMap &map = m_app.frmMap.touch();
    map.setMarkerVisible(true);
    map.showMap(m_app.env.programFile(MapCatalogue::pictureFile(name)));
    PlaceAtCorner(s.MapLocked, s.MapCorner, map, m_app.env.screenSizeTwips());
    CmdMapCoordinateRefresh_Click();
}

// The tool buttons open the other windows; the credit labels open the
// author's pages.

void FrmMain::CmdSubProgram_Click(std::int16_t Index)
{
    Settings &s = m_app.settings;
    switch (Index) {
    case 0:
        m_app.frmMap.show();
        s.MapWindowOpen = 1;
        break;
    case 1:
        m_app.frmChat.show();
        break;
    case 2:
        m_app.frmExam.show();
        s.ExamWindowOpen = 1;
        break;
    case 3:
        m_app.frmOption.show();
        break;
    default:
        break;
    }
}

void FrmMain::Label3_Click(std::int16_t Index)
{
    if (const auto target = linkTarget(Index))
        m_app.env.openUrl(*target);
}

// The star-stone calculator.

void FrmMain::CmdStarStone_Click()
{
    // An empty box, a number beyond 32 bits or a result beyond the largest
    // double leaves the result as it was.
    if (const auto text = StarStone::totalCostText(TxtStarStone[0]->text(), TxtStarStone[1]->text()))
        TxtStarStone[2]->fill(*text);
}
