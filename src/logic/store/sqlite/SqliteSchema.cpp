/*
 * Turns Schema's table descriptions into SQL and checks opened files against it. Each column is
 * declared TEXT, with the collation that collationOf picks for its role, and each table kept in
 * order gets two indexes. createDatabase runs the whole script on a new keyed file. declaredAsMade
 * checks that a file's columns carry the collations that collationOf would declare.
 */
#include "store/sqlite/SqliteSchema.h"

#include "store/sqlite/CipherKey.h"
#include "store/sqlite/Connection.h"
#include "store/text/Collation.h"

#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace SqliteSchema {

namespace {

using Schema::Role;

// A column's declared type: text, compared in its role's collation.
QString declarationOf(const Schema::Column &column)
{
    const QString name = QString::fromLatin1(column.name);
    // With no COLLATE clause, SQLite compares these columns in BINARY, which is what collationOf
    // returns for Value and what declaredAsMade expects to read back.
    if (column.role == Role::Value)
        return name + QStringLiteral(" TEXT");
    // A Letters column named x becomes "x TEXT COLLATE NOCASE".
    return QStringLiteral("%1 TEXT COLLATE %2").arg(name, QLatin1String(collationOf(column.role)));
}

QString createTable(const Schema::Table &table)
{
    QStringList columns;
    for (const Schema::Column &column : table.columns)
        columns << declarationOf(column);
    QString sql = QStringLiteral("CREATE TABLE %1(%2);\n")
                      .arg(table.tableName(), columns.join(QStringLiteral(", ")));
    // Tables that are not kept in order are only looked up, so they get no index.
    if (!table.inOrder)
        return sql;
    // The sorted scans, and the prefix searches with their order.
    const QStringList byName = {table.columnName(Role::Name), table.columnName(Role::Value),
                                table.columnName(Role::Letters)};
    // The same three columns with Letters moved first: Letters, Name, Value.
    const QStringList byLetters = {byName[2], byName[0], byName[1]};
    sql += QStringLiteral("CREATE INDEX %1 ON %2(%3);\n")
               .arg(QLatin1String(table.byNameIndex), table.tableName(),
                    byName.join(QStringLiteral(", ")));
    sql += QStringLiteral("CREATE INDEX %1 ON %2(%3);\n")
               .arg(QLatin1String(table.byLettersIndex), table.tableName(),
                    byLetters.join(QStringLiteral(", ")));
    return sql;
}

} // namespace

const char *collationOf(Role role)
{
    switch (role) {
    case Role::Name:
        return Collation::kName;
    case Role::Value:
        break;
    case Role::Letters:
        return "NOCASE";
    }
    // Value, and any role this switch does not name, falls back to BINARY, SQLite's default
    // collation.
    return "BINARY";
}

QString createStatements()
{
    // The table only looked up first, then those in order: the order in
    // which the data tool has always made them, so that the tables of a new
    // store lie where those of earlier stores do.
    QString sql;
    for (const Schema::TableId id :
         {Schema::TableId::MapEmendation, Schema::TableId::Chat, Schema::TableId::Exam})
        sql += createTable(Schema::table(id));
    return sql;
}

bool declaredAsMade(sqlite3 *db, const Schema::Table &table)
{
    const QByteArray name = table.tableName().toUtf8();
    for (const Schema::Column &column : table.columns) {
        const char *collation = nullptr;
        // The call fails for a missing table or column, which makes this false. The names are
        // compared ignoring case, as SQLite does for collation names.
        if (sqlite3_table_column_metadata(db, "main", name.constData(), column.name, nullptr,
                                          &collation, nullptr, nullptr, nullptr)
                != SQLITE_OK
            || !collation || sqlite3_stricmp(collation, collationOf(column.role)) != 0)
            return false;
    }
    return true;
}

std::shared_ptr<Connection> createDatabase(const QString &path, const QByteArray &password,
                                           QString &error)
{
    // This check comes first because open with `create` makes a file, and an existing store must
    // not be written into.
    if (QFileInfo::exists(path)) {
        error = QStringLiteral("%1: already exists").arg(path);
        return nullptr;
    }
    auto db = Connection::open(path, CipherKey::rawKeyHex(password), error, true);
    if (!db)
        return nullptr;
    // sqlite3_exec runs each statement of the script in order and stops at the first one that
    // fails.
    if (sqlite3_exec(db->handle(), createStatements().toUtf8().constData(), nullptr, nullptr,
                     nullptr)
        != SQLITE_OK) {
        error = db->lastError();
        // Returning null drops the only shared pointer, which closes the connection.
        return nullptr;
    }
    return db;
}

} // namespace SqliteSchema
