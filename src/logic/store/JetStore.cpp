#include "store/JetStore.h"

#include "store/FieldValue.h"
#include "store/JetFile.h"
#include "store/KeptTables.h"

#include <QFileInfo>

#include <charconv>

namespace JetStore {

namespace {

// Jet's own limit on a file's size.
constexpr qint64 kLargestFile = qint64(2) << 30;

// The most memory a table kept from a file of `size` bytes may take. A real
// file's rows come to a few times its size at most; a file made to
// multiply its values (rows of a few bytes in a table of many columns, rows
// moved to one place) comes to much more, and is refused as damaged.
qint64 keptTableBudget(qint64 size)
{
    return 8 * size + (qint64(32) << 20);
}

void append(KeptTables::Table &table, const Jet::Value &value)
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

// Reads the whole of a table from the file, taking no more memory than
// `budget` bytes.
KeptTables::Read readTable(const Jet::File &file, const QString &name, qint64 budget)
{
    const Jet::Table *table = file.table(name);
    if (!table)
        return {nullptr, Jet::Error{Jet::Fault::NoSuchTable, name}.description()};
    std::vector<QString> names;
    for (const Jet::Column &column : table->columns)
        names.push_back(column.name);
    std::vector<int> kept;
    auto stored = KeptTables::Table::of(name, names, kept);

    Jet::Error fault;
    bool failed = false;
    Jet::Value value;
    const bool read = file.forEachRow(
        *table,
        [&](const Jet::Row &row) {
            for (const int c : kept) {
                if (!row.value(c, value, fault)) {
                    failed = true;
                    return false;
                }
                append(*stored, value);
            }
            ++stored->rows;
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
    stored->cells.shrink_to_fit();
    stored->texts.squeeze();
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
        return FieldValue::integer(value.integer ? -1 : 0);
    case Kind::Integer:
        return FieldValue::integer(value.integer);
    case Kind::Currency:
        return FieldValue::real(double(value.integer) / 10000.0);
    case Kind::Single: {
        char digits[32];
        const auto written = std::to_chars(digits, digits + sizeof digits, float(value.real));
        double shortest = value.real;
        std::from_chars(digits, written.ptr, shortest);
        return FieldValue::real(shortest);
    }
    case Kind::Double:
    case Kind::DateTime:
        return FieldValue::real(value.real);
    }
    return FieldValue();
}

std::optional<QString> textOf(const Jet::Value &value)
{
    if (value.kind == Jet::Value::Kind::Text)
        return value.text;
    return numberOf(value).toText();
}

std::unique_ptr<RowSource> run(const QString &path, const QString &password, const Query &query,
                               QString &error)
{
    const auto reader = [&](const QString &name, const std::function<QByteArray()> &wholeFile) {
        const qint64 size = QFileInfo(path).size();
        if (size > kLargestFile)
            return KeptTables::Read{nullptr, Jet::Error{Jet::Fault::Unsupported, {}}.description(),
                                    false, true};
        const QByteArray bytes = wholeFile();
        Jet::Error fault;
        const auto jet = Jet::File::open(bytes.constData(), bytes.size(), password, fault);
        if (!jet)
            return KeptTables::Read{nullptr, fault.description(), false, true};
        return readTable(*jet, name, keptTableBudget(size));
    };
    KeptTables::Answer answer =
        KeptTables::run({path, QStringLiteral("jet:") + password}, query, reader);
    if (answer.notKept && answer.error.isEmpty())
        error = QStringLiteral("数据文件不支持这条查询");
    else
        error = answer.error;
    return std::move(answer.rows);
}

} // namespace JetStore
