/*
 * Shows a map picture in a PictureBox with a coordinate label that follows the pointer over it,
 * and the range marker that the box owns. Form_Load sizes the window and sets up the marker from
 * the saved range, style and position. The options window then drives the marker through
 * applyRange, centreOn and the setters, all at the settings' current scale factor.
 */
#include "maptools/FrmMap.h"

#include "maptools/MapMath.h"
#include "maptools/PictureBox.h"
#include "core/ViewerLayout.h"
#include "core/App.h"
#include "core/Art.h"
#include "core/Twips.h"

#include <QLabel>

// ShpBound refers to PicMap's marker, which works because PicMap is declared, and so built, before
// it.
FrmMap::FrmMap(App &app) : Form(app), PicMap(new PictureBox(this)), ShpBound(PicMap->marker())
{
    setObjectName(QStringLiteral("FrmMap"));
    setWindowTitle(QStringLiteral("地图查看器"));
    setWindowIcon(Art::icon(Art::Picture::Map));
    PicMap->setObjectName(QStringLiteral("PicMap"));
    PicMap->setPicture(Art::image(Art::Picture::Title));
    PicMap->setGeometry(QRect(QPoint(px(1560), px(600)), PicMap->size()));
    PicMap->setAccessibleName(QStringLiteral("地图"));

    // As a child of the picture's canvas, the label's position counts from the picture's corner,
    // and mouse events pass through it to the picture.
    LblCoordinate = new QLabel(PicMap->canvas());
    LblCoordinate->setObjectName(QStringLiteral("LblCoordinate"));
    LblCoordinate->setAutoFillBackground(true);
    LblCoordinate->setBackgroundRole(QPalette::Window);
    LblCoordinate->setForegroundRole(QPalette::WindowText);
    LblCoordinate->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No fixed name: assistive technology reads the coordinate shown.
    LblCoordinate->setAccessibleDescription(QStringLiteral("坐标"));
    LblCoordinate->setMargin(1);
    setLabelText(QString());

    connect(PicMap, &PictureBox::pointerMoved, this, &FrmMap::PicMap_MouseMove);
}

void FrmMap::Form_Load()
{
    const Settings &s = m_app.settings;

    PicMap->move(0, 0);
    setWidth(ViewerLayout::kDesignedSide);
    setHeight(ViewerLayout::kDesignedSide);
    // The range's plain numbers, taken as twips.
    ShpBound.setLeft(float(-s.MapRange[2]));
    ShpBound.setTop(float(-s.MapRange[3]));
    applyRange(s);
    setLeft(s.MapWindowPos[0]);
    setTop(s.MapWindowPos[1]);
    // The marker starts hidden, and the label waits at ViewerLayout::kLabelParked until the
    // pointer first moves.
    setMarkerShape(s.RangeStyle[0]);
    setMarkerFill(s.RangeStyle[1]);
    setMarkerVisible(false);
    moveLabel(ViewerLayout::kLabelParked, ViewerLayout::kLabelParked);
}

void FrmMap::PicMap_MouseMove(float X, float Y)
{
    // The label moves in two steps: left with the stored top, then top with the new left, so each
    // step keeps what the other set.
    moveLabel(MapMath::readoutLabelLeft(PicMap->Width(), X), labelTop());
    moveLabel(labelLeft(), MapMath::readoutLabelTop(Y));
    // When no text can be made for the coordinate, the label keeps its last text.
    if (const auto text = MapMath::readoutText(X, Y, m_app.settings.CurrentEmendation))
        setLabelText(*text);
}

void FrmMap::Form_Unload()
{
    Settings &s = m_app.settings;
    s.MapWindowOpen = 0;
    Settings::storePosition(s.MapWindowPos[0], Left());
    Settings::storePosition(s.MapWindowPos[1], Top());
}

void FrmMap::showMap(const QString &path)
{
    PicMap->loadPicture(path);
    // The picture's pixel size is turned into twips, the unit that setWidth and setHeight take.
    const double perPixel = twipsPerPixel();
    const QSizeF outer =
        ViewerLayout::outerSizeFor(QSizeF(PicMap->width(), PicMap->height()) * perPixel);
    setWidth(outer.width());
    setHeight(outer.height());
}

void FrmMap::applyRange(const Settings &settings)
{
    applyRangeItem(settings, 2);
    applyRangeItem(settings, 3);
}

void FrmMap::applyRangeItem(const Settings &settings, std::size_t item)
{
    if (item != 2 && item != 3)
        return;
    // Item 2 gives the marker's width and item 3 its height; a failing product leaves that side
    // alone.
    const auto extent = MapMath::scaledExtent(settings.MapRange[item], settings.CurrentEmendation);
    if (!extent)
        return;
    if (item == 2)
        ShpBound.setWidth(float(*extent));
    else
        ShpBound.setHeight(float(*extent));
}

void FrmMap::centreOn(const QString &xText, const QString &yText, const Settings &settings)
{
    const QString &emendation = settings.CurrentEmendation;
    // Each edge is worked out from the marker's present size, so calling applyRange before
    // centreOn centres the new size.
    if (const auto left = MapMath::centredEdge(xText, emendation, ShpBound.Width()))
        ShpBound.setLeft(*left);
    if (const auto top = MapMath::centredEdge(yText, emendation, ShpBound.Height()))
        ShpBound.setTop(*top);
}

void FrmMap::setMarkerVisible(bool visible)
{
    ShpBound.setVisible(visible);
}

void FrmMap::setMarkerShape(int code)
{
    ShpBound.setShape(code);
}

void FrmMap::setMarkerFill(int code)
{
    ShpBound.setFillStyle(code);
}

float FrmMap::labelLeft() const
{
    return m_labelLeft;
}

float FrmMap::labelTop() const
{
    return m_labelTop;
}

void FrmMap::moveLabel(float left, float top)
{
    m_labelLeft = left;
    m_labelTop = top;
    // The label sits in picture coordinates, so twips become pixels at the picture's own rate.
    const double k = Twips::kPerPicturePixel;
    LblCoordinate->move(Twips::toPixels(left, k), Twips::toPixels(top, k));
}

void FrmMap::setLabelText(const QString &text)
{
    // An unchanged text skips a resize on each pointer move that stays on the same coordinate.
    if (LblCoordinate->text() == text)
        return;
    LblCoordinate->setText(text);
    LblCoordinate->adjustSize();
}
