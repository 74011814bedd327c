// The map viewer's picture box: a picture at one logical pixel per picture
// pixel inside a thin sunken border, the search-range marker drawn over it,
// and pointer moves reported in twips of picture from its inner top-left
// corner.
#pragma once

#include <QFrame>
#include <QImage>

#include <cstdint>

class PictureBox;

// The search-range marker: a shape over the picture, with its position and
// size in twips of picture (single precision), a shape code 0..5 (rectangle,
// square, oval, circle, rounded rectangle, rounded square) and a fill code
// 0..7 (solid, none, horizontal, vertical, rising and falling diagonals,
// cross, diagonal cross).
class RangeMarker {
public:
    explicit RangeMarker(PictureBox &owner) : m_owner(owner) {}

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float twips);
    void setTop(float twips);
    // A negative size is refused (false) and the old one kept.
    bool setWidth(float twips);
    bool setHeight(float twips);

    int shapeCode() const { return m_shape; }
    int fillStyle() const { return m_fill; }
    // A code outside its range is refused (false) and the old one kept.
    bool setShape(int code);
    bool setFillStyle(int code);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The marker's box in picture pixels.
    QRectF pixelBox() const;

private:
    void changed();

    PictureBox &m_owner;
    float m_left = 2400.0f;
    float m_top = 1800.0f;
    float m_width = 600.0f;
    float m_height = 600.0f;
    int m_shape = 0;
    int m_fill = 1;
    bool m_visible = true;
};

class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Loads the first frame of a GIF file and sizes the box to it. A missing,
    // unreadable or oversized file leaves the old picture and returns false.
    bool loadPicture(const QString &path);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    // Where children that lie on the picture (the read-out label) belong.
    QWidget *canvas() const;
    RangeMarker &marker() { return m_marker; }

    // The box's outer size (picture plus border) in twips of picture.
    float Width() const;
    float Height() const;

    static constexpr int kBorder = 2;
    // Pictures larger than this many megabytes of decoded pixels are refused.
    static constexpr int kAllocationLimitMb = 256;

signals:
    // The pointer moved over the picture; position in twips of picture.
    void pointerMoved(float x, float y);

private:
    friend class RangeMarker;
    class Canvas;

    QImage m_picture;
    Canvas *m_canvas;
    RangeMarker m_marker{*this};
};
