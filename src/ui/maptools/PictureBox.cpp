/*
 * A child Canvas sits kBorder pixels inside the sunken frame, sized to the picture. It paints the
 * picture and the marker, and turns pointer moves into pointerMoved in twips. setPicture converts
 * the image and sizes both widgets; loadPicture goes through MapPicture::read first and changes
 * nothing on failure. The RangeMarker is given a callback that repaints the canvas.
 */
#include "maptools/PictureBox.h"

#include "maptools/MapMath.h"
#include "maptools/MapPicture.h"
#include "core/Twips.h"

#include <QMouseEvent>
#include <QPainter>

class PictureBox::Canvas : public QWidget {
public:
    explicit Canvas(PictureBox &box) : QWidget(&box), m_box(box)
    {
        // Tracking is on, so moves are reported with no button held.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // Copies only the damaged rectangle, to the same place in canvas and picture. The canvas
        // is the picture's size, so every pixel gets painted, as WA_OpaquePaintEvent tells Qt.
        painter.drawImage(event->rect().topLeft(), m_box.m_picture, event->rect());
        const RangeMarker &marker = m_box.m_marker;
        if (marker.isVisible())
            paintMarker(painter, marker);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Canvas coordinates start at the picture's top-left, inside the border: a pointer at (10,
        // 4) reports 10 and 4 times Twips::kPerPicturePixel.
        const QPointF at = event->position() * Twips::kPerPicturePixel;
        emit m_box.pointerMoved(float(at.x()), float(at.y()));
    }

private:
    static void paintMarker(QPainter &painter, const RangeMarker &marker)
    {
        const QColor colour(230, 20, 60);
        const QRectF outline = MapMath::shapeOutline(marker.shapeCode(), marker.pixelBox());
        // The painter's window is the canvas. Eight pixels of slack keep a marker whose 2-pixel
        // pen only just reaches the edge from being skipped.
        const QRectF visible = QRectF(painter.window()).adjusted(-8, -8, 8, 8);
        if (!outline.intersects(visible))
            return;
        const MapMath::MarkerDrawing drawing =
            MapMath::markerDrawing(marker.shapeCode(), marker.fillStyle());
        painter.setRenderHint(QPainter::Antialiasing, drawing.smooth);
        QPen pen(colour, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(QBrush(colour, drawing.fill));
        // The 2-pixel pen straddles the path, so an inset of 1 keeps the stroke inside outline.
        const QRectF r = outline.adjusted(1, 1, -1, -1);
        switch (drawing.figure) {
        case MapMath::MarkerDrawing::Figure::Ellipse:
            painter.drawEllipse(r);
            break;
        case MapMath::MarkerDrawing::Figure::RoundedRectangle: {
            const double radius = MapMath::cornerRadius(r);
            painter.drawRoundedRect(r, radius, radius);
            break;
        }
        case MapMath::MarkerDrawing::Figure::Rectangle:
            // Cut a huge rectangle down to what can be seen; its cut edges
            // lie outside the picture.
            painter.drawRect(r.intersected(visible));
            break;
        }
    }

    PictureBox &m_box;
};

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent), m_canvas(new Canvas(*this)), m_marker([this] { m_canvas->update(); })
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setBackgroundRole(QPalette::Base);
    m_canvas->move(kBorder, kBorder);
    // Starts with no picture: a 0 x 0 canvas in a 4 x 4 frame.
    setPicture(QImage());
}

bool PictureBox::loadPicture(const QString &path)
{
    const QImage image = MapPicture::read(path);
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

void PictureBox::setPicture(const QImage &picture)
{
    // Drawn often, converted once.
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    // A ratio of 1 keeps one logical pixel per picture pixel, whatever ratio the source image
    // carried.
    m_picture.setDevicePixelRatio(1.0);
    const QSize size = m_picture.size();
    m_canvas->resize(size);
    resize(size.width() + 2 * kBorder, size.height() + 2 * kBorder);
    m_canvas->update();
}

float PictureBox::Width() const
{
    // width() includes both borders: a 100-pixel-wide picture gives 104 pixels times
    // kPerPicturePixel.
    return float(width() * Twips::kPerPicturePixel);
}

float PictureBox::Height() const
{
    return float(height() * Twips::kPerPicturePixel);
}

QWidget *PictureBox::canvas() const
{
    return m_canvas;
}
