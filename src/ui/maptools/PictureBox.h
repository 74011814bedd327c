// The map viewer's picture box: a picture at one logical pixel per picture
// pixel inside a thin sunken border, the search-range marker drawn over it,
// and pointer moves reported in twips of picture from its inner top-left
// corner.
#pragma once

#include "maptools/RangeMarker.h"

#include <QFrame>
#include <QImage>

class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Loads the first frame of a GIF file (MapPicture::read) and sizes the
    // box to it. A missing, unreadable or oversized file leaves the old
    // picture and returns false.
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

signals:
    // The pointer moved over the picture; position in twips of picture.
    void pointerMoved(float x, float y);

private:
    class Canvas;

    QImage m_picture;
    Canvas *m_canvas;
    RangeMarker m_marker;
};
