/*
 * Two Settings compare equal only when all nine values listed below match, each compared with its
 * own ==.
 */
#include "Settings.h"

bool Settings::operator==(const Settings &o) const
{
    return MapWindowOpen == o.MapWindowOpen && ExamWindowOpen == o.ExamWindowOpen
        && MapCorner == o.MapCorner && MapLocked == o.MapLocked && MapRange == o.MapRange
        && CurrentEmendation == o.CurrentEmendation && MainWindowPos == o.MainWindowPos
        && MapWindowPos == o.MapWindowPos && RangeStyle == o.RangeStyle;
}
