// The picture button's paint: a 133 x 32 button with a glyph and a one-line caption, composed
// off-screen and copied to its window, beside a memcpy of the finished button's bytes measured in the
// same run (vs_baseline = paint time / copy time, in thread CPU time).
#include "assets/Assets.h"
#include "controls/Orvcool.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Thread CPU time in seconds from CLOCK_THREAD_CPUTIME_ID, so time spent descheduled on a busy
// machine is not counted; tv_nsec is scaled by 1e-9 and added to the whole seconds.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// An embedded picture by name, or an empty bitmap when no such asset was embedded, so the scene
// still builds.
TBitmap Asset(const char* name) {
    TBitmap picture;
    if (auto bytes = FindAsset(name)) picture.LoadFromBMP(*bytes);
    return picture;
}

// The main window's "Новая игра" button over the banner, shown on a headless window.
struct TButtonScene {
    TApplication App{std::make_unique<THeadlessBackend>()};
    TForm* Form = nullptr;
    TOrvCoolBtn* Button = nullptr;

    // When transparent, the button takes its background from the banner image beneath it;
    // otherwise it paints a solid lime face. Either way the form is shown and its messages
    // processed here, so the first layout and paint fall outside the timed loop.
    explicit TButtonScene(bool transparent) {
        App.CreateForm(Form);
        Form->SetClientWidth(560);
        Form->SetClientHeight(130);
        auto* image = TComponent::Create<TImage>(Form);
        image->SetParent(Form);
        image->SetBounds(0, 0, 541, 121);
        image->Picture().Assign(Asset("banner.bmp"));
        Button = TComponent::Create<TOrvCoolBtn>(Form);
        Button->SetParent(Form);
        Button->SetBounds(12, 12, 133, 32);
        Button->SetCaption("Новая игра");
        Button->Font().SetHeight(-16);
        TBitmap glyph = Asset("glyph_newgame.bmp");
        Button->SetGlyph(&glyph);
        Button->SetNumGlyphs(2);
        if (transparent) {
            Button->SetTransparent(true);
            Button->SetParentBackGround(image);
        } else {
            Button->SetColor(clLime);
        }
        Form->Show();
        App.ProcessMessages();
    }
};

// The physical floor: copying the finished button's 133 x 32 32-bit pixels once.
double CopySeconds() {
    // 133 x 32 pixels at 4 bytes each comes to 17,024 bytes.
    std::vector<std::uint8_t> from(133 * 32 * 4, 1), to(from.size());
    // Many rounds keep the total well above the clock's step. DoNotOptimize and ClobberMemory keep
    // the compiler from dropping the copies.
    const int rounds = 20000;
    const double start = ThreadSeconds();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (ThreadSeconds() - start) / rounds;
}

void PaintRow(benchmark::State& state, bool transparent) {
    TButtonScene scene(transparent);
    // The clock runs across the whole loop, so the loop's own overhead is in the figure. The
    // max(..., 1) below keeps the division defined when no iteration ran.
    const double start = ThreadSeconds();
    for (auto _ : state) {
        scene.Button->Paint();
        // The button spans rows 12 to 43 of the form, so reading row 20 keeps the paint's output
        // from looking unused to the compiler.
        benchmark::DoNotOptimize(scene.Form->Surface().ScanLine(20));
    }
    const double perPaint = (ThreadSeconds() - start) /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // CopySeconds runs after each row's loop, in the same run. For example, 40 µs a paint over 4
    // µs a copy gives vs_baseline 10 and paints_per_s 25,000.
    state.counters["vs_baseline"] = perPaint / CopySeconds();
    state.counters["paints_per_s"] = 1.0 / perPaint;
}

void BM_ButtonPaintBaselineMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(133 * 32 * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(from.size()));
}
BENCHMARK(BM_ButtonPaintBaselineMemcpy);

void BM_ButtonPaintTransparent(benchmark::State& state) {
    PaintRow(state, true);
}
BENCHMARK(BM_ButtonPaintTransparent)->Unit(benchmark::kMicrosecond);

void BM_ButtonPaintOpaque(benchmark::State& state) {
    PaintRow(state, false);
}
BENCHMARK(BM_ButtonPaintOpaque)->Unit(benchmark::kMicrosecond);

} // namespace
