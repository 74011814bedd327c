// A key release in the chat and exam windows, on generated databases: the
// first listing after the window's load (the case a player meets), from the
// handler's start to the list drawn. Each measured key release gets a freshly
// loaded window; loading it is not measured.
//
// For medians: bench_lookup --benchmark_repetitions=9
//                             --benchmark_report_aggregates_only=true
#include "BenchData.h"
#include "BenchEnvironment.h"
#include "core/App.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

const char *const kTyped[] = {"", "h", "hs", "hsd"};

template <typename Window, typename Combo>
void keyRelease(benchmark::State &state, FormSlot<Window> App::*slot, Combo *Window::*combo,
                void (Window::*handler)())
{
    const int rows = int(state.range(0));
    const QString typed = QString::fromLatin1(kTyped[state.range(1)]);
    const QString folder = benchFolder(rows);
    makeBenchDatabase(folder, rows);
    BenchEnvironment env(folder);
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

void ChatKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmChat, &FrmChat::CmoChatInfo, &FrmChat::CmoChatInfo_KeyUp);
}

void ExamKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmExam, &FrmExam::CmoExamInfo, &FrmExam::CmoExamInfo_KeyUp);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int rows : {10000, 100000})
        for (int typed = 0; typed < 4; ++typed)
            b->Args({rows, typed});
    b->Unit(benchmark::kMillisecond);
    // Each measured release needs a window loaded afresh, which takes longer
    // than the release: a fixed number keeps the run short.
    b->Iterations(30);
}

} // namespace

BENCHMARK(ChatKeyRelease)->Apply(Arguments);
BENCHMARK(ExamKeyRelease)->Apply(Arguments);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
