/*
 * Works out where a lookup window opens and how large its lists are, in twips, and places the copy
 * note in pixels inside the list, or inside the window when the list is too small.
 */
#include "lookup/LookupLayout.h"

#include "core/Placement.h"

namespace LookupLayout {

namespace {

std::optional<double> unlessNegative(double extent)
{
    // A zero extent still counts, so a list may be sized down to nothing.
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

QPoint LookupLayout::copyNotePosition(QRect row, QRect list, QSize note, QRect window)
{
    if (row.isEmpty())
        row = list;
    // The list bounds the note only when the note fits it both across and down; otherwise the
    // whole window does.
    const QRect bounds = list.width() < note.width() || list.height() < note.height() ? window : list;
    // QRect::right() is inclusive, hence the +1: with bounds 0..99 and a note 30 wide, the left
    // edge is at most 70, so the note fills 70..99.
    return {qBound(bounds.left(), row.right() - kCopyNoteGap - note.width(),
                   bounds.right() + 1 - note.width()),
            qBound(bounds.top(), row.center().y() - note.height() / 2,
                   bounds.bottom() + 1 - note.height())};
}
