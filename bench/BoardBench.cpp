// The board's drawing in the real main window on the headless backend, at the size the window takes
// on a 1920 x 1080 screen: a full repaint, a settling tick that moves a whole row of pieces, and the
// tick that closes a column (which repaints the board). Each row carries vs_baseline, its CPU time
// over that of a memcpy of the paint box's bytes (at the 32 bits of the window's surface) measured
// in the same run, so the figure holds on a busy machine.
#include "platform/backends/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "view/Unit1.h"

#include <benchmark/benchmark.h>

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

// The program as main starts it, on a 1920 x 1080 screen, with a name given and a game dealt.
class TBenchProgram {
public:
    TBenchProgram() {
        // The results file goes to a folder of the benchmark's own.
        TForm1::ProgramFolder = [] { return std::filesystem::temp_directory_path().string() + "/"; };
        auto backend = std::make_unique<THeadlessBackend>();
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

private:
    THeadlessBackend* FBackend = nullptr;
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
