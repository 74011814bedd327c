// Control arrays: several controls under one name, told apart by an index
// (TxtMapCoordinate, CmoShape, OptMap, ...). Each member's object name is
// the array's name with its index in parentheses, "TxtMapCoordinate(1)", so
// that tests and assistive tools find a member by the name the window gives it.
#pragma once

#include <QString>

namespace ControlArray {

QString indexed(const char *name, int index);

} // namespace ControlArray
