/*
 * Answers a statement from a Table. select gathers row indexes into a shared vector. It takes
 * TableOrder's ready lists for an every-row statement, for an "=" on the name column and for a
 * plain-prefix LIKE on the letters column. For any other statement it scans every row in the
 * table's order. rowsOf wraps the indexes in TableRows, which steps or jumps through them and
 * reads values from the shared table.
 */
#include "store/tables/TableAnswers.h"

#include "store/tables/Table.h"
#include "store/tables/TableOrder.h"
#include "store/text/SqlLike.h"

namespace TableAnswers {

namespace {

using Statements::Operation;

// Some rows of a table, in the order given.
class TableRows : public RowSource {
public:
    TableRows(std::shared_ptr<const Table> table, std::shared_ptr<const std::vector<int>> rows)
        : m_table(std::move(table)), m_rows(std::move(rows))
    {
    }

    const std::vector<QString> &names() const override { return m_table->names; }

    // From kBeforeFirst, the increment wraps m_at to 0. Once m_at reaches the end it stays there,
    // so later steps keep returning false.
    bool step(bool &failed, QString &) override
    {
        failed = false;
        if (m_at < m_rows->size() || m_at == kBeforeFirst)
            ++m_at;
        return m_at < m_rows->size();
    }

    std::optional<FieldValue> field(int column) const override
    {
        // Before the first step m_at is kBeforeFirst, which is never below the size, so no value
        // is given.
        if (m_at >= m_rows->size() || column < 0 || column >= m_table->columns)
            return std::nullopt;
        return m_table->value((*m_rows)[m_at], column);
    }

    std::optional<long> count(QString &) override { return long(m_rows->size()); }

    bool canMove() const override { return true; }

    // A negative index gives nothing; one past the end is clamped to the size, which leaves the
    // source after its last row and returns false.
    std::optional<bool> moveTo(long index) override
    {
        if (index < 0)
            return std::nullopt;
        m_at = std::min(std::size_t(index), m_rows->size());
        return m_at < m_rows->size();
    }

private:
    std::shared_ptr<const Table> m_table;
    std::shared_ptr<const std::vector<int>> m_rows;
    // Before the first row until the first step, which wraps it to 0.
    static constexpr std::size_t kBeforeFirst = std::size_t(-1);
    std::size_t m_at = kBeforeFirst;
};

// The rows of the statement, in its order.
std::shared_ptr<const std::vector<int>> select(const Table &table, const Statements::Call &call,
                                               QString &error)
{
    const Statements::Statement &statement = *call.statement;
    const TableOrder &order = table.order();
    // An every-row statement shares the order's own list and copies nothing.
    if (statement.operation == Operation::EveryRow)
        return order.rows();
    const int column = table.column(statement.column);
    // A file without the statement's column fails the statement, and the error names that column.
    if (column < 0) {
        error = QStringLiteral("数据文件中没有列 %1")
                    .arg(table.description().columnName(statement.column));
        return nullptr;
    }
    const QByteArray wanted = call.value.toUtf8();
    // An "=" on the name column is answered by the order's own look-up of that name.
    if (statement.operation == Operation::Equal && column == table.orderColumns[0])
        return std::make_shared<const std::vector<int>>(order.withName(wanted));
    // A plain prefix (the typed letters, then "%") of the search letters
    // is found through them.
    const qsizetype wildcard = wanted.indexOf('%');
    // The pattern is a plain prefix when it has a '%', no '_' before the first '%', and nothing
    // but '%' from there on: "zh%" and "zh%%" give the prefix "zh", while "z_h%" and "zh%a" are
    // scanned.
    const bool plainPrefix = wildcard >= 0 && !wanted.left(wildcard).contains('_')
        && wanted.mid(wildcard).count('%') == wanted.size() - wildcard;
    if (statement.operation == Operation::Like && column == table.orderColumns[2] && plainPrefix)
        return std::make_shared<const std::vector<int>>(order.withLetters(wanted.left(wildcard)));
    // Any other: every row looked at, in order.
    auto rows = std::make_shared<std::vector<int>>();
    QByteArray scratch;
    const char *bytes = nullptr;
    int length = 0;
    // The scan keeps the table's order; a null cell is skipped, so null never matches either
    // operation.
    for (const int row : *order.rows()) {
        if (!table.text(row, column, scratch, bytes, length))
            continue;
        const bool found = statement.operation == Operation::Equal
            ? TableOrder::compare(statement.column, bytes, length, wanted.constData(),
                                  int(wanted.size()))
                == 0
            : SqlLike::matches(bytes, length, wanted.constData(), int(wanted.size()));
        if (found)
            rows->push_back(row);
    }
    // Rows found by "=" are put back in the file's order, as SQLite gives them.
    if (statement.operation == Operation::Equal)
        order.putInFileOrder(*rows);
    return rows;
}

} // namespace

std::unique_ptr<RowSource> rowsOf(std::shared_ptr<const Table> table, const Statements::Call &call,
                                  QString &error)
{
    auto rows = select(*table, call, error);
    if (!rows)
        return nullptr;
    return std::make_unique<TableRows>(std::move(table), std::move(rows));
}

} // namespace TableAnswers
