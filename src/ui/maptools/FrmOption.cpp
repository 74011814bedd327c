/*
 * Builds the options window for the range marker and the map's corner docking, and keeps its
 * controls, the settings and the map viewer in step. Form_Load copies the settings into the
 * controls. Each handler writes its setting first and then applies it to the viewer through
 * m_app.frmMap.touch(), so a change shows at once. Controls kept in arrays pass their index to a
 * shared handler.
 */
#include "maptools/FrmOption.h"

#include "maptools/OptionCodes.h"

#include "maptools/FrmMap.h"
#include "maptools/MapMath.h"
#include "core/App.h"
#include "core/Art.h"
#include "core/ControlArray.h"
#include "core/TextBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

using ControlArray::indexed;

FrmOption::FrmOption(App &app) : Form(app)
{
    setObjectName(QStringLiteral("FrmOption"));
    setWindowTitle(QStringLiteral("选项"));
    setWindowIcon(Art::icon(Art::Picture::Option));
    setFixedSize(px(1590), px(3090));

    Frame1 = new QGroupBox(QStringLiteral("地图参数设定"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(pxRect(0, 0, 1575, 3075));

    FraBound = new QGroupBox(QStringLiteral("范围设定"), Frame1);
    FraBound->setObjectName(QStringLiteral("FraBound"));
    FraBound->setGeometry(pxRect(60, 180, 1455, 795));
    const char *const rangeCaptions[] = {"范围长：", "范围宽："};
    const char *const rangeTips[] = {"查找范围长度", "查找范围宽度"};
    const int rangeTops[] = {240, 540};
    const int rangeLabelHeights[] = {255, 195};
    const int boxTops[] = {180, 480};
    // The range boxes take indices 2 and 3, the same as MapRange's items, so a box's index reaches
    // TxtMapCoordinate_KeyUp and applyRangeItem unchanged; the caption tables are read at i - 2.
    for (std::int16_t i = 2; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(rangeCaptions[i - 2]), FraBound);
        label->setObjectName(indexed("Label1", i));
        label->setGeometry(pxRect(60, rangeTops[i - 2], 735, rangeLabelHeights[i - 2]));
        auto *box = new TextBox(FraBound);
        box->setObjectName(indexed("TxtMapCoordinate", i));
        box->setGeometry(pxRect(780, boxTops[i - 2], 615, 270));
        box->setDigitsOnly(true);
        box->setToolTip(QString::fromUtf8(rangeTips[i - 2]));
        // The accessible name is the caption without its closing colon.
        box->setAccessibleName(label->text().chopped(1));
        label->setBuddy(box);
        Label1[std::size_t(i)] = label;
        TxtMapCoordinate[std::size_t(i)] = box;
        connect(box, &TextBox::keyReleased, this, [this, i] { TxtMapCoordinate_KeyUp(i); });
    }

    Frame4 = new QGroupBox(QStringLiteral("范围状态"), Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(pxRect(60, 1020, 1455, 915));
    // A list position is the code that is stored in RangeStyle and passed to the marker, so the
    // order of these entries matters.
    const QStringList shapes = {
        QStringLiteral("长方形"),   QStringLiteral("正方形"), QStringLiteral("椭圆形"),
        QStringLiteral("正圆形"),   QStringLiteral("圆角矩形"),
        QStringLiteral("正圆角矩形"),
    };
    const QStringList fills = {
        QStringLiteral("不透明"),     QStringLiteral("透明"),       QStringLiteral("透明横线"),
        QStringLiteral("透明纵线"),   QStringLiteral("透明右斜线"), QStringLiteral("透明左斜线"),
        QStringLiteral("透明格状"),   QStringLiteral("透明斜格状"),
    };
    const QStringList *const lists[] = {&shapes, &fills};
    const char *const listTips[] = {"查找范围形状", "查找范围格式"};
    const char *const listNames[] = {"范围形状", "范围格式"};
    const int listTops[] = {240, 540};
    for (std::int16_t i = 0; i < 2; ++i) {
        auto *list = new QComboBox(Frame4);
        list->setObjectName(indexed("CmoShape", i));
        list->setGeometry(pxRect(60, listTops[i], 1335, 300));
        list->addItems(*lists[i]);
        list->setToolTip(QString::fromUtf8(listTips[i]));
        list->setAccessibleName(QString::fromUtf8(listNames[i]));
        CmoShape[std::size_t(i)] = list;
        // activated is emitted only when the user chooses an entry, so setCurrentIndex in
        // Form_Load writes nothing back; the same holds for the clicked signals of the check box
        // and the corner buttons.
        connect(list, &QComboBox::activated, this, [this, i] { CmoShape_Click(i); });
    }

    Frame3 = new QGroupBox(QStringLiteral("锁定地图位置"), Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(pxRect(60, 1980, 1455, 1035));
    ChkMap = new QCheckBox(QStringLiteral("锁定地图"), Frame3);
    ChkMap->setObjectName(QStringLiteral("ChkMap"));
    ChkMap->setGeometry(pxRect(60, 180, 1335, 255));
    ChkMap->setToolTip(QStringLiteral("使地图自动锁定在四个角"));
    ChkMap->setAccessibleName(ChkMap->text());
    connect(ChkMap, &QCheckBox::clicked, this, &FrmOption::ChkMap_Click);

    const char *const corners[] = {"右下", "右上", "左下", "左上"};
    const QRect cornerRects[] = {pxRect(60, 480, 675, 195), pxRect(720, 480, 675, 195),
                                 pxRect(60, 720, 675, 195), pxRect(720, 720, 675, 195)};
    // The group makes the four corners exclusive, each with its loop index as id.
    auto *group = new QButtonGroup(this);
    for (std::int16_t i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(corners[i]), Frame3);
        option->setObjectName(indexed("OptMap", i));
        option->setGeometry(cornerRects[i]);
        option->setAccessibleName(option->text());
        group->addButton(option, i);
        OptMap[std::size_t(i)] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { OptMap_Click(i); });
    }

    // Tab runs from the fill list to the shape list, then through the corners and the lock box,
    // and ends at the two range boxes.
    QWidget *const order[] = {CmoShape[1], CmoShape[0], OptMap[0], OptMap[1], OptMap[2],
                              OptMap[3],  ChkMap,      TxtMapCoordinate[2], TxtMapCoordinate[3]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmOption::Form_Load()
{
    const Settings &s = m_app.settings;
    TxtMapCoordinate[2]->fill(QString::number(s.MapRange[2]));
    TxtMapCoordinate[3]->fill(QString::number(s.MapRange[3]));
    // Where OptionCodes gives no entry, button or tick for a stored value, that control keeps what
    // it shows.
    for (std::size_t i = 0; i < 2; ++i) {
        if (const auto entry = OptionCodes::listEntry(s.RangeStyle[i], CmoShape[i]->count()))
            CmoShape[i]->setCurrentIndex(*entry);
    }
    if (const auto corner = OptionCodes::cornerButton(s.MapCorner))
        OptMap[std::size_t(*corner)]->setChecked(true);
    if (const auto ticked = OptionCodes::dockingTicked(s.MapLocked))
        ChkMap->setChecked(*ticked);
}

void FrmOption::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Opens centred on the screen, measured with its frame.
    if (m_centred)
        return;
    // Set before placing, so later shows leave the window wherever it has been moved.
    m_centred = true;
    placeByOuterSize([this] {
        // Width() and Height() are read inside the callback, when placeByOuterSize calls it, not
        // at this point.
        const QPointF at =
            centredPosition(m_app.env.screenSizeTwips(), QSizeF(Width(), Height()));
        setLeft(at.x());
        setTop(at.y());
    });
}

void FrmOption::TxtMapCoordinate_KeyUp(std::int16_t Index)
{
    // Only the range boxes 2 and 3 have a MapRange item; any other index does nothing.
    if (Index != 2 && Index != 3)
        return;
    Settings &s = m_app.settings;
    // An emptied box, or a number beyond the range's 16 bits, keeps the
    // previous range.
    const auto value = MapMath::searchRange(TxtMapCoordinate[std::size_t(Index)]->text());
    if (!value)
        return;
    // For example, typing 300 in box 3 stores MapRange[3] = 300, and the marker becomes 300 times
    // the scale factor high when that product fits.
    s.MapRange[std::size_t(Index)] = *value;
    // The range is stored even when its product with the scale goes beyond
    // 32 bits; such a product only leaves the marker as it is, and a closed
    // viewer closed.
    if (!MapMath::scaledExtent(*value, s.CurrentEmendation))
        return;
    // Only this box's side is resized; the other side keeps its size.
    m_app.frmMap.touch().applyRangeItem(s, std::size_t(Index));
}

void FrmOption::CmoShape_Click(std::int16_t Index)
{
    Settings &s = m_app.settings;
    // CmoShape 0 sets the marker's shape and 1 its fill; any other index changes nothing.
    if (Index == 0) {
        s.RangeStyle[0] = std::int16_t(CmoShape[0]->currentIndex());
        m_app.frmMap.touch().setMarkerShape(s.RangeStyle[0]);
    } else if (Index == 1) {
        s.RangeStyle[1] = std::int16_t(CmoShape[1]->currentIndex());
        m_app.frmMap.touch().setMarkerFill(s.RangeStyle[1]);
    }
}

void FrmOption::ChkMap_Click()
{
    Settings &s = m_app.settings;
    // The lock is stored as 1 or 0. PlaceAtCorner gets both the lock and the corner, so a click on
    // either control places the viewer again.
    s.MapLocked = ChkMap->isChecked() ? 1 : 0;
    PlaceAtCorner(s.MapLocked, s.MapCorner, m_app.frmMap.touch(), m_app.env.screenSizeTwips());
}

void FrmOption::OptMap_Click(std::int16_t Index)
{
    Settings &s = m_app.settings;
    // The button's index is the stored corner: 0 bottom right, 1 top right, 2 bottom left, 3 top
    // left, as the captions read.
    s.MapCorner = Index;
    PlaceAtCorner(s.MapLocked, s.MapCorner, m_app.frmMap.touch(), m_app.env.screenSizeTwips());
}
