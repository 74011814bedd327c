// jetdump: prints the user tables of a Jet 4.0 file as read by the program's
// reader, in the JSON form that the agreement test compares with other
// readers:
//
//   jetdump [--password P] FILE
//
// {"tables":[{"name":..., "columns":[{"name":..., "type":...}], "rows":[[...]]}]}
// Tables by name, columns in column order, rows in file order. Currency is
// a text with four decimals, a date the UTC instant of its days since
// 1899-12-30 counted straight on (as JavaScript readers take it), with
// milliseconds; values of the types the reader does not read are null.
#include "store/jet/JetFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The type names of the JSON form; any type beyond the ten the reader reads is "other".
QString typeName(const Jet::Column &column)
{
    switch (Jet::Type(column.type)) {
    case Jet::Type::Boolean: return QStringLiteral("boolean");
    case Jet::Type::Byte: return QStringLiteral("byte");
    case Jet::Type::Integer: return QStringLiteral("integer");
    case Jet::Type::Long: return QStringLiteral("long");
    case Jet::Type::Currency: return QStringLiteral("currency");
    case Jet::Type::Single: return QStringLiteral("single");
    case Jet::Type::Double: return QStringLiteral("double");
    case Jet::Type::DateTime: return QStringLiteral("datetime");
    case Jet::Type::Text: return QStringLiteral("text");
    case Jet::Type::Memo: return QStringLiteral("memo");
    default: return QStringLiteral("other");
    }
}

// Renders ten-thousandths with four decimals: -123400 gives "-12.34" padded as "-12.3400", and -5
// gives magnitude 5, so 0 whole and "0005", that is "-0.0005".
QString currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(tenThousandths) : std::uint64_t(tenThousandths);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

// The JSON value of one cell; the Kind chosen by the reader decides the form, whatever the
// column's declared type.
QJsonValue json(const Jet::Value &value)
{
    using Kind = Jet::Value::Kind;
    switch (value.kind) {
    case Kind::Null: return QJsonValue::Null;
    case Kind::Boolean: return value.integer != 0;
    case Kind::Integer: return double(value.integer);
    case Kind::Currency: return currencyText(value.integer);
    case Kind::Single:
    case Kind::Double: return value.real;
    case Kind::DateTime: {
        // 25569 is the day count from 1899-12-30 to 1970-01-01, and a day is 86,400,000 ms. Adding
        // 0.5 before floor rounds halves up, as JavaScript's Math.round does. For example, 25569.5
        // gives 43,200,000 ms, which is 1970-01-01T12:00:00.000Z.
        const double ms = std::floor((value.real - 25569.0) * 86400000.0 + 0.5);
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC)
            .toString(Qt::ISODateWithMs);
    }
    case Kind::Text: return value.text;
    }
    // Reached only for a kind outside the enumerators above.
    return QJsonValue::Null;
}

int dump(const QString &path, const QString &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "jetdump: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    // The reader works on the whole file in memory, so the file is read in one go.
    const QByteArray bytes = file.readAll();
    Jet::Error error;
    const auto jet = Jet::File::open(bytes.constData(), bytes.size(), password, error);
    if (!jet) {
        std::fprintf(stderr, "jetdump: %s: %s (%s)\n", qPrintable(path),
                     qPrintable(error.description()), qPrintable(error.detail));
        return 1;
    }
    // Pointers are sorted so that no table is copied. QString's operator< compares UTF-16 code
    // units, and jetfixtures sorts its expected tables the same way.
    std::vector<const Jet::Table *> tables;
    for (const Jet::Table &table : jet->tables())
        tables.push_back(&table);
    std::sort(tables.begin(), tables.end(),
              [](const Jet::Table *a, const Jet::Table *b) { return a->name < b->name; });

    QJsonArray out;
    for (const Jet::Table *table : tables) {
        QJsonArray columns;
        for (const Jet::Column &column : table->columns)
            columns.append(QJsonObject{{QStringLiteral("name"), column.name},
                                       {QStringLiteral("type"), typeName(column)}});
        QJsonArray rows;
        bool failed = false;
        // Returning false from the callback stops the walk. failed records that the stop came from
        // an unreadable value, and both that case and a failure of forEachRow itself report
        // through the shared error.
        const bool read = jet->forEachRow(
            *table,
            [&](const Jet::Row &row) {
                QJsonArray values;
                for (int c = 0; c < int(table->columns.size()); ++c) {
                    Jet::Value value;
                    if (!row.value(c, value, error)) {
                        failed = true;
                        return false;
                    }
                    values.append(json(value));
                }
                rows.append(values);
                return true;
            },
            error);
        // Any failing table ends the run before anything reaches stdout, since the JSON is printed
        // only after every table has been read.
        if (!read || failed) {
            std::fprintf(stderr, "jetdump: %s: %s (%s)\n", qPrintable(path),
                         qPrintable(error.description()), qPrintable(error.detail));
            return 1;
        }
        out.append(QJsonObject{{QStringLiteral("name"), table->name},
                               {QStringLiteral("columns"), columns},
                               {QStringLiteral("rows"), rows}});
    }
    // Compact JSON, so the whole dump is one line followed by a newline.
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("tables"), out}}).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString password;
    // --password is taken only as the first argument of exactly three; without it the password
    // stays an empty QString.
    if (args.size() == 3 && args[0] == QLatin1String("--password")) {
        password = args[1];
        args = args.mid(2);
    }
    // Exit codes: 2 for bad usage, 1 for an unreadable file, 0 after printing.
    if (args.size() != 1) {
        std::fputs("usage: jetdump [--password P] FILE\n", stderr);
        return 2;
    }
    return dump(args[0], password);
}
