// Where the two lookup windows (chat actions, exam answers) open and how
// their lists follow the window's size, in twips.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace LookupLayout {

// The outer height that both windows are designed with.
constexpr double kDesignedOuterHeight = 2865;
// What the window's frame takes beside a list.
constexpr double kBesideList = 100;
// What the search row above a list and the frame take.
constexpr double kAboveAndBelowList = 700;

// The Top at which a lookup window opens, at the screen's left edge: its
// designed outer height above the screen's bottom gap.
double openingTop(double screenHeight);

// A list's width for `room` twips of outer width (the window's outer width
// less whatever else stands beside the list), and its height for the
// window's outer height. Nothing when the window is too small: the list then
// keeps that side as it was.
std::optional<double> listWidth(double room);
std::optional<double> listHeight(double outerHeight);

// Where the copy note (a box of `note` pixels) stands for a chosen row, in
// the window's pixels: at the row's right end, `kCopyNoteGap` short of it,
// centred on its height; kept inside `list` (the list's rows, clear of its
// frame) where it fits there, else inside `window`. An empty `row` stands
// for the whole of `list`.
constexpr int kCopyNoteGap = 2;
QPoint copyNotePosition(QRect row, QRect list, QSize note, QRect window);

} // namespace LookupLayout
