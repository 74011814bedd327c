// Every statement that the program sends to the database, in one catalogue.
//
// An entry says once what its statement is: its SQL text for SQLite ("?"
// where its value is bound), its table, what it does there (every row in
// order, the rows that equal a value in one column, the rows whose column
// matches a LIKE pattern), the column, the value it takes, and the design's
// own text for it. SQLite answers the text; the tables kept in memory answer
// the table, operation and column (store/tables), never the text read
// back.
//
// The value that a window supplies is bound as a parameter, never pasted
// into the text, so an apostrophe is an ordinary character; "%" and "_"
// keep their wildcard meaning in the two prefix searches. Rows whose names
// or questions are equal in the program's collation come in one order
// whatever the query plan. In the sorted lists (every row, and the prefix
// searches): by the second column, byte for byte, then the third without
// regard to case, then their place in the table; the indexes of the store
// give that order without sorting. In the look-ups of one name, question or
// map: in their place in the table, so that the first row is the one first
// in the file.
#pragma once

#include "store/Query.h"
#include "store/Schema.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Statements {

// What a statement does with its table.
enum class Operation : std::uint8_t {
    // Every row, in the table's order.
    EveryRow,
    // The rows whose column equals the value in the program's collation, in
    // the file's order (the first of them is the first in the file).
    Equal,
    // The rows whose column matches the value as SQLite's LIKE does, in the
    // table's order.
    Like,
};

// The value a statement binds, made from what the window gives.
enum class Value : std::uint8_t {
    None,    // it takes none
    AsGiven, // the text given
    Prefix,  // the text given and "%": the rows whose column begins with it
};

struct Statement {
    const char *sql; // for SQLite, "?" where the value is bound
    Schema::TableId table;
    Operation operation;
    Schema::Role column; // compared with the value (by an Equal or Like)
    Value value;
    // The design's own text for the statement, "?" where the design writes
    // its value in (between quotes); none for a statement of the program's
    // alone.
    const char *design = nullptr;
};

// Every entry.
const std::vector<const Statement *> &catalogue();

// The query of an entry, its value made from `given`.
Query query(const Statement &statement, const QString &given = QString());

// The scale rows of a map, by its name. The table has no index: SQLite
// gives them in the table's order.
Query mapEmendation(const QString &mapName);
// Every chat action, in name order.
Query allChat();
// The chat actions of that name, in the table's order: the first is the
// one whose code is copied.
Query chatByName(const QString &name);
// The chat actions whose pinyin initials begin with `prefix`, in name order.
Query chatByInitials(const QString &prefix);
// Every exam question, in question order.
Query allExam();
// The exam rows of that question, in the table's order.
Query examByQuestion(const QString &question);
// The exam questions whose pinyin initials begin with `prefix`, in order.
Query examByInitials(const QString &prefix);

// An entry with its value as bound (a prefix search's pattern, its "%"
// included).
struct Call {
    const Statement *statement = nullptr;
    QString value;
    // The text was the design's with a quote in its value (a quote written
    // twice too): invalid, as the design says; no store answers it.
    bool quoteInValue = false;
};

// Which entry a query is: the one it names; else the one whose text it is,
// after its leading and trailing blanks, byte for byte (no SQL is parsed):
//  - the entry's SQL text with its value bound (one parameter, or none for
//    a statement without a value);
//  - the entry's SQL text with its value written in between quotes in the
//    place of the "?", a value without a quote;
//  - the design's text with a value written in as the design writes it:
//    the value is what stands between the quotes (for a prefix search, the
//    letters and the "%" after them), and one with a quote in it is marked.
// Nothing for any other text.
std::optional<Call> callOf(const Query &query);

} // namespace Statements
