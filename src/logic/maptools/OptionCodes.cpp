/*
 * Maps stored option codes to control states; a code outside a control's range gives nothing.
 */
#include "maptools/OptionCodes.h"

namespace OptionCodes {

std::optional<int> listEntry(int code, int count)
{
    if (code >= 0 && code < count)
        return code;
    return std::nullopt;
}

std::optional<int> cornerButton(int corner)
{
    return listEntry(corner, 4);
}

std::optional<bool> dockingTicked(int locked)
{
    // Any other number, 2 included, gives nothing.
    if (locked == 0 || locked == 1)
        return locked == 1;
    return std::nullopt;
}

} // namespace OptionCodes
