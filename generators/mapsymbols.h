// Symbols: trees, hills, mountains, reeds, waves.
#pragma once

#include <QPainter>
#include <QPointF>

namespace SampleMaps {

enum class Symbol { Tree, Hill, Mountain, Reed, Tuft, Wave };

struct Mark {
    Symbol symbol;
    QPointF at;
    double size;
    int variant;
    bool snow;  // mountains: a snow cap
    int autumn; // trees: 0 green, 1..3 autumn colours
};

void drawMark(QPainter &p, const Mark &mark);

} // namespace SampleMaps
