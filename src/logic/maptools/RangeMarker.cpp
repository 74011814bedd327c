/*
 * Stores the marker's geometry, shape and fill, checks sizes and codes, and calls the change
 * callback after each accepted change; a refused value leaves the state alone and calls nothing.
 */
#include "maptools/RangeMarker.h"

#include "core/Twips.h"

void RangeMarker::setLeft(float twips)
{
    m_left = twips;
    changed();
}

void RangeMarker::setTop(float twips)
{
    m_top = twips;
    changed();
}

bool RangeMarker::setWidth(float twips)
{
    // Written as a negation so that NaN is refused along with negative sizes.
    if (!(twips >= 0.0f))
        return false;
    m_width = twips;
    changed();
    return true;
}

bool RangeMarker::setHeight(float twips)
{
    if (!(twips >= 0.0f))
        return false;
    m_height = twips;
    changed();
    return true;
}

bool RangeMarker::setShape(int code)
{
    if (code < 0 || code > 5)
        return false;
    m_shape = code;
    changed();
    return true;
}

bool RangeMarker::setFillStyle(int code)
{
    if (code < 0 || code > 7)
        return false;
    m_fill = code;
    changed();
    return true;
}

void RangeMarker::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

QRectF RangeMarker::pixelBox() const
{
    const double k = Twips::kPerPicturePixel;
    return {m_left / k, m_top / k, m_width / k, m_height / k};
}

void RangeMarker::changed()
{
    // An empty callback is skipped, so a marker built without one still works.
    if (m_changed)
        m_changed();
}
