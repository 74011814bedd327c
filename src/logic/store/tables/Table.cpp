/*
 * Builds and holds one table in memory. of picks the stored columns and the three order columns.
 * The append methods add cells in row-major order and pack every text into one UTF-8 buffer, and
 * squeeze trims the room left over once the reader is done. value and text read a cell back by its
 * (row, column) offset. order builds the TableOrder on its first call and keeps it for later
 * calls.
 */
#include "store/tables/Table.h"

#include "store/tables/TableOrder.h"

#include <QStringEncoder>

#include <algorithm>

std::shared_ptr<Table> Table::of(const Schema::Table &description,
                                 const std::vector<QString> &fileColumns,
                                 std::vector<int> &columnsRead)
{
    columnsRead.clear();
    // Each file column, in the file's order, is kept when its name matches a described column
    // without regard to case, so the stored columns follow the file's order and not the
    // description's.
    for (int c = 0; c < int(fileColumns.size()); ++c) {
        for (const Schema::Column &column : description.columns) {
            if (fileColumns[std::size_t(c)].compare(QLatin1String(column.name), Qt::CaseInsensitive)
                == 0)
                columnsRead.push_back(c);
        }
    }
    std::shared_ptr<Table> table(new Table(description));
    // columns is the number of cells in each row; cell() multiplies by it to find a row's start.
    table->columns = int(columnsRead.size());
    for (const int c : columnsRead)
        table->names.push_back(fileColumns[std::size_t(c)]);
    // Each order column is an index among the stored columns, or -1 when the file lacks that
    // role's column; SqliteTables gives the file back to SQLite when any of the three is -1.
    if (description.inOrder) {
        const Schema::Role roles[] = {Schema::Role::Name, Schema::Role::Value,
                                      Schema::Role::Letters};
        for (int i = 0; i < 3; ++i)
            table->orderColumns[i] = table->column(roles[i]);
    }
    return table;
}

Table::Table(const Schema::Table &description) : m_description(&description)
{
}

Table::~Table() = default;

int Table::column(Schema::Role role) const
{
    // A role the description lacks leaves wanted null, so the loop never runs and the result is
    // -1.
    const Schema::Column *wanted = m_description->column(role);
    for (int c = 0; wanted && c < columns; ++c) {
        if (names[std::size_t(c)].compare(QLatin1String(wanted->name), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void Table::appendInteger(std::int64_t value)
{
    Cell cell;
    cell.type = FieldValue::Type::Integer;
    cell.integer = value;
    cells.push_back(cell);
}

void Table::appendReal(double value)
{
    Cell cell;
    cell.type = FieldValue::Type::Real;
    cell.real = value;
    cells.push_back(cell);
}

void Table::appendText(const char *utf8, int length)
{
    Cell cell;
    cell.type = FieldValue::Type::Text;
    // A text cell keeps an offset and a length in bytes, not a pointer, so it stays valid when
    // texts grows and moves.
    cell.begin = texts.size();
    cell.length = length;
    texts.append(utf8, length);
    cells.push_back(cell);
}

void Table::appendText(QStringView text)
{
    // Encoded straight into the buffer: at most three bytes a unit.
    const qsizetype begin = texts.size();
    // Each UTF-16 unit encodes to at most three UTF-8 bytes (a surrogate pair of two units gives
    // four), so this much room is always enough; capacity at least doubles, which keeps a run of
    // appends from reallocating each time.
    const qsizetype most = begin + 3 * text.size();
    if (most > texts.capacity())
        texts.reserve(std::max(most, 2 * texts.capacity()));
    texts.resize(most);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(texts.data() + begin, text);
    // The buffer is cut back to what the encoder wrote: for "ab", six bytes are set aside and two
    // are kept.
    texts.resize(end - texts.constData());
    Cell cell;
    cell.type = FieldValue::Type::Text;
    cell.begin = begin;
    cell.length = int(texts.size() - begin);
    cells.push_back(cell);
}

void Table::squeeze()
{
    cells.shrink_to_fit();
    places.shrink_to_fit();
    texts.squeeze();
}

FieldValue Table::value(int row, int column) const
{
    const Cell &c = cell(row, column);
    switch (c.type) {
    case FieldValue::Type::Integer:
        return FieldValue::integer(c.integer);
    case FieldValue::Type::Real:
        return FieldValue::real(c.real);
    case FieldValue::Type::Text:
    case FieldValue::Type::Blob:
        // A Blob cell is read from texts by its offset and length, as a text cell is.
        return FieldValue::text(texts.constData() + c.begin, c.length);
    case FieldValue::Type::Null:
        break;
    }
    return FieldValue();
}

bool Table::text(int row, int column, QByteArray &scratch, const char *&bytes, int &length) const
{
    const Cell &c = cell(row, column);
    if (c.type == FieldValue::Type::Null)
        return false;
    if (c.type == FieldValue::Type::Text) {
        bytes = texts.constData() + c.begin;
        length = c.length;
        return true;
    }
    // For a number, bytes points into scratch and is valid only until scratch is next changed.
    scratch = value(row, column).toDisplayText().toUtf8();
    bytes = scratch.constData();
    length = int(scratch.size());
    return true;
}

const TableOrder &Table::order() const
{
    // m_order is mutable, so a const Table builds its order once, at the first call.
    if (!m_order)
        m_order = std::make_unique<TableOrder>(*this);
    return *m_order;
}
