// A statement for the query runner: an SQL text with the values bound to its
// "?" parameters, in order.
#pragma once

#include <QString>
#include <QStringList>

struct Query {
    QString sql;
    QStringList parameters;
};
