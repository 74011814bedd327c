// One table of info.mvd in memory: the values of the columns the program
// reads, row by row as the file gave them, numbers as numbers and texts in
// one buffer of UTF-8 bytes. A reader of the file fills it (JetStore,
// store/sqlite/SqliteTables); its order is worked out when a statement first
// needs it (TableOrder), and statements are answered from it (TableAnswers).
#pragma once

#include "store/FieldValue.h"
#include "store/Schema.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TableOrder;

class Table {
public:
    // A value as stored: a number, or a text in the buffer of texts.
    struct Cell {
        FieldValue::Type type = FieldValue::Type::Null;
        int length = 0;
        union {
            std::int64_t integer;
            double real;
            qsizetype begin;
        };
        Cell() : integer(0) {}
    };

    // An empty table as `description` has it, for a file whose table has the
    // columns `fileColumns` (in the file's order). Only the columns the
    // program reads are stored (a file may have more), in the file's order:
    // `columnsRead` gets their places among the file's columns.
    static std::shared_ptr<Table> of(const Schema::Table &description,
                                     const std::vector<QString> &fileColumns,
                                     std::vector<int> &columnsRead);
    ~Table();

    const Schema::Table &description() const { return *m_description; }
    // The stored column of that role, by its name; -1 when the file lacks it.
    int column(Schema::Role role) const;

    std::vector<QString> names; // of the stored columns, as the file spells them
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells; // row by row
    QByteArray texts;
    // The name column, and the value and letters columns that settle its
    // ties, for a table whose rows are in order; -1 where there is none.
    int orderColumns[3] = {-1, -1, -1};
    // Set by a reader that adds the rows in the program's order.
    bool rowsInOrder = false;
    // Each row's place in the file (an SQLite row's rowid) when the rows
    // were not added in the file's order; empty when they were, and a row's
    // index is its place.
    std::vector<std::int64_t> places;

    void appendNull() { cells.emplace_back(); }
    void appendInteger(std::int64_t value);
    void appendReal(double value);
    void appendText(const char *utf8, int length);
    void appendText(QStringView text);
    // The memory the values take.
    qint64 bytes() const
    {
        return qint64(cells.size() * sizeof(Cell) + places.size() * sizeof(std::int64_t))
            + texts.size();
    }
    // Lets go of the room left over once every row is in.
    void squeeze();

    const Cell &cell(int row, int column) const
    {
        return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
    FieldValue value(int row, int column) const;
    // The value's text as the comparisons see it (numbers in their text
    // form); false for null. `scratch` holds a number's text.
    bool text(int row, int column, QByteArray &scratch, const char *&bytes, int &length) const;

    // The rows' order, worked out at the first call.
    const TableOrder &order() const;

private:
    explicit Table(const Schema::Table &description);

    const Schema::Table *m_description;
    mutable std::unique_ptr<TableOrder> m_order;
};
