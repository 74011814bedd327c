// The three tables of info.mvd and what the program does with each column,
// said once: the statements, the tables kept in memory, the SQLite store's
// schema and its check, and the data tool's CSV columns take their names
// and their parts from here.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Schema {

// What the program does with a column.
enum class Role : std::uint8_t {
    // The name of a chat action, an exam question or a map: listed, and
    // looked up with "=", in the program's collation (store/text/Collation);
    // the rows of a table in order are in its order.
    Name,
    // What is read for a name: the action's code, the question's answer, the
    // map's scale. Among rows of one name in order, compared byte for byte.
    Value,
    // The search letters of a name (pinyin initials): found by a prefix with
    // LIKE, compared without regard to the case of Latin letters. Among rows
    // of one name and value in order, compared so.
    Letters,
};

struct Column {
    const char *name;
    Role role;
};

enum class TableId : std::uint8_t { Chat, Exam, MapEmendation };

struct Table {
    TableId id;
    const char *name;
    std::vector<Column> columns; // in the order the data tool writes them
    // Whether the program lists its rows, in the order of their names, then
    // values, then letters (then their place in the file). A table that is
    // only looked up (MapEmendation) gives its rows in the file's order.
    bool inOrder;
    // The SQLite store's indexes of a table in order: by name (then value and
    // letters), and by letters (then name and value).
    const char *byNameIndex;
    const char *byLettersIndex;

    QString tableName() const { return QString::fromLatin1(name); }
    // The column of that role; nothing when the table has none.
    const Column *column(Role role) const;
    // The name of the column of that role; empty when the table has none.
    QString columnName(Role role) const;
    QStringList columnNames() const;
};

// chat, exam and MapEmendation, in that order.
const std::vector<Table> &tables();
const Table &table(TableId id);
// The table of that name, whatever the case of its letters; nothing when the
// program has none of that name.
const Table *find(const QString &name);

} // namespace Schema
