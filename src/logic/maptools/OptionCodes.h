// What the options window shows for the codes stored in the settings. A
// settings file edited by hand may hold any number: a code outside what a
// control offers shows nothing chosen, and leaves the control as it is.
#pragma once

#include <optional>

namespace OptionCodes {

// The entry of a list of `count` entries that a stored code chooses.
std::optional<int> listEntry(int code, int count);

// The corner button (0 bottom right to 3 top left) that MapCorner chooses.
std::optional<int> cornerButton(int corner);

// Whether MapLocked ticks the docking box: 1 ticks it, 0 clears it.
std::optional<bool> dockingTicked(int locked);

} // namespace OptionCodes
