#include "store/sqlite/SqliteTables.h"

#include "store/sqlite/Connection.h"
#include "store/sqlite/PreparedStatement.h"
#include "store/sqlite/SqliteSchema.h"
#include "store/tables/Table.h"
#include "store/text/Utf8.h"

#include <sqlcipher/sqlite3.h>

#include <cstring>

namespace SqliteTables {

namespace {

TableCache::Read fileAnswers()
{
    TableCache::Read read;
    read.fileAnswers = true;
    return read;
}

// The program's statement of every row of `table`.
const Statements::Statement *everyRowOf(const Schema::Table &table)
{
    for (const Statements::Statement *statement : Statements::catalogue()) {
        if (statement->table == table.id && statement->operation == Statements::Operation::EveryRow)
            return statement;
    }
    return nullptr;
}

} // namespace

TableCache::Read read(Connection &connection, const QString &name, qint64 budget)
{
    const Schema::Table *description = Schema::find(name);
    if (!description || !description->inOrder)
        return fileAnswers();
    sqlite3 *db = connection.handle();
    if (!SqliteSchema::declaredAsMade(db, *description))
        return fileAnswers();
    const Statements::Statement *every = everyRowOf(*description);
    if (!every)
        return fileAnswers();

    // One read transaction for the whole table.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fileAnswers();
    struct End {
        sqlite3 *db;
        ~End() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } end{db};

    // The program's every-row statement, with each row's rowid after its
    // columns: the look-ups of one name give their rows in its order.
    PreparedStatement statement(db);
    QString error;
    const QString everySql = QString::fromLatin1(every->sql);
    const QLatin1String everyColumn("select * ");
    if (!everySql.startsWith(everyColumn))
        return fileAnswers();
    const QString sql = QLatin1String("select *, rowid ") + everySql.mid(everyColumn.size());
    if (!statement.prepare(sql, {}, error))
        return fileAnswers();
    sqlite3_stmt *rows = statement.handle();
    const int rowid = sqlite3_column_count(rows) - 1;
    std::vector<QString> names;
    for (int c = 0; c < rowid; ++c)
        names.push_back(QString::fromUtf8(sqlite3_column_name(rows, c)));
    std::vector<int> columnsRead;
    auto stored = Table::of(*description, names, columnsRead);
    if (stored->orderColumns[0] < 0 || stored->orderColumns[1] < 0 || stored->orderColumns[2] < 0)
        return fileAnswers();

    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        for (const int c : columnsRead) {
            switch (sqlite3_column_type(rows, c)) {
            case SQLITE_TEXT: {
                // The bytes where they lie, without a terminating NUL. SQLite
                // reads other bytes than well-formed UTF-8 otherwise (and
                // LIKE ends at a NUL), as the data tool never writes them.
                const auto *text = static_cast<const unsigned char *>(sqlite3_column_blob(rows, c));
                const int length = sqlite3_column_bytes(rows, c);
                if (length > 0
                    && (std::memchr(text, 0, std::size_t(length)) != nullptr
                        || Utf8::firstInvalid(text, length) >= 0))
                    return fileAnswers();
                stored->appendText(reinterpret_cast<const char *>(text), length);
                break;
            }
            case SQLITE_NULL:
                stored->appendNull();
                break;
            default:
                // A number or a blob compares otherwise in SQLite.
                return fileAnswers();
            }
        }
        // A column of the table's own named rowid stands for it in the
        // statements too; it must hold whole numbers to order as SQLite does.
        if (sqlite3_column_type(rows, rowid) != SQLITE_INTEGER)
            return fileAnswers();
        stored->places.push_back(sqlite3_column_int64(rows, rowid));
        ++stored->rows;
        if (stored->bytes() > budget)
            return fileAnswers();
    }
    if (rc != SQLITE_DONE)
        return fileAnswers();
    stored->rowsInOrder = true;
    stored->squeeze();
    return {stored, {}};
}

} // namespace SqliteTables
