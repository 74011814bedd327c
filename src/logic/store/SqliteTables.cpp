#include "store/SqliteTables.h"

#include "store/Connection.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/Statements.h"

#include <sqlcipher/sqlite3.h>

namespace SqliteTables {

namespace {

KeptTables::Read notKept()
{
    KeptTables::Read read;
    read.notKept = true;
    return read;
}

// Whether the column is declared with the collation `wanted`.
bool collatedBy(sqlite3 *db, const QByteArray &table, const QString &column, const char *wanted)
{
    const char *collation = nullptr;
    return sqlite3_table_column_metadata(db, "main", table.constData(),
                                         column.toUtf8().constData(), nullptr, &collation,
                                         nullptr, nullptr, nullptr)
        == SQLITE_OK
        && collation && sqlite3_stricmp(collation, wanted) == 0;
}

bool isChat(const QString &name)
{
    return name.compare(QLatin1String("chat"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool mayKeep(const QString &name)
{
    return isChat(name) || name.compare(QLatin1String("exam"), Qt::CaseInsensitive) == 0;
}

KeptTables::Read read(Connection &connection, const QString &name, qint64 budget)
{
    if (!mayKeep(name))
        return notKept();
    const bool chat = isChat(name);
    const Schema::TableInfo *info = nullptr;
    for (const Schema::TableInfo &table : Schema::tables()) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            info = &table;
    }
    if (!info)
        return notKept();

    sqlite3 *db = connection.handle();
    const QByteArray table = QByteArray(info->name);
    const char *const collations[] = {"PINYIN", "BINARY", "NOCASE"};
    for (int i = 0; i < 3; ++i) {
        if (!collatedBy(db, table, info->columns[i], collations[i]))
            return notKept();
    }

    // One read transaction for the whole table.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return notKept();
    struct End {
        sqlite3 *db;
        ~End() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } end{db};

    // The program's every-row statement, with each row's rowid after its
    // columns: the look-ups of one name give their rows in its order.
    PreparedStatement statement(db);
    QString error;
    const Query every = chat ? Statements::allChat() : Statements::allExam();
    const QLatin1String everyColumn("select * ");
    if (!every.sql.startsWith(everyColumn))
        return notKept();
    const QString sql = QLatin1String("select *, rowid ") + every.sql.mid(everyColumn.size());
    if (!statement.prepare(sql, every.parameters, error))
        return notKept();
    sqlite3_stmt *rows = statement.handle();
    const int rowid = sqlite3_column_count(rows) - 1;
    std::vector<QString> names;
    for (int c = 0; c < rowid; ++c)
        names.push_back(QString::fromUtf8(sqlite3_column_name(rows, c)));
    std::vector<int> kept;
    auto stored = KeptTables::Table::of(name, names, kept);
    if (stored->order[0] < 0 || stored->order[1] < 0 || stored->order[2] < 0)
        return notKept();

    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        for (const int c : kept) {
            switch (sqlite3_column_type(rows, c)) {
            case SQLITE_TEXT:
                // The bytes where they lie, without a terminating NUL.
                stored->appendText(static_cast<const char *>(sqlite3_column_blob(rows, c)),
                                   sqlite3_column_bytes(rows, c));
                break;
            case SQLITE_NULL:
                stored->appendNull();
                break;
            default:
                // A number or a blob compares otherwise in SQLite.
                return notKept();
            }
        }
        // A column of the table's own named rowid stands for it in the
        // statements too; it must hold whole numbers to order as SQLite does.
        if (sqlite3_column_type(rows, rowid) != SQLITE_INTEGER)
            return notKept();
        stored->places.push_back(sqlite3_column_int64(rows, rowid));
        ++stored->rows;
        if (stored->bytes() > budget)
            return notKept();
    }
    if (rc != SQLITE_DONE)
        return notKept();
    stored->rowsInOrder = true;
    stored->cells.shrink_to_fit();
    stored->places.shrink_to_fit();
    stored->texts.squeeze();
    return {stored, {}};
}

} // namespace SqliteTables
