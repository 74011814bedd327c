// The program's statements that the store targets run on each input: every
// shape, with values that find rows in the seeds, none, or every row.
#pragma once

#include "store/Query.h"
#include "store/Statements.h"

#include <vector>

inline const std::vector<Query> &fuzzStatements()
{
    static const std::vector<Query> list = {
        Statements::allChat(),
        Statements::allExam(),
        Statements::chatByName(QStringLiteral("微笑")),
        Statements::chatByName(QString()),
        Statements::chatByInitials(QStringLiteral("w")),
        Statements::chatByInitials(QString()),
        Statements::chatByInitials(QStringLiteral("a_%")),
        Statements::examByQuestion(QStringLiteral("长安城有几个城门？")),
        Statements::examByInitials(QStringLiteral("C")),
        Statements::mapEmendation(QStringLiteral("长安城")),
        Statements::mapEmendation(QStringLiteral("25")),
        {QStringLiteral("select * from MapEmendation where MapName='洛阳'"), {}},
    };
    return list;
}
