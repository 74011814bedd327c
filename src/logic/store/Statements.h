// Every statement that the windows send to the database. The value that a
// window supplies is bound as a parameter, never pasted into the text, so an
// apostrophe is an ordinary character; "%" and "_" keep their wildcard
// meaning in the two prefix searches. Rows whose names or questions are
// equal in the program's collation come in one order whatever the query
// plan. In the sorted lists (every row, and the prefix searches): by the
// second column, byte for byte, then the third without regard to case,
// then their place in the table; the indexes of the store give that order
// without sorting. In the look-ups of one name, question or map: in their
// place in the table, so that the first row is the one first in the file.
#pragma once

#include "store/Query.h"

namespace Statements {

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

} // namespace Statements
