/*
 * Converts twips to whole pixels and back through a twips-per-pixel ratio derived from the
 * screen's logical dpi.
 */
#include "core/Twips.h"

#include "core/Numbers.h"

#include <climits>
#include <cmath>

namespace Twips {

double perPixel(double logicalDpi)
{
    if (!(logicalDpi > 0.0) || !std::isfinite(logicalDpi))
        return kPerPixelAt96Dpi;
    return kPerInch / logicalDpi;
}

int toPixels(double twips, double twipsPerPixel)
{
    const double pixels = Numbers::roundHalfEven(twips / twipsPerPixel);
    // The comparisons are negated so that a NaN quotient lands on INT_MIN, and results outside
    // int's range clamp to its limits instead of overflowing the cast.
    if (!(pixels > double(INT_MIN)))
        return INT_MIN;
    if (!(pixels < double(INT_MAX)))
        return INT_MAX;
    return int(pixels);
}

double fromPixels(double pixels, double twipsPerPixel)
{
    return pixels * twipsPerPixel;
}

} // namespace Twips
