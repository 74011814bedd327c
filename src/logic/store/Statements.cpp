#include "store/Statements.h"

namespace Statements {

namespace {

using Schema::Role;
using Schema::TableId;

// Each entry's design text is the design's own, its fixed texts as they are
// issued, blanks included: no blank between "like" and the quote, one before
// "=" in the question's look-up (and so in the program's text too).

// A map's scale: the main window's map list (its first row is read).
const Statement kMapEmendation = {"select * from MapEmendation where MapName=?",
                                  TableId::MapEmendation,
                                  Operation::Equal,
                                  Role::Name,
                                  Value::AsGiven,
                                  "select * from MapEmendation where MapName='?'"};

// Every row, for the lists when a lookup window opens and for its button
// 全: the names in the drop-down and the list, the questions with their
// answers.
const Statement kAllChat =
    {"select * from chat order by chatinfo asc, chatcode asc, chatpy asc, rowid asc",
     TableId::Chat,
     Operation::EveryRow,
     Role::Name,
     Value::None,
     "select * from chat order by chatinfo asc"};
const Statement kAllExam =
    {"select * from exam order by ExamQuestion asc, ExamAnswer asc, exampy asc, rowid asc",
     TableId::Exam,
     Operation::EveryRow,
     Role::Name,
     Value::None,
     "select * from exam order by ExamQuestion asc"};

// The rows of one name: the action whose code is copied (its first row),
// the question chosen with all its rows.
const Statement kChatByName = {"select * from chat where chatinfo=? order by rowid asc",
                               TableId::Chat,
                               Operation::Equal,
                               Role::Name,
                               Value::AsGiven,
                               "select * from chat where chatinfo='?'"};
const Statement kExamByQuestion = {"select * from exam where ExamQuestion =? order by rowid asc",
                                   TableId::Exam,
                                   Operation::Equal,
                                   Role::Name,
                                   Value::AsGiven,
                                   "select * from exam where ExamQuestion ='?'"};

// The rows whose letters begin with those typed, at every key release in
// a lookup window's box.
const Statement kChatByInitials =
    {"select * from chat where chatpy like? "
     "order by chatinfo asc, chatcode asc, chatpy asc, rowid asc",
     TableId::Chat,
     Operation::Like,
     Role::Letters,
     Value::Prefix,
     "select * from chat where chatpy like'?%' order by chatinfo asc"};
const Statement kExamByInitials =
    {"select * from exam where exampy like? "
     "order by ExamQuestion asc, ExamAnswer asc, exampy asc, rowid asc",
     TableId::Exam,
     Operation::Like,
     Role::Letters,
     Value::Prefix,
     "select * from exam where exampy like'?%' order by ExamQuestion asc"};

// The entry with its value written into its own SQL text, between quotes.
std::optional<Call> writtenIn(const Statement &statement, const QString &text)
{
    const QString sql = QString::fromLatin1(statement.sql);
    const qsizetype mark = sql.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return std::nullopt;
    const QString before = sql.left(mark) + QLatin1Char('\'');
    const QString after = QLatin1Char('\'') + sql.mid(mark + 1);
    if (text.size() < before.size() + after.size() || !text.startsWith(before)
        || !text.endsWith(after))
        return std::nullopt;
    const QString value = text.mid(before.size(), text.size() - before.size() - after.size());
    if (value.contains(QLatin1Char('\'')))
        return std::nullopt;
    return Call{&statement, value};
}

// The entry as the design writes it.
std::optional<Call> designs(const Statement &statement, const QString &text)
{
    if (!statement.design)
        return std::nullopt;
    const QString design = QString::fromLatin1(statement.design);
    const qsizetype mark = design.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return text == design ? std::optional<Call>(Call{&statement, {}}) : std::nullopt;
    const QString before = design.left(mark);
    const QString after = design.mid(mark + 1);
    // The value stands between quotes; a design text that writes it in
    // otherwise is none of these forms.
    const qsizetype closing = after.indexOf(QLatin1Char('\''));
    if (!before.endsWith(QLatin1Char('\'')) || closing < 0)
        return std::nullopt;
    if (text.size() < before.size() + after.size() || !text.startsWith(before)
        || !text.endsWith(after))
        return std::nullopt;
    // Between the quotes: the value written in, and what the fixed text
    // after it holds before its quote (a prefix search's "%").
    const QString value = text.mid(before.size(), text.size() - before.size() - after.size())
        + after.left(closing);
    return Call{&statement, value, value.contains(QLatin1Char('\''))};
}

} // namespace

const std::vector<const Statement *> &catalogue()
{
    static const std::vector<const Statement *> list = {
        &kMapEmendation, &kAllChat,        &kChatByName,     &kChatByInitials,
        &kAllExam,       &kExamByQuestion, &kExamByInitials,
    };
    return list;
}

Query query(const Statement &statement, const QString &given)
{
    QStringList parameters;
    if (statement.value == Value::AsGiven)
        parameters << given;
    else if (statement.value == Value::Prefix)
        parameters << given + QLatin1Char('%');
    return {QString::fromLatin1(statement.sql), parameters, &statement};
}

Query mapEmendation(const QString &mapName)
{
    return query(kMapEmendation, mapName);
}

Query allChat()
{
    return query(kAllChat);
}

Query chatByName(const QString &name)
{
    return query(kChatByName, name);
}

Query chatByInitials(const QString &prefix)
{
    return query(kChatByInitials, prefix);
}

Query allExam()
{
    return query(kAllExam);
}

Query examByQuestion(const QString &question)
{
    return query(kExamByQuestion, question);
}

Query examByInitials(const QString &prefix)
{
    return query(kExamByInitials, prefix);
}

std::optional<Call> callOf(const Query &query)
{
    if (query.statement)
        return Call{query.statement, query.parameters.value(0)};
    const QString text = query.source();
    for (const Statement *statement : catalogue()) {
        const bool bound = statement->value != Value::None;
        if (text == QLatin1String(statement->sql) && query.parameters.size() == (bound ? 1 : 0))
            return Call{statement, query.parameters.value(0)};
    }
    if (!query.parameters.isEmpty())
        return std::nullopt;
    for (const Statement *statement : catalogue()) {
        if (auto call = writtenIn(*statement, text))
            return call;
    }
    for (const Statement *statement : catalogue()) {
        if (auto call = designs(*statement, text))
            return call;
    }
    return std::nullopt;
}

} // namespace Statements
