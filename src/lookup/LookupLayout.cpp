/*
 * Placement arithmetic for the lookup window: where it opens on the screen, and how much width and
 * height are left for its list, with no size when the room is too small.
 */
#include "LookupLayout.h"

#include "core/Placement.h"

namespace LookupLayout {

namespace {

std::optional<double> unlessNegative(double extent)
{
    if (extent >= 0)
        return extent;
    return std::nullopt;
}

} // namespace

double openingTop(double screenHeight)
{
    return screenHeight - kDesignedOuterHeight - kScreenBottomGap;
}

std::optional<double> listWidth(double room)
{
    return unlessNegative(room - kBesideList);
}

std::optional<double> listHeight(double outerHeight)
{
    return unlessNegative(outerHeight - kAboveAndBelowList);
}

} // namespace LookupLayout
