// The chat and exam windows on an info.mvd of generated rows: the SQLCipher
// store (the last argument 0) or a Jet 4.0 file (1).
//
// FirstListing: a window opened while nothing of the file has been read yet,
// as at the first click after the program starts: from the window's load to
// its list drawn, the file read and its table kept included (and put in
// order, for a Jet file). Key releases afterwards are measured by
// bench_lookup.
//
// For medians: bench_jet --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// bench_jet --memory FOLDER prints the peak resident memory of the program
// with FOLDER as its program folder, once the main window, the chat window
// and the exam window are shown with their lists (bench/jet_memory.sh runs
// it with a Jet file and without one).
#include "BenchData.h"
#include "BenchEnvironment.h"
#include "core/App.h"
#include "app/FrmMain.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "store/tables/JetStore.h"
#include "store/tables/TableCache.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {


template <typename Window>
void firstListing(benchmark::State &state, FormSlot<Window> App::*slot)
{
    const int rows = int(state.range(0));
    QString folder = benchJetFolder(rows);
    if (state.range(1) == 0) {
        folder = benchFolder(rows);
        makeBenchDatabase(folder, rows);
    }
    BenchEnvironment env(folder);
    App app(env);
    for (auto _ : state) {
        state.PauseTiming();
        (app.*slot).discard();
        TableCache::forget();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        (app.*slot).show();
        QCoreApplication::processEvents();
    }
}

void ChatFirstListing(benchmark::State &state)
{
    firstListing(state, &App::frmChat);
}

void ExamFirstListing(benchmark::State &state)
{
    firstListing(state, &App::frmExam);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int store : {0, 1})
        for (int rows : {10000, 100000})
            b->Args({rows, store});
    b->Unit(benchmark::kMillisecond)->Iterations(10);
}

} // namespace

BENCHMARK(ChatFirstListing)->Apply(Sizes);
BENCHMARK(ExamFirstListing)->Apply(Sizes);

// The peak resident memory of this process, in KiB (Linux).
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--memory") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        BenchEnvironment env(QString::fromLocal8Bit(argv[2]));
        App app(env);
        app.frmMain.show();
        app.frmChat.show();
        app.frmExam.show();
        QCoreApplication::processEvents();
        std::printf("%ld\n", peakResidentKiB());
        return 0;
    }
    return runWidgetBenchmarks(argc, argv);
}
