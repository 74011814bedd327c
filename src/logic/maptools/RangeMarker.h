// The search-range marker: a shape over the map picture, with its position
// and size in twips of picture (single precision), a shape code 0..5
// (rectangle, square, oval, circle, rounded rectangle, rounded square) and a
// fill code 0..7 (solid, none, horizontal, vertical, rising and falling
// diagonals, cross, diagonal cross). It holds no widget: whoever draws it is
// told of every change.
#pragma once

#include <QRectF>

#include <functional>
#include <utility>

class RangeMarker {
public:
    explicit RangeMarker(std::function<void()> changed) : m_changed(std::move(changed)) {}
    RangeMarker(const RangeMarker &) = delete;
    RangeMarker &operator=(const RangeMarker &) = delete;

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

    std::function<void()> m_changed;
    float m_left = 2400.0f;
    float m_top = 1800.0f;
    float m_width = 600.0f;
    float m_height = 600.0f;
    int m_shape = 0;
    int m_fill = 1;
    bool m_visible = true;
};
