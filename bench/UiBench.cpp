// Figures of the control layer's hot paths on the headless backend, each beside a memset of the
// same number of bytes: repainting a whole 1920 x 960 window, and one timer tick that draws a cell
// from its handler and is presented. And a click into an edit box holding 100,000 characters,
// beside measuring that text once with the box's font (vs_baseline: the click's CPU time over the
// measuring's).
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {
struct TBenchWindow {
    TBenchWindow() : App(std::make_unique<THeadlessBackend>()) {
        App.CreateForm(Form);
        Form->SetClientWidth(1920);
        Form->SetClientHeight(960);
        auto* panel = TComponent::Create<TPanel>(Form);
        panel->SetParent(Form);
        panel->SetAlign(alTop);
        panel->SetHeight(121);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clBlack);
        Box = TComponent::Create<TPaintBox>(Form);
        Box->SetParent(Form);
        Box->SetBounds(4, 121, 1912, 834);
        Box->OnPaint = [this](TObject*) {
            Box->Canvas().Brush.Color = clWhite;
            Box->Canvas().FillRect(Box->ClientRect());
        };
        Form->Show();
        App.ProcessMessages();
    }
    TApplication App;
    TForm* Form = nullptr;
    TPaintBox* Box = nullptr;
};
} // namespace

static void BM_UiFullRepaint(benchmark::State& state) {
    TBenchWindow w;
    for (auto _ : state) {
        w.Form->Invalidate();
        w.App.ProcessMessages();
    }
    state.SetBytesProcessed(state.iterations() * 1920LL * 960 * 4);
}
BENCHMARK(BM_UiFullRepaint);

static void BM_UiFullRepaintBaselineMemset(benchmark::State& state) {
    std::vector<unsigned char> surface(1920u * 960u * 4u);
    for (auto _ : state) {
        std::memset(surface.data(), static_cast<int>(state.iterations() & 0xFF), surface.size());
        benchmark::DoNotOptimize(surface.data());
    }
    state.SetBytesProcessed(state.iterations() * 1920LL * 960 * 4);
}
BENCHMARK(BM_UiFullRepaintBaselineMemset);

static void BM_UiTimerTickDrawingACell(benchmark::State& state) {
    TBenchWindow w;
    auto& backend = static_cast<THeadlessBackend&>(w.App.Backend());
    auto* timer = TComponent::Create<TTimer>(w.Form);
    timer->SetInterval(5);
    int x = 0;
    timer->OnTimer = [&](TObject*) {
        TCanvas& c = w.Box->Canvas();
        c.Brush.Color = (x & 1) != 0 ? clRed : clBlue;
        c.FillRect(Bounds((x * 66) % 1800, 100, 66, 57));
        ++x;
    };
    for (auto _ : state) {
        backend.PushAdvance(std::chrono::milliseconds(5));
        w.App.HandleMessage();
    }
}
BENCHMARK(BM_UiTimerTickDrawingACell);

static double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The name box as the name dialog has it, holding 100,000 characters with the caret at their end
// (as a paste of them leaves it), clicked near its right edge: the click finds the character under
// the pointer, moves the caret there and the box is repainted.
static void BM_UiEditClickIn100000Characters(benchmark::State& state) {
    TBenchWindow w;
    auto* edit = TComponent::Create<TEdit>(w.Form);
    edit->SetParent(w.Form);
    edit->SetBounds(8, 32, 249, 40);
    TFont font;
    font.SetName("Crystal");
    font.SetHeight(-32);
    edit->SetFont(font);
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += i % 3 == 0 ? "Ж" : i % 3 == 1 ? "W" : "1";
    }
    edit->SetText(text);
    edit->SetFocus();
    edit->SetSelStart(100000);
    w.App.ProcessMessages();

    TBackendEvent press;
    press.Kind = bekMouseDown;
    press.Window = w.Form;
    press.X = 8 + 240;
    press.Y = 52;
    TBackendEvent release = press;
    release.Kind = bekMouseUp;
    auto& backend = static_cast<THeadlessBackend&>(w.App.Backend());
    double seconds = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        w.App.DispatchEvent(press);
        w.App.DispatchEvent(release);
        w.App.ProcessMessages();
        seconds += CpuSeconds() - start;
        backend.PushAdvance(std::chrono::seconds(1)); // the next press is no double-click
        w.App.HandleMessage();
    }
    const double perClick =
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(edit->Font());
    int width = scratch.Canvas().TextWidth(text);
    constexpr int rounds = 50;
    const double start = CpuSeconds();
    for (int i = 0; i < rounds; ++i) {
        width = scratch.Canvas().TextWidth(text);
        benchmark::DoNotOptimize(width);
    }
    const double perMeasure = (CpuSeconds() - start) / rounds;
    state.counters["cpu_us"] = perClick * 1e6;
    state.counters["measure_us"] = perMeasure * 1e6;
    state.counters["vs_baseline"] = perClick / perMeasure;
    state.counters["caret"] = edit->SelStart();
}
BENCHMARK(BM_UiEditClickIn100000Characters)->Unit(benchmark::kMillisecond);
