// A Jet 4.0 info.mvd from anyone, the whole way from bytes to rows.
//
// The bytes are opened with the program's password and with none; every
// table's every row and value is read, and taken as the queries take it.
// Then the same bytes, written to a file, answer each of the program's
// statements through the store (its cache forgotten first), and every row of
// every answer is read. A damaged file must give an error: never a crash, a
// hang or memory out of proportion to the file.
#include "store/DatabaseKey.h"
#include "store/jet/JetFile.h"
#include "store/tables/JetStore.h"
#include "store/tables/TableCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "statements.h"

namespace {

std::unique_ptr<QTemporaryDir> scratch;

void readEveryRow(const Jet::File &file)
{
    for (const Jet::Table &table : file.tables()) {
        if (file.table(table.name) == nullptr) {
            std::fprintf(stderr, "jet: a listed table is not found by its name\n");
            std::abort();
        }
        Jet::Error error;
        file.forEachRow(
            table,
            [&](const Jet::Row &row) {
                Jet::Value value;
                for (int c = 0; c < int(table.columns.size()); ++c) {
                    if (!row.value(c, value, error))
                        return false;
                    JetStore::numberOf(value);
                }
                return true;
            },
            error);
        error.description();
    }
}

void runStatements(const QString &path, const QString &password)
{
    for (const Query &query : fuzzStatements()) {
        const auto call = Statements::callOf(query);
        if (!call || call->quoteInValue)
            continue;
        QString error;
        const auto rows = JetStore::run(path, password, *call, error);
        if (!rows)
            continue;
        rows->count(error);
        const int columns = int(rows->names().size());
        bool failed = false;
        while (rows->step(failed, error)) {
            for (int c = 0; c <= columns; ++c) {
                if (const auto value = rows->field(c))
                    value->toText();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid()) {
        std::fprintf(stderr, "jet: no scratch folder\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const QString password = QString::fromUtf8(DatabaseKey::password());
    for (const QString &tried : {password, QString()}) {
        Jet::Error error;
        if (const auto file = Jet::File::open(bytes, std::int64_t(size), tried, error))
            readEveryRow(*file);
        else
            error.description();
    }

    const QString path = scratch->filePath(QStringLiteral("info.mvd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes, qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "jet: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.close();
    TableCache::forget();
    runStatements(path, password);
    TableCache::forget();
    return 0;
}
