// The tables of info.mvd and the database that holds them. The program only
// reads such a database; the data tool, the tests and the benchmarks make
// new ones with this.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Connection;

namespace Schema {

// A table and its columns, in file order.
struct TableInfo {
    const char *name;
    QStringList columns;
};

// chat, exam and MapEmendation.
const std::vector<TableInfo> &tables();

// Creates a new, empty, encrypted database with the program's tables and
// indexes at `path` (which must not exist) and returns it open.
std::shared_ptr<Connection> createDatabase(const QString &path, const QByteArray &password,
                                           QString &error);

} // namespace Schema
