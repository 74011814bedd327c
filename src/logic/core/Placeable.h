// A window as the placement sees it: its outer size and position in twips.
// The program's windows are Placeable; tests place plain stand-ins.
#pragma once

#include <QSizeF>

#include <cstdint>

class Placeable {
public:
    virtual ~Placeable() = default;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void setLeft(double twips) = 0;
    virtual void setTop(double twips) = 0;
    // Told after the window was put into a corner of a screen of that size.
    virtual void placedAtCorner(std::int16_t /*corner*/, QSizeF /*screen*/) {}
};
