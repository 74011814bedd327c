// The program's statements that the store targets run on each input: every
// entry of the catalogue, with values that find rows in the seeds, none, or
// every row; and some as the design writes them, one with a quote in its
// value, which no store answers.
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
        {QStringLiteral("select * from chat order by chatinfo asc"), {}},
        {QStringLiteral("select * from exam where exampy like'c%' order by ExamQuestion asc"), {}},
        {QStringLiteral("select * from chat where chatinfo='it''s'"), {}},
    };
    return list;
}
