// The order of a table's rows in memory, worked out once for the table
// (Table::order) and kept with it: every row in the program's order, each
// row's place in that order, and the rows with search letters by those
// letters, so that a prefix's rows lie together.
#pragma once

#include "store/Schema.h"

#include <QByteArray>

#include <memory>
#include <vector>

class Table;

class TableOrder {
public:
    explicit TableOrder(const Table &table);

    // Two texts (UTF-8) of a column compared as its role has them, as the
    // SQLite store declares it (store/sqlite/SqliteSchema): names in the
    // program's collation, values byte for byte, letters without regard to
    // case. <0, 0 or >0.
    static int compare(Schema::Role role, const char *a, int aLength, const char *b, int bLength);

    // Every row in the program's order: by name in the collation, then by
    // value byte for byte, by letters without regard to case, then by place
    // in the file. A table without that order (MapEmendation), or whose
    // rows were added in it, has them as they were added.
    const std::shared_ptr<const std::vector<int>> &rows() const { return m_rows; }
    // Each row's place in rows().
    int placeOf(int row) const { return m_place[std::size_t(row)]; }

    // The rows whose name is `name` in the collation, in the file's order
    // (the first is the first in the file).
    std::vector<int> withName(const QByteArray &name) const;
    // The rows whose search letters begin with `prefix` (without regard to
    // the case of Latin letters), in the program's order.
    std::vector<int> withLetters(const QByteArray &prefix) const;
    // Puts `rows` in the order they have in the file.
    void putInFileOrder(std::vector<int> &rows) const;

private:
    const Table &m_table;
    std::shared_ptr<const std::vector<int>> m_rows;
    std::vector<int> m_place;
    // The rows with search letters, by them without regard to case.
    std::vector<int> m_byLetters;
};
