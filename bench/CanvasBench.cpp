// Canvas hot paths beside their physical baselines (memcpy or memset of the same bytes), measured
// in one run; each hot path's row carries vs_baseline = its CPU time / its baseline's CPU time.
//
// The rectangle copy also runs at two row widths, with the rows placed alike in source and
// destination and shifted against each other, at the best kernel level and at SSE2 (what every
// x86-64 processor has); beside it, the same rows copied by the C library's memcpy, as the canvas
// once did: its speed for rows of a few kilobytes depends on the processor and the library's
// tuning (GLIBC_TUNABLES=glibc.cpu.x86_rep_movsb_threshold=...), the kernels' does not.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RowKernels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The ratios use the process's CPU time (the benchmark runs on one thread): on a machine shared
// with other work, wall time mostly measures how often the benchmark was descheduled.
struct Clock {
    using duration = std::chrono::duration<double>;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        return time_point(duration(static_cast<double>(std::clock()) / CLOCKS_PER_SEC));
    }
};

// Seconds per iteration of each baseline, filled by the baseline rows (which run first).
std::map<std::string, double>& Baselines() {
    static std::map<std::string, double> times;
    return times;
}

// Runs the benchmark loop and answers the seconds per iteration it measured.
double TimedLoop(benchmark::State& state, const std::function<void()>& body) {
    const auto start = Clock::now();
    for (auto _ : state) {
        body();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The baseline's time: from its row when it ran, otherwise measured here.
double BaselineTime(const std::string& name, const std::function<void()>& baseline) {
    if (auto it = Baselines().find(name); it != Baselines().end()) return it->second;
    baseline();
    const int rounds = 20;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        baseline();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void Report(benchmark::State& state, double seconds, const std::string& baseline,
            const std::function<void()>& baselineBody, std::size_t bytes) {
    state.counters["vs_baseline"] = seconds / BaselineTime(baseline, baselineBody);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

constexpr int W = 1920, H = 960;

TBitmap Noise(int w, int h, TPixelFormat format) {
    TBitmap b(w, h, format);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            b.SetRawPixel(x, y, (seed >> 8) & (format == pf8bit ? 0xFFu : 0xFFFFu));
        }
    }
    return b;
}

// --- CopyRect 5-6-5 to 5-6-5 -----------------------------------------------------------------

struct TCopy565 {
    TBitmap Source = Noise(W, H, pf16bit);
    TBitmap Dest{W, H, pf16bit};
    std::vector<std::uint8_t> From = std::vector<std::uint8_t>(std::size_t(W) * H * 2, 1);
    std::vector<std::uint8_t> To = std::vector<std::uint8_t>(std::size_t(W) * H * 2, 0);
    void Baseline() {
        std::memcpy(To.data(), From.data(), To.size());
        benchmark::DoNotOptimize(To.data());
    }
    void Hot() {
        Dest.Canvas().CopyRect(Rect(0, 0, W, H), Source.Canvas(), Rect(0, 0, W, H));
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
};

void BM_CanvasCopyRect565_Baseline_memcpy(benchmark::State& state) {
    TCopy565 f;
    Baselines()["copy565"] = TimedLoop(state, [&] { f.Baseline(); });
}

void BM_CanvasCopyRect565(benchmark::State& state) {
    TCopy565 f;
    const double t = TimedLoop(state, [&] { f.Hot(); });
    Report(
        state, t, "copy565", [&] { f.Baseline(); }, f.To.size());
}

// --- CopyRect 5-6-5 rows of two widths, placed alike and shifted ---------------------------

// state.range: the row's width in pixels, the destination's and the source's left edge, and (for
// the canvas's rows) the kernel level: rkSse2 or rkAvx2, which runs at SSE2 on a processor without.
struct TCopyRows {
    explicit TCopyRows(const benchmark::State& state)
        : Width(static_cast<int>(state.range(0))), DestLeft(static_cast<int>(state.range(1))),
          SourceLeft(static_cast<int>(state.range(2))), Source(Noise(Width + 8, H, pf16bit)),
          Dest(Width + 8, H, pf16bit), From(std::size_t(Width) * H * 2, 1), To(From.size(), 0) {}
    int Width, DestLeft, SourceLeft;
    TBitmap Source;
    TBitmap Dest;
    std::vector<std::uint8_t> From, To;
    void Baseline() {
        std::memcpy(To.data(), From.data(), To.size());
        benchmark::DoNotOptimize(To.data());
    }
    void Hot() {
        Dest.Canvas().CopyRect(Rect(DestLeft, 0, DestLeft + Width, H), Source.Canvas(),
                               Rect(SourceLeft, 0, SourceLeft + Width, H));
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
    // The same rows, each by the C library's memcpy.
    void LibraryRows() {
        const std::size_t bytes = std::size_t(Width) * 2;
        for (int y = 0; y < H; ++y) {
            std::memcpy(Dest.ScanLine(y) + 2 * DestLeft, std::as_const(Source).ScanLine(y) + 2 * SourceLeft,
                        bytes);
        }
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
    std::string Key() const { return "rows" + std::to_string(Width); }
};

void BM_CanvasCopyRect565Rows(benchmark::State& state) {
    TCopyRows f(state);
    const TRowKernelLevel before = SetRowKernelLevel(static_cast<TRowKernelLevel>(state.range(3)));
    const double t = TimedLoop(state, [&] { f.Hot(); });
    SetRowKernelLevel(before);
    Report(
        state, t, f.Key(), [&] { f.Baseline(); }, f.To.size());
}

void BM_CanvasRows565ByLibraryMemcpy(benchmark::State& state) {
    TCopyRows f(state);
    const double t = TimedLoop(state, [&] { f.LibraryRows(); });
    Report(
        state, t, f.Key(), [&] { f.Baseline(); }, f.To.size());
}

// Two widths, each with its rows placed alike and shifted; with the kernel levels when asked.
void CopyRowsArguments(benchmark::internal::Benchmark* b, bool levels) {
    b->ArgNames(levels ? std::vector<std::string>{"width", "dest_left", "source_left", "level"}
                       : std::vector<std::string>{"width", "dest_left", "source_left"});
    for (const auto& [width, destLeft, sourceLeft] :
         {std::tuple{1920, 0, 0}, std::tuple{1920, 1, 0}, std::tuple{1237, 0, 0}, std::tuple{1237, 3, 1}}) {
        if (!levels) {
            b->Args({width, destLeft, sourceLeft});
            continue;
        }
        for (const int level : {rkAvx2, rkSse2}) {
            b->Args({width, destLeft, sourceLeft, level});
        }
    }
}

// --- FillRect 5-6-5 -------------------------------------------------------------------------

struct TFill565 {
    TBitmap Dest{W, H, pf16bit};
    std::vector<std::uint8_t> To = std::vector<std::uint8_t>(std::size_t(W) * H * 2, 0);
    int Turn = 0;
    void Baseline() {
        std::memset(To.data(), ++Turn & 0xFF, To.size());
        benchmark::DoNotOptimize(To.data());
    }
    void Hot() {
        Dest.Canvas().Brush.Color = (++Turn & 1) ? clOlive : 0x00A0A0A0;
        Dest.Canvas().FillRect(Rect(0, 0, W, H));
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
};

void BM_CanvasFillRect565_Baseline_memset(benchmark::State& state) {
    TFill565 f;
    Baselines()["fill565"] = TimedLoop(state, [&] { f.Baseline(); });
}

void BM_CanvasFillRect565(benchmark::State& state) {
    TFill565 f;
    const double t = TimedLoop(state, [&] { f.Hot(); });
    Report(
        state, t, "fill565", [&] { f.Baseline(); }, f.To.size());
}

// --- A whole board of StretchDraws: 8-bit 95 x 167 into 66 x 57 cells of a 5-6-5 bitmap ------

constexpr int CellW = 66, CellH = 57, Cols = 15, Rows = 10;

struct TBoard {
    TBitmap Picture = Noise(95, 167, pf8bit);
    TBitmap Dest{Cols * CellW + 2, Rows* CellH, pf16bit};
    std::vector<std::uint8_t> From = std::vector<std::uint8_t>(std::size_t(CellW) * 2, 3);
    void Baseline() {
        // The same destination bytes, row by row of every cell.
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                for (int y = 0; y < CellH; ++y) {
                    std::memcpy(Dest.ScanLine(r * CellH + y) + (1 + c * CellW) * 2, From.data(), From.size());
                }
            }
        }
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
    void Hot() {
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                Dest.Canvas().StretchDraw(Bounds(1 + c * CellW, r * CellH, CellW, CellH), Picture);
            }
        }
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
};

void BM_CanvasStretchDrawBoard_Baseline_memcpy(benchmark::State& state) {
    TBoard f;
    Baselines()["board"] = TimedLoop(state, [&] { f.Baseline(); });
}

void BM_CanvasStretchDrawBoard(benchmark::State& state) {
    TBoard f;
    const double t = TimedLoop(state, [&] { f.Hot(); });
    Report(
        state, t, "board", [&] { f.Baseline(); }, std::size_t(Cols * Rows) * CellW * CellH * 2);
}

// --- 5-6-5 onto a 32-bit surface (a form's screen) ----------------------------------------

struct TTo32 {
    TBitmap Source = Noise(W, H, pf16bit);
    TBitmap Dest{W, H, pf32bit};
    std::vector<std::uint8_t> From = std::vector<std::uint8_t>(std::size_t(W) * H * 4, 1);
    void Baseline() {
        std::memcpy(Dest.ScanLine(0), From.data(), From.size());
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
    void Hot() {
        Dest.Canvas().CopyRect(Rect(0, 0, W, H), Source.Canvas(), Rect(0, 0, W, H));
        benchmark::DoNotOptimize(Dest.ScanLine(0));
    }
};

void BM_CanvasCopy565To32_Baseline_memcpy(benchmark::State& state) {
    TTo32 f;
    Baselines()["to32"] = TimedLoop(state, [&] { f.Baseline(); });
}

void BM_CanvasCopy565To32(benchmark::State& state) {
    TTo32 f;
    const double t = TimedLoop(state, [&] { f.Hot(); });
    Report(
        state, t, "to32", [&] { f.Baseline(); }, f.From.size());
}

} // namespace

BENCHMARK(BM_CanvasCopyRect565_Baseline_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCopyRect565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCopyRect565Rows)
    ->Apply([](benchmark::internal::Benchmark* b) { CopyRowsArguments(b, true); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasRows565ByLibraryMemcpy)
    ->Apply([](benchmark::internal::Benchmark* b) { CopyRowsArguments(b, false); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFillRect565_Baseline_memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFillRect565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasStretchDrawBoard_Baseline_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasStretchDrawBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCopy565To32_Baseline_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasCopy565To32)->Unit(benchmark::kMicrosecond);
