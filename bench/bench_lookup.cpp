// A key release in the chat and exam windows, on generated databases: the
// first listing after the window's load (the case a player meets), from the
// handler's start to the list drawn, its rows counted; typed "" is the
// emptied box, every row. Each measured key release gets a freshly loaded
// window; loading it is not measured.
//
// ThumbToEnd: after the box is emptied (every row listed, not measured), the
// list's scroll bar thumb dragged to its end in one move, to the last rows
// drawn.
//
// Each on the SQLCipher store (the last argument 0), on a Jet 4.0 file of
// the same rows (1), whose tables are read before the first measured key
// (bench_jet measures that first reading), and on a store of the same rows
// made by hand (2), whose tables are not kept: SQLite answers each key, and
// the list reads the whole result into memory to let go of the file.
//
// For medians: bench_lookup --benchmark_repetitions=9
//                             --benchmark_report_aggregates_only=true
#include "BenchData.h"
#include "BenchEnvironment.h"
#include "core/App.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/LookupComboBox.h"
#include "lookup/TextListView.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

const char *const kTyped[] = {"", "h", "hs", "hsd"};

// The program folder for a size and a store (0 SQLCipher, 1 Jet 4.0, 2 made
// by hand).
QString folderFor(int rows, int store)
{
    if (store == 1)
        return benchJetFolder(rows);
    if (store == 2)
        return benchHandMadeFolder(rows);
    const QString folder = benchFolder(rows);
    makeBenchDatabase(folder, rows);
    return folder;
}

// How a result's label names the store.
QString storeLabel(std::int64_t store)
{
    if (store == 1)
        return QStringLiteral(", Jet");
    if (store == 2)
        return QStringLiteral(", made by hand");
    return {};
}

template <typename Window, typename Combo>
void keyRelease(benchmark::State &state, FormSlot<Window> App::*slot, Combo *Window::*combo,
                void (Window::*handler)())
{
    const int rows = int(state.range(0));
    const QString typed = QString::fromLatin1(kTyped[state.range(1)]);
    BenchEnvironment env(folderFor(rows, int(state.range(2))));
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
    state.SetLabel(
        QStringLiteral("typed \"%1\"%2").arg(typed, storeLabel(state.range(2))).toStdString());
}

void ChatKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmChat, &FrmChat::CmoChatInfo, &FrmChat::CmoChatInfo_KeyUp);
}

void ExamKeyRelease(benchmark::State &state)
{
    keyRelease(state, &App::frmExam, &FrmExam::CmoExamInfo, &FrmExam::CmoExamInfo_KeyUp);
}

template <typename Window, typename Combo>
void thumbToEnd(benchmark::State &state, FormSlot<Window> App::*slot, Combo *Window::*combo,
                void (Window::*handler)(), TextListView *(*listOf)(Window &))
{
    BenchEnvironment env(folderFor(int(state.range(0)), int(state.range(1))));
    App app(env);
    int last = -1;
    for (auto _ : state) {
        state.PauseTiming();
        last = -1;
        (app.*slot).discard();
        Window &window = (app.*slot).show();
        (window.*combo)->setEditText(QString());
        (window.*handler)();
        QCoreApplication::processEvents();
        QScrollBar *bar = listOf(window)->verticalScrollBar();
        state.ResumeTiming();

        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        QCoreApplication::processEvents();

        state.PauseTiming();
        TextListView *list = listOf(window);
        for (int y = list->viewport()->height() - 1; y >= 0 && last < 0; --y)
            last = list->indexAt(QPoint(2, y)).row();
        state.ResumeTiming();
    }
    // The lowest row shown: the last one.
    state.counters["bottom_row"] = double(last);
}

void ChatThumbToEnd(benchmark::State &state)
{
    thumbToEnd(state, &App::frmChat, &FrmChat::CmoChatInfo, &FrmChat::CmoChatInfo_KeyUp,
               +[](FrmChat &w) { return w.LstChatInfo; });
}

void ExamThumbToEnd(benchmark::State &state)
{
    thumbToEnd(state, &App::frmExam, &FrmExam::CmoExamInfo, &FrmExam::CmoExamInfo_KeyUp,
               +[](FrmExam &w) { return w.LstExamInfo[0]; });
}

void ThumbArguments(benchmark::internal::Benchmark *b)
{
    for (int store : {0, 1, 2})
        for (int rows : {10000, 100000})
            b->Args({rows, store});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(30);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int store : {0, 1, 2})
        for (int rows : {10000, 100000})
            for (int typed = 0; typed < 4; ++typed)
                b->Args({rows, typed, store});
    b->Unit(benchmark::kMillisecond);
    // Each measured release needs a window loaded afresh, which takes longer
    // than the release: a fixed number keeps the run short.
    b->Iterations(30);
}

} // namespace

BENCHMARK(ChatKeyRelease)->Apply(Arguments);
BENCHMARK(ExamKeyRelease)->Apply(Arguments);
BENCHMARK(ChatThumbToEnd)->Apply(ThumbArguments);
BENCHMARK(ExamThumbToEnd)->Apply(ThumbArguments);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
