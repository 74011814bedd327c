/*
 * Builds the map viewer: a picture box, a coordinate label placed on the picture box's canvas, and
 * the range marker owned by the picture box. Form_Load sizes the window and the marker from the
 * settings, each pointer move repositions the label and refreshes its text, and Form_Unload saves
 * the window position. The label's position is kept in twips in two fields and turned into pixels
 * only when the widget is moved.
 */
#include "FrmMap.h"

#include "MapMath.h"
#include "PictureBox.h"
#include "core/App.h"
#include "core/Art.h"
#include "core/Numbers.h"
#include "core/Twips.h"

#include <QLabel>

// ShpBound refers to the marker inside PicMap; it is declared after PicMap, so PicMap already
// exists when it is bound.
FrmMap::FrmMap(App &app) : Form(app), PicMap(new PictureBox(this)), ShpBound(PicMap->marker())
{
    setObjectName(QStringLiteral("FrmMap"));
    setWindowTitle(QStringLiteral("地图查看器"));
    setWindowIcon(Art::icon(Art::Picture::Map));
    PicMap->setObjectName(QStringLiteral("PicMap"));
    PicMap->setPicture(Art::image(Art::Picture::Title));
    PicMap->setGeometry(QRect(QPoint(px(1560), px(600)), PicMap->size()));
    PicMap->setAccessibleName(QStringLiteral("地图"));

    LblCoordinate = new QLabel(PicMap->canvas());
    LblCoordinate->setObjectName(QStringLiteral("LblCoordinate"));
    LblCoordinate->setAutoFillBackground(true);
    LblCoordinate->setBackgroundRole(QPalette::Window);
    LblCoordinate->setForegroundRole(QPalette::WindowText);
    // The label lets pointer events through, so moving over it still reaches the picture and keeps
    // the read-out updating.
    LblCoordinate->setAttribute(Qt::WA_TransparentForMouseEvents);
    LblCoordinate->setAccessibleName(QStringLiteral("坐标"));
    LblCoordinate->setMargin(1);
    setLabelText(QString());

    connect(PicMap, &PictureBox::pointerMoved, this, &FrmMap::PicMap_MouseMove);
}

void FrmMap::Form_Load()
{
    const Settings &s = m_app.settings;
    const QString &emendation = s.CurrentEmendation;

    PicMap->move(0, 0);
    setWidth(5790);
    setHeight(5790);
    // Left and top take the unscaled range values, negated; a scaling that fails below leaves the
    // marker's old size.
    ShpBound.setLeft(float(-s.MapRange[2]));
    ShpBound.setTop(float(-s.MapRange[3]));
    if (const auto width = MapMath::scaledExtent(s.MapRange[2], emendation))
        ShpBound.setWidth(float(*width));
    if (const auto height = MapMath::scaledExtent(s.MapRange[3], emendation))
        ShpBound.setHeight(float(*height));
    setLeft(s.MapWindowPos[0]);
    setTop(s.MapWindowPos[1]);
    ShpBound.setShape(s.RangeStyle[0]);
    ShpBound.setFillStyle(s.RangeStyle[1]);
    // Hidden until setMarkerVisible shows it.
    ShpBound.setVisible(false);
    // The label starts 100 twips above and to the left of the picture's corner, out of view until
    // the pointer moves.
    moveLabel(-100.0f, -100.0f);
}

void FrmMap::PicMap_MouseMove(float X, float Y)
{
    // The first call moves only across and keeps the stored top; the second then keeps the new
    // stored left and moves only down.
    moveLabel(MapMath::readoutLabelLeft(PicMap->Width(), X), labelTop());
    moveLabel(labelLeft(), MapMath::readoutLabelTop(Y));
    // When no read-out can be made, the label keeps its last text.
    if (const auto text = MapMath::readoutText(X, Y, m_app.settings.CurrentEmendation))
        setLabelText(*text);
}

void FrmMap::Form_Unload()
{
    Settings &s = m_app.settings;
    // Marks the viewer as closed before its position is stored.
    s.MapWindowOpen = 0;
    Settings::storePosition(s.MapWindowPos[0], Left());
    Settings::storePosition(s.MapWindowPos[1], Top());
}

void FrmMap::setMarkerVisible(bool visible)
{
    ShpBound.setVisible(visible);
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
    // Kept in twips so that labelLeft and labelTop return exactly what was set rather than a
    // rounded pixel value.
    m_labelLeft = left;
    m_labelTop = top;
    const double k = Twips::kPerPicturePixel;
    LblCoordinate->move(Twips::toPixels(left, k), Twips::toPixels(top, k));
}

void FrmMap::setLabelText(const QString &text)
{
    // An unchanged text is skipped, so the label is not resized on every pointer move over the
    // same coordinate.
    if (LblCoordinate->text() == text)
        return;
    LblCoordinate->setText(text);
    LblCoordinate->adjustSize();
}
