/*
 * Answers the program's statements from a Jet file through TableCache. run passes
 * TableCache::answer a key made of the path and "jet:" plus the password, and a reader that takes
 * a table's description and a way to get the file's whole bytes. The reader refuses a file above
 * Jet::kLargestFile and opens the bytes as a Jet file. readTable then copies the columns the
 * program reads into a Table, row by row, within a budget that MemoryBudget gives for the file's
 * size. append stores each Jet value by the kind numberOf gives it, and textOf builds on numberOf
 * too.
 */
#include "store/tables/JetStore.h"

#include "store/MemoryBudget.h"
#include "store/tables/Table.h"
#include "store/tables/TableCache.h"

#include <QFileInfo>

#include <charconv>

namespace JetStore {

namespace {

// A text is stored as a text; any other kind is stored as an integer or a real by what numberOf
// makes of it, and as null when numberOf gives null.
void append(Table &table, const Jet::Value &value)
{
    if (value.kind == Jet::Value::Kind::Text) {
        table.appendText(value.text);
        return;
    }
    const FieldValue number = numberOf(value);
    if (number.type() == FieldValue::Type::Integer)
        table.appendInteger(number.integerValue());
    else if (number.type() == FieldValue::Type::Real)
        table.appendReal(number.realValue());
    else
        table.appendNull();
}

// Reads the whole of a table from the file into memory, taking no more
// than `budget` bytes.
TableCache::Read readTable(const Jet::File &file, const Schema::Table &description, qint64 budget)
{
    const QString name = description.tableName();
    const Jet::Table *table = file.table(name);
    // A table the file lacks fails the read with NoSuchTable's description and returns no table.
    if (!table)
        return {nullptr, Jet::Error{Jet::Fault::NoSuchTable, name}.description()};
    std::vector<QString> names;
    for (const Jet::Column &column : table->columns)
        names.push_back(column.name);
    std::vector<int> columnsRead;
    // columnsRead holds the indexes, within a Jet row, of the columns the description names, in
    // the file's order, so each row's cells go in as the Table's columns are laid out.
    auto stored = Table::of(description, names, columnsRead);

    Jet::Error fault;
    bool failed = false;
    Jet::Value value;
    const bool read = file.forEachRow(
        *table,
        [&](const Jet::Row &row) {
            for (const int c : columnsRead) {
                // An unreadable value stops forEachRow; failed marks that stop as a failure along
                // with forEachRow's own result.
                if (!row.value(c, value, fault)) {
                    failed = true;
                    return false;
                }
                append(*stored, value);
            }
            ++stored->rows;
            // The size is checked after each whole row; a table that grows past the budget fails
            // as Damaged.
            if (stored->bytes() > budget) {
                fault = Jet::Error{Jet::Fault::Damaged,
                                   QStringLiteral("table %1: more values than the file holds").arg(name)};
                failed = true;
                return false;
            }
            return true;
        },
        fault);
    if (!read || failed)
        return {nullptr, fault.description()};
    stored->squeeze();
    return {stored, {}};
}

} // namespace

FieldValue numberOf(const Jet::Value &value)
{
    using Kind = Jet::Value::Kind;
    switch (value.kind) {
    case Kind::Null:
    case Kind::Text:
        break;
    case Kind::Boolean:
        // True is -1 and false is 0, as Jet counts truth.
        return FieldValue::integer(value.integer ? -1 : 0);
    case Kind::Integer:
        return FieldValue::integer(value.integer);
    case Kind::Currency:
        // A Currency is a whole number of ten-thousandths, so 12345 becomes 1.2345.
        return FieldValue::real(double(value.integer) / 10000.0);
    case Kind::Single: {
        char digits[32];
        // The float is written in its shortest decimal form and read back as a double: a Single
        // holding 0.1f gives 0.1, not 0.100000001490116… If the read back fails, shortest keeps
        // the widened value.
        const auto written = std::to_chars(digits, digits + sizeof digits, float(value.real));
        double shortest = value.real;
        std::from_chars(digits, written.ptr, shortest);
        return FieldValue::real(shortest);
    }
    case Kind::Double:
    case Kind::DateTime:
        return FieldValue::real(value.real);
    }
    // Null and Text fall through to a null FieldValue.
    return FieldValue();
}

std::optional<QString> textOf(const Jet::Value &value)
{
    if (value.kind == Jet::Value::Kind::Text)
        return value.text;
    return numberOf(value).toText();
}

std::unique_ptr<RowSource> run(const QString &path, const QString &password,
                               const Statements::Call &call, QString &error)
{
    const auto reader = [&](const Schema::Table &table,
                            const std::function<QByteArray()> &wholeFile) {
        const qint64 size = QFileInfo(path).size();
        // Only the size is checked before the file's bytes are fetched, so a file that is too
        // large is never read.
        if (size > Jet::kLargestFile)
            return TableCache::Read{nullptr, Jet::Error{Jet::Fault::Unsupported, {}}.description(),
                                    false, true};
        const QByteArray bytes = wholeFile();
        Jet::Error fault;
        const auto jet = Jet::File::open(bytes.constData(), bytes.size(), password, fault);
        if (!jet)
            return TableCache::Read{nullptr, fault.description(), false, true};
        return readTable(*jet, table, MemoryBudget::jetTable(size));
    };
    // The key joins the password to the path, so the same file opened with another password is
    // cached apart.
    TableCache::Answer answer =
        TableCache::answer({path, QStringLiteral("jet:") + password}, call, reader);
    error = answer.error;
    return std::move(answer.rows);
}

} // namespace JetStore
