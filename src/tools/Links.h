// The main window's eight credit labels: what they say and where they lead.
#pragma once

#include <Qt>

#include <array>

struct LinkEntry {
    const char *caption;  // UTF-8
    const char *target;   // empty for the two plain labels
    const char *toolTip;  // UTF-8, may be empty
    Qt::Alignment alignment;
    // Left, Top, Width, Height in twips on the main window.
    int left, top, width, height;
};

extern const std::array<LinkEntry, 8> kLinks;
