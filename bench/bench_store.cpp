// One query through the runner (open, query, read all rows, close), on a
// file of the 4 format and of the 3 format, against the same query on an
// already open, unencrypted SQLite connection.
#include "BenchData.h"
#include "store/sqlite/SqliteCollation.h"
#include "store/sqlite/Connection.h"
#include "store/runner/DataBase.h"
#include "store/DatabaseKey.h"
#include "store/sqlite/CipherKey.h"
#include "store/sqlite/PreparedStatement.h"
#include "store/Statements.h"

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

namespace {

Query statementFor(int which, int rows)
{
    switch (which) {
    case 2:
        return Statements::allChat();
    case 4:
        return Statements::chatByInitials(QStringLiteral("h"));
    case 6:
        return Statements::allExam();
    case 8:
        return Statements::examByInitials(QString());
    default:
        // An existing question, found by name.
        Q_UNUSED(rows);
        return Statements::examByQuestion(QStringLiteral("__question__"));
    }
}

// A question that exists in the generated table.
QString someQuestion(const QString &folder)
{
    QString status;
    auto records = DataBase(folder).RunQuery(Statements::allExam(), status);
    for (int i = 0; records && i < int(records->RecordCount()) / 2; ++i)
        records->MoveNext();
    return records ? records->Fields(QStringLiteral("ExamQuestion"))->toDisplayText() : QString();
}

Query prepared(int which, int rows, const QString &folder)
{
    Query query = statementFor(which, rows);
    if (which == 7)
        query.parameters = {someQuestion(folder)};
    return query;
}

void RunQueryCall(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int which = int(state.range(1));
    // The file's format: 4, as written now, or 3, as written before.
    const bool format3 = state.range(2) == 3;
    const QString folder = benchFolder(rows, format3);
    if (format3)
        makeBenchDatabaseFormat3(folder, rows);
    else
        makeBenchDatabase(folder, rows);
    const DataBase db(folder);
    const Query query = prepared(which, rows, folder);
    long count = 0;
    for (auto _ : state) {
        QString status;
        RecordsetPtr records = db.RunQuery(query, status);
        const int column = records->columnIndex(which == 7 ? QStringLiteral("ExamAnswer")
                                                           : QStringLiteral("chatinfo"));
        for (; !records->isEOF(); records->MoveNext())
            benchmark::DoNotOptimize(records->Fields(column)->toDisplayText());
        count = records->RecordCount();
        records->Close();
    }
    state.counters["rows"] = double(count);
}

void PlainOpenConnection(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int which = int(state.range(1));
    const QString folder = benchFolder(rows);
    makeBenchDatabase(folder, rows);
    makeBenchDatabase(folder, rows, true);
    const Query query = prepared(which, rows, folder);
    sqlite3 *db = nullptr;
    sqlite3_open_v2((folder + QStringLiteral("/plain.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    SqliteCollation::registerOn(db);
    long count = 0;
    for (auto _ : state) {
        PreparedStatement statement(db);
        QString error;
        statement.prepare(query.sql, query.parameters, error);
        count = 0;
        while (sqlite3_step(statement.handle()) == SQLITE_ROW) {
            const int column = which == 7 ? 1 : 0;
            benchmark::DoNotOptimize(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement.handle(), column))));
            ++count;
        }
    }
    sqlite3_close(db);
    state.counters["rows"] = double(count);
}

// The ways a record set that reads its rows as they are wanted can learn its
// record count, on an open connection with the first row read: 0, a count
// of the same query in the same read transaction; 1, stepping a second copy
// of the statement to its end without reading a column.
void RecordCountWay(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int which = int(state.range(1));
    const int way = int(state.range(2));
    const QString folder = benchFolder(rows);
    makeBenchDatabase(folder, rows);
    const Query query = prepared(which, rows, folder);
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        auto connection = Connection::open(folder + QStringLiteral("/info.mvd"),
                                           CipherKey::rawKeyHex(DatabaseKey::password()), error);
        PreparedStatement main(connection->handle());
        main.prepare(query.sql, query.parameters, error);
        sqlite3_step(main.handle());
        state.ResumeTiming();
        long count = 0;
        if (way == 0) {
            PreparedStatement counter(connection->handle());
            counter.prepare(QStringLiteral("select count(*) from (%1)").arg(query.sql),
                            query.parameters, error);
            if (sqlite3_step(counter.handle()) == SQLITE_ROW)
                count = sqlite3_column_int64(counter.handle(), 0);
        } else {
            PreparedStatement copy(connection->handle());
            copy.prepare(query.sql, query.parameters, error);
            while (sqlite3_step(copy.handle()) == SQLITE_ROW)
                ++count;
        }
        state.counters["rows"] = double(count);
    }
}

void CountArguments(benchmark::internal::Benchmark *b)
{
    for (int rows : {10000, 100000})
        for (int which : {2, 4, 6, 8})
            for (int way : {0, 1})
                b->Args({rows, which, way});
    b->Unit(benchmark::kMillisecond);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int rows : {1000, 10000, 100000})
        for (int which : {2, 4, 7})
            b->Args({rows, which});
    b->Unit(benchmark::kMillisecond);
}

// The same, and the format of the file: 4 or 3.
void FormatArguments(benchmark::internal::Benchmark *b)
{
    for (int rows : {1000, 10000, 100000})
        for (int which : {2, 4, 7})
            for (int format : {4, 3})
                b->Args({rows, which, format});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(RunQueryCall)->Apply(FormatArguments);
BENCHMARK(PlainOpenConnection)->Apply(Arguments);
BENCHMARK(RecordCountWay)->Apply(CountArguments);

BENCHMARK_MAIN();
