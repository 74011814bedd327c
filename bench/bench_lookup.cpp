// A key release in the chat and exam windows, from the handler's start to
// the lists refilled, on generated databases.
#include "BenchData.h"
#include "BenchEnvironment.h"
#include "core/App.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "lookup/TextList.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

const char *const kTyped[] = {"", "h", "hs", "hsd"};

template <typename Window, typename Combo>
void keyRelease(benchmark::State &state, Window &(*open)(App &), Combo *Window::*combo,
                void (Window::*handler)())
{
    const int rows = int(state.range(0));
    const QString typed = QString::fromLatin1(kTyped[state.range(1)]);
    const QString folder = benchFolder(rows);
    makeBenchDatabase(folder, rows);
    BenchEnvironment env(folder);
    App app(env);
    Window &window = open(app);
    (window.*combo)->setEditText(typed);
    for (auto _ : state) {
        (window.*handler)();
        QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("typed \"%1\"").arg(typed).toStdString());
}

FrmChat &openChat(App &app)
{
    return app.frmChat.show();
}

FrmExam &openExam(App &app)
{
    return app.frmExam.show();
}

void ChatKeyRelease(benchmark::State &state)
{
    keyRelease(state, &openChat, &FrmChat::CmoChatInfo, &FrmChat::CmoChatInfo_KeyUp);
}

void ExamKeyRelease(benchmark::State &state)
{
    keyRelease(state, &openExam, &FrmExam::CmoExamInfo, &FrmExam::CmoExamInfo_KeyUp);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int rows : {10000, 100000})
        for (int typed = 0; typed < 4; ++typed)
            b->Args({rows, typed});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(ChatKeyRelease)->Apply(Arguments);
BENCHMARK(ExamKeyRelease)->Apply(Arguments);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
