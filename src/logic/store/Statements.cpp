#include "store/Statements.h"

namespace Statements {

Query mapEmendation(const QString &mapName)
{
    return {QStringLiteral("select * from MapEmendation where MapName=?"), {mapName}};
}

Query allChat()
{
    return {QStringLiteral(
                "select * from chat order by chatinfo asc, chatcode asc, chatpy asc, rowid asc"),
            {}};
}

Query chatByName(const QString &name)
{
    return {QStringLiteral("select * from chat where chatinfo=? order by rowid asc"), {name}};
}

Query chatByInitials(const QString &prefix)
{
    return {QStringLiteral("select * from chat where chatpy like? "
                           "order by chatinfo asc, chatcode asc, chatpy asc, rowid asc"),
            {prefix + QLatin1Char('%')}};
}

Query allExam()
{
    return {QStringLiteral("select * from exam "
                           "order by ExamQuestion asc, ExamAnswer asc, exampy asc, rowid asc"),
            {}};
}

Query examByQuestion(const QString &question)
{
    return {QStringLiteral("select * from exam where ExamQuestion =? order by rowid asc"),
            {question}};
}

Query examByInitials(const QString &prefix)
{
    return {QStringLiteral("select * from exam where exampy like? "
                           "order by ExamQuestion asc, ExamAnswer asc, exampy asc, rowid asc"),
            {prefix + QLatin1Char('%')}};
}

} // namespace Statements
