/*
 * Describes the program's tables and the role of each column in one static list built at first
 * use. table() looks an entry up by its TableId's value, find() by name without regard to case,
 * and the column helpers return the first column of a role.
 */
#include "store/Schema.h"

namespace Schema {

const Column *Table::column(Role role) const
{
    for (const Column &c : columns) {
        if (c.role == role)
            return &c;
    }
    return nullptr;
}

QString Table::columnName(Role role) const
{
    const Column *c = column(role);
    return c ? QString::fromLatin1(c->name) : QString();
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names << QString::fromLatin1(c.name);
    return names;
}

const std::vector<Table> &tables()
{
    using R = Role;
    // The entries stand in TableId's order (Chat, Exam, MapEmendation), because table() uses the
    // id's numeric value as an index into this list.
    static const std::vector<Table> list = {
        {TableId::Chat,
         "chat",
         {{"chatinfo", R::Name}, {"chatcode", R::Value}, {"chatpy", R::Letters}},
         true,
         "chat_by_info",
         "chat_by_py"},
        {TableId::Exam,
         "exam",
         {{"ExamQuestion", R::Name}, {"ExamAnswer", R::Value}, {"exampy", R::Letters}},
         true,
         "exam_by_question",
         "exam_by_py"},
        {TableId::MapEmendation,
         "MapEmendation",
         {{"MapName", R::Name}, {"Emendation", R::Value}},
         false,
         nullptr,
         nullptr},
    };
    return list;
}

const Table &table(TableId id)
{
    return tables()[std::size_t(id)];
}

const Table *find(const QString &name)
{
    for (const Table &t : tables()) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

} // namespace Schema
