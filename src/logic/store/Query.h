// A statement for the query runner: an SQL text with the values bound to its
// "?" parameters, in order; and, for one of the program's statements, its
// entry in the catalogue (store/Statements), by which every store answers it.
#pragma once

#include <QString>
#include <QStringList>

namespace Statements {
struct Statement;
}

struct Query {
    QString sql;
    QStringList parameters;
    const Statements::Statement *statement = nullptr;

    // The text without its leading and trailing blanks, as the runner gives
    // it to SQLite and recognises it.
    QString source() const
    {
        qsizetype begin = 0;
        qsizetype end = sql.size();
        while (begin < end && sql[begin] == QLatin1Char(' '))
            ++begin;
        while (end > begin && sql[end - 1] == QLatin1Char(' '))
            --end;
        return sql.mid(begin, end - begin);
    }
};
