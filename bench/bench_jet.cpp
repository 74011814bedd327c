// The chat and exam windows on a Jet 4.0 info.mvd of generated rows.
//
// FirstListing: a window opened while nothing of the file has been read yet,
// as at the first click after the program starts: from the window's load to
// its list drawn, the file read and its table put in order included.
// KeyRelease: a key release once the table has been read (the file is looked
// at again, as at every query), as bench_lookup measures it on the SQLCipher
// store.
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
#include "store/JetStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

const char *const kTyped[] = {"", "h", "hs", "hsd"};

QString jetFolder(int rows)
{
    const QString folder = benchFolder(rows) + QStringLiteral("-jet");
    QDir().mkpath(folder);
    makeBenchJetDatabase(folder, rows);
    return folder;
}

template <typename Window>
void firstListing(benchmark::State &state, FormSlot<Window> App::*slot)
{
    BenchEnvironment env(jetFolder(int(state.range(0))));
    App app(env);
    for (auto _ : state) {
        state.PauseTiming();
        (app.*slot).discard();
        JetStore::forget();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        (app.*slot).show();
        QCoreApplication::processEvents();
    }
}

template <typename Window, typename Combo>
void keyRelease(benchmark::State &state, FormSlot<Window> App::*slot, Combo *Window::*combo,
                void (Window::*handler)())
{
    const QString typed = QString::fromLatin1(kTyped[state.range(1)]);
    BenchEnvironment env(jetFolder(int(state.range(0))));
    App app(env);
    for (auto _ : state) {
        state.PauseTiming();
        (app.*slot).discard();
        Window &window = (app.*slot).show();
        (window.*combo)->setEditText(typed);
        QCoreApplication::processEvents();
        state.ResumeTiming();

        (window.*handler)();
        QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("typed \"%1\"").arg(typed).toStdString());
}

void ChatFirstListing(benchmark::State &state)
{
    firstListing(state, &App::frmChat);
}

void ExamFirstListing(benchmark::State &state)
{
    firstListing(state, &App::frmExam);
}

void ChatKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmChat, &FrmChat::CmoChatInfo, &FrmChat::CmoChatInfo_KeyUp);
}

void ExamKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmExam, &FrmExam::CmoExamInfo, &FrmExam::CmoExamInfo_KeyUp);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int rows : {10000, 100000})
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond)->Iterations(10);
}

void Typed(benchmark::internal::Benchmark *b)
{
    for (int rows : {10000, 100000})
        for (int typed = 0; typed < 4; ++typed)
            b->Args({rows, typed});
    b->Unit(benchmark::kMillisecond)->Iterations(30);
}

} // namespace

BENCHMARK(ChatFirstListing)->Apply(Sizes);
BENCHMARK(ExamFirstListing)->Apply(Sizes);
BENCHMARK(ChatKeyRelease)->Apply(Typed);
BENCHMARK(ExamKeyRelease)->Apply(Typed);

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
