// The rows of one SQLite query, for a record set.
#pragma once

#include "store/RowSource.h"

#include <QStringList>

#include <memory>

class Connection;

namespace SqliteRows {

// Prepares the query (one statement, `parameters` bound in order as text) on
// `connection`, in a read transaction of its own that lasts as long as the
// rows. A statement that is not read-only is run here, once, to its end, and
// gives no rows: one that would write fails there, since the connection
// cannot write (Connection), and one that sets the connection (a pragma)
// sets this connection alone, which no other query shares. Nothing, with
// `error` set, when that fails.
std::unique_ptr<RowSource> open(std::shared_ptr<Connection> connection, const QString &sql,
                                const QStringList &parameters, QString &error);

} // namespace SqliteRows
