// The board's drawing in the real main window on the headless backend, at the size the window takes
// on a 1920 x 1080 screen: a full repaint, a settling tick that moves a whole row of pieces, and the
// tick that closes a column (which repaints the board). Each row carries vs_baseline, its CPU time
// over that of a memcpy of the paint box's bytes (at the 32 bits of the window's surface) measured
// in the same run, so the figure holds on a busy machine.
//
// Then the latency of a press, as a player meets it: from a press reaching the program (an event
// in the backend's queue) to the window's presentation of the marked group, and from the
// double-click to the presentation of the first falling tick (the 5 ms of the tick's period are
// virtual time here; what is measured is the program's own work). These report wall time per
// press (manual time) and cpu_us.
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "view/Unit1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The headless backend, noting when the main window was last presented.
class TTimedBackend : public THeadlessBackend {
public:
    void Present(TForm& form, std::span<const TRect> rects) override {
        THeadlessBackend::Present(form, rects);
        if (&form == Form1) {
            LastPresented = std::chrono::steady_clock::now();
            ++MainPresentations;
        }
    }
    std::chrono::steady_clock::time_point LastPresented;
    int MainPresentations = 0;
};

// The program as main starts it, on a 1920 x 1080 screen, with a name given and a game dealt.
class TBenchProgram {
public:
    TBenchProgram() {
        // The results file goes to a folder of the benchmark's own.
        TForm1::ProgramFolder = [] { return std::filesystem::temp_directory_path().string() + "/"; };
        auto backend = std::make_unique<TTimedBackend>();
        FBackend = backend.get();
        FBackend->SetScreen(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080));
        FApp = std::make_unique<TApplication>(std::move(backend));
        FApp->CreateForm(Form1);
        FApp->CreateForm(Form2);
        FApp->CreateForm(Form4);
        TBackendEvent text;
        text.Kind = bekText;
        text.Text = "BENCH";
        FBackend->PushEvent(text);
        TBackendEvent enter;
        enter.Kind = bekKeyDown;
        enter.Key = VK_RETURN;
        FBackend->PushEvent(enter);
        Form1->Show(); // the name dialog opens and takes the name from the script
        Form1->OrvCoolBtn1Click(nullptr);
        FApp->ProcessMessages();
    }
    ~TBenchProgram() {
        FBackend->ClearScript();
        FApp.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Form4 = nullptr;
    }
    TApplication& App() { return *FApp; }
    TTimedBackend& Backend() { return *FBackend; }
    TBoard& Board() { return Form1->Game().Board(); }

    // A full board of five kinds in stripes that make no group across columns.
    void Fill() {
        Board().ClearBoard();
        for (int c = 1; c <= TBoard::FullColCount; ++c) {
            for (int r = 1; r <= TBoard::FullRowCount; ++r) {
                Board().SetKind(c, r, static_cast<CellKind>((c + r) % 5 + 1));
            }
        }
    }

    std::size_t PaintBoxBytes() const {
        return static_cast<std::size_t>(Form1->PB->Width()) * static_cast<std::size_t>(Form1->PB->Height()) *
               4;
    }

    // The game's clock stops, so no game ends however long a benchmark runs.
    void StopClock() { Form1->Game().StopTimer(gtTime); }

    // Kind 1 in a bottom-left block of `cells` pieces (at most five columns wide), and around it
    // kinds 2 to 5 with no two equal neighbours: a press in the block marks exactly that group. A
    // pair of kind 1 in the top-right corner keeps a move on the board when the group has gone, so
    // the game goes on.
    void FillWithGroup(int cells) {
        const int columns = std::min(cells, 5);
        const int rows = cells / columns;
        Board().ClearBoard();
        for (int c = 1; c <= TBoard::FullColCount; ++c) {
            for (int r = 1; r <= TBoard::FullRowCount; ++r) {
                const bool inGroup = (c <= columns && r <= rows) ||
                                     (c == TBoard::FullColCount && r >= TBoard::FullRowCount - 1);
                Board().SetKind(c, r, static_cast<CellKind>(inGroup ? 1 : (c + r) % 4 + 2));
            }
        }
    }
    // A piece with no neighbour of its kind.
    static constexpr int LoneColumn = 10, LoneRow = 5;

    // A mouse event at the centre of a cell, in the window's client coordinates.
    void PushMouse(TBackendEventKind kind, int column, int row) {
        const TRect r = Form1->CellRect(column, row);
        const TPoint origin = Form1->PB->FormOrigin();
        TBackendEvent event;
        event.Kind = kind;
        event.Window = Form1;
        event.X = origin.X + (r.Left + r.Right) / 2;
        event.Y = origin.Y + (r.Top + r.Bottom) / 2;
        FBackend->PushEvent(event);
    }

    // Lets the falling pieces settle, tick by tick.
    void Settle() {
        while (Form1->GoDownTimer->Enabled()) {
            FBackend->PushAdvance(std::chrono::milliseconds(5));
            FApp->HandleMessage();
        }
    }

private:
    TTimedBackend* FBackend = nullptr;
    std::unique_ptr<TApplication> FApp;
};

// CPU seconds of one memcpy of `bytes`, averaged over enough rounds.
double MemcpySeconds(std::size_t bytes) {
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 2);
    std::memcpy(to.data(), from.data(), bytes);
    const int rounds = 200;
    const double start = CpuSeconds();
    for (int i = 0; i < rounds; ++i) {
        from[static_cast<std::size_t>(i) % bytes] = static_cast<unsigned char>(i);
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    return (CpuSeconds() - start) / rounds;
}

// Runs the loop, timing only `body` (the set-up of each round is left out), and reports vs_baseline.
void Measure(benchmark::State& state, TBenchProgram& program, const std::function<void()>& setUp,
             const std::function<void()>& body) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        state.ResumeTiming();
        const double start = CpuSeconds();
        body();
        seconds += CpuSeconds() - start;
    }
    const double perRound =
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_us"] = perRound * 1e6;
    state.counters["vs_baseline"] = perRound / MemcpySeconds(program.PaintBoxBytes());
    state.counters["box_px"] = static_cast<double>(program.PaintBoxBytes() / 4);
}

} // namespace

static void BM_BoardDrawBoard(benchmark::State& state) {
    TBenchProgram program;
    program.Fill();
    Measure(
        state, program, [] {},
        [&] {
            Form1->DrawBoard();
            program.App().ProcessMessages();
        });
}
BENCHMARK(BM_BoardDrawBoard);

// Row 1 empty under a full board: one tick moves the whole second row down (15 cells left, 15
// entered) and the window presents what was drawn.
static void BM_BoardFallingTickOfAFullRow(benchmark::State& state) {
    TBenchProgram program;
    Measure(
        state, program,
        [&] {
            program.Fill();
            for (int c = 1; c <= TBoard::FullColCount; ++c) {
                program.Board().SetKind(c, 1, 0);
            }
        },
        [&] {
            Form1->Game().SettleStep();
            program.App().ProcessMessages();
        });
}
BENCHMARK(BM_BoardFallingTickOfAFullRow);

// An empty first column: the tick closes it, recentres the board and repaints it whole.
static void BM_BoardClosingTick(benchmark::State& state) {
    TBenchProgram program;
    Measure(
        state, program,
        [&] {
            program.Fill();
            for (int r = 1; r <= TBoard::FullRowCount; ++r) {
                program.Board().SetKind(1, r, 0);
            }
        },
        [&] {
            Form1->Game().SettleStep();
            program.App().ProcessMessages();
        });
}
BENCHMARK(BM_BoardClosingTick);

// The wall time from `start` to the main window's presentation that `body` ends with, and the CPU
// time `body` took; answers false when nothing was presented.
static bool TimedToPresentation(TBenchProgram& program, const std::function<void()>& body, double& wall,
                                double& cpu) {
    const int before = program.Backend().MainPresentations;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    cpu = CpuSeconds() - cpuStart;
    wall = std::chrono::duration<double>(program.Backend().LastPresented - start).count();
    return program.Backend().MainPresentations > before;
}

static void ReportLatency(benchmark::State& state, double cpuSeconds) {
    state.counters["cpu_us"] =
        cpuSeconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) * 1e6;
}

// A press on a group of state.range(0) pieces, none marked before, to the marked group on screen.
static void BM_BoardPressToMarkedGroup(benchmark::State& state) {
    TBenchProgram program;
    program.StopClock();
    const int cells = static_cast<int>(state.range(0));
    program.FillWithGroup(cells);
    Form1->DrawBoard();
    program.App().ProcessMessages();
    double cpu = 0;
    for (auto _ : state) {
        program.PushMouse(bekMouseDown, 1, 1);
        double wall = 0, used = 0;
        if (!TimedToPresentation(
                program, [&] { program.App().ProcessMessages(); }, wall, used) ||
            static_cast<int>(Form1->Game().Selection().Count()) != cells) {
            state.SkipWithError("the press did not mark the group");
            break;
        }
        state.SetIterationTime(wall);
        cpu += used;
        // Not timed: the release, and a press on a lone piece, which unmarks the group.
        program.PushMouse(bekMouseUp, 1, 1);
        program.PushMouse(bekMouseDown, TBenchProgram::LoneColumn, TBenchProgram::LoneRow);
        program.PushMouse(bekMouseUp, TBenchProgram::LoneColumn, TBenchProgram::LoneRow);
        program.App().ProcessMessages();
    }
    ReportLatency(state, cpu);
}
BENCHMARK(BM_BoardPressToMarkedGroup)
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The second press of a double-click on a marked group of state.range(0) pieces: the group goes,
// and the first 5 ms tick moves the pieces above it down a level; timed to that tick on screen.
static void BM_BoardDoubleClickToFirstFallingTick(benchmark::State& state) {
    TBenchProgram program;
    program.StopClock();
    const int cells = static_cast<int>(state.range(0));
    double cpu = 0;
    for (auto _ : state) {
        // Not timed: a fresh board, and the first press and release, which mark the group.
        program.FillWithGroup(cells);
        Form1->DrawBoard();
        program.PushMouse(bekMouseDown, 1, 1);
        program.PushMouse(bekMouseUp, 1, 1);
        program.App().ProcessMessages();
        program.PushMouse(bekMouseDown, 1, 1);
        const int scoreBefore = Form1->Game().Score();
        double wall = 0, used = 0;
        const bool presented = TimedToPresentation(
            program,
            [&] {
                program.App().ProcessMessages(); // the double-click: the group goes
                program.Backend().PushAdvance(std::chrono::milliseconds(5));
                program.App().HandleMessage(); // the first tick
            },
            wall, used);
        if (!presented || Form1->Game().Score() != scoreBefore + cells) {
            state.SkipWithError("the double-click removed nothing");
            break;
        }
        state.SetIterationTime(wall);
        cpu += used;
        program.PushMouse(bekMouseUp, 1, 1);
        program.App().ProcessMessages();
        program.Settle();
    }
    ReportLatency(state, cpu);
}
BENCHMARK(BM_BoardDoubleClickToFirstFallingTick)
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
