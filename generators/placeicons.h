// The icons of places: towns, villages, passes, ferries, temples and the rest.
#pragma once

#include "mapdesign.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace SampleMaps {

QColor ink();

void drawIcon(QPainter &p, Kind kind, QPointF c);

} // namespace SampleMaps
