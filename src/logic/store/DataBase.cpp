#include "store/DataBase.h"

#include "store/Connection.h"
#include "store/DatabaseKey.h"
#include "store/JetFile.h"
#include "store/JetStore.h"
#include "store/KeptTables.h"
#include "store/SqliteTables.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Leading and trailing blanks only, as the query text is given.
QString trimBlanks(const QString &text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Whether the file at `path` is a Jet or ACE database, by its first bytes.
bool isJetFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Jet::File::looksLikeJet(file.read(64));
}

// The most memory a table kept from an SQLite file of `size` bytes may
// take: its texts are in the file as they are, with a cell's worth for each
// value besides; and never more than a real info.mvd comes near, whatever
// size a file claims. The same bounds the rows of a query that a list reads
// whole to let go of the file.
qint64 keptTableBudget(qint64 size)
{
    return std::min(2 * size + (qint64(32) << 20), qint64(512) << 20);
}

} // namespace

DataBase::ConnectionString DataBase::BuildConnectionString() const
{
    return {m_folder + QStringLiteral("/info.mvd"), DatabaseKey::password()};
}

RecordsetPtr DataBase::RunQuery(const Query &query, QueryStatus &status) const
{
    const QString sql = query.sql;
    const QString firstWord = sql.section(QLatin1Char(' '), 0, 0);

    const ConnectionString target = BuildConnectionString();
    QString error;
    if (isJetFile(target.path))
        return RunJetQuery(target, query, firstWord, status);

    const auto openConnection = [&](QString &error) {
        return m_plain ? Connection::openPlain(target.path, error)
                       : Connection::open(target.path, DatabaseKey::rawKeyHex(target.password),
                                          error);
    };
    if (m_keep) {
        if (RecordsetPtr records = RunKeptQuery(target, query, openConnection, status))
            return records;
    }
    auto connection = openConnection(error);
    if (!connection) {
        status.fail(error);
        return nullptr;
    }

    // An empty first word is found too: the text is searched for it.
    if (QStringLiteral("INSERT,DELETE,UPDATE").contains(firstWord.toUpper())) {
        if (!connection->execute(sql, query.parameters, error)) {
            status.fail(error);
            return nullptr;
        }
        status.set(firstWord + QStringLiteral("query successful"));
        return nullptr;
    }

    RecordsetPtr records =
        Recordset::open(std::move(connection), trimBlanks(sql), query.parameters, error);
    if (!records) {
        status.fail(error);
        return nullptr;
    }
    // A list reads its rows into memory within the budget of a kept table,
    // so as not to hold the file open (Recordset::letGoOfFile).
    records->setKeepBudget(keptTableBudget(QFileInfo(target.path).size()));
    status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunKeptQuery(
    const ConnectionString &target, const Query &query,
    const std::function<std::shared_ptr<Connection>(QString &)> &openConnection,
    QueryStatus &status) const
{
    const auto reader = [&](const QString &name, const std::function<QByteArray()> &) {
        KeptTables::Read notKept;
        notKept.notKept = true;
        if (!SqliteTables::mayKeep(name))
            return notKept;
        QString error;
        const auto connection = openConnection(error);
        if (!connection)
            return notKept;
        return SqliteTables::read(*connection, name,
                                  keptTableBudget(QFileInfo(target.path).size()));
    };
    const QString how = m_plain ? QStringLiteral("sqlite")
                                : QStringLiteral("sqlcipher:") + QString::fromUtf8(target.password);
    KeptTables::Answer answer =
        KeptTables::run({target.path, how}, Query{trimBlanks(query.sql), query.parameters}, reader);
    if (!answer.rows)
        return nullptr;
    QString error;
    RecordsetPtr records = Recordset::open(std::move(answer.rows), error);
    if (records)
        status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunJetQuery(const ConnectionString &target, const Query &query,
                                   const QString &firstWord, QueryStatus &status) const
{
    if (QStringLiteral("INSERT,DELETE,UPDATE").contains(firstWord.toUpper())) {
        status.fail(QStringLiteral("数据文件是只读的"));
        return nullptr;
    }
    QString error;
    auto rows = JetStore::run(target.path, QString::fromUtf8(target.password),
                              Query{trimBlanks(query.sql), query.parameters}, error);
    RecordsetPtr records = rows ? Recordset::open(std::move(rows), error) : nullptr;
    if (!records) {
        status.fail(error);
        return nullptr;
    }
    status.countOf(*records);
    return records;
}

RecordsetPtr DataBase::RunQuery(const Query &query, QString &status) const
{
    QueryStatus queryStatus;
    RecordsetPtr records = RunQuery(query, queryStatus);
    status = queryStatus.text();
    return records;
}
