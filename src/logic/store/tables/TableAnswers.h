// The program's statements answered from a table in memory, by what their
// entry in the catalogue says (store/Statements): its operation, on the
// column of its role, with its value. The rows come as SQLite gives them for
// the entry's text: an every-row or LIKE statement in the table's order
// (TableOrder), an "=" in the file's order; "=" compares as the column's role
// has it (TableOrder::compare), LIKE as SQLite's does (store/text/SqlLike).
#pragma once

#include "store/RowSource.h"
#include "store/Statements.h"

#include <QString>

#include <memory>

class Table;

namespace TableAnswers {

// The rows of `call` from `table` (which must be its statement's table), a
// source that can go to any row. Nothing, with `error` set, when the table
// lacks the column the statement compares.
std::unique_ptr<RowSource> rowsOf(std::shared_ptr<const Table> table, const Statements::Call &call,
                                  QString &error);

} // namespace TableAnswers
