// The main window's eight credit labels: what they say and where they lead.
#pragma once

#include <QUrl>
#include <Qt>

#include <array>
#include <optional>

struct LinkEntry {
    const char *caption;  // UTF-8
    const char *target;   // empty for the two plain labels
    const char *toolTip;  // UTF-8, may be empty
    Qt::Alignment alignment;
    // Left, Top, Width, Height in twips on the main window.
    int left, top, width, height;
};

extern const std::array<LinkEntry, 8> kLinks;

// The address that credit label `index` opens: nothing for the two plain
// labels, nor for an index outside 0..7.
std::optional<QUrl> linkTarget(int index);
