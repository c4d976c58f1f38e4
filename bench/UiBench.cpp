// Figures of the control layer's hot paths on the headless backend, each beside a memset of the
// same number of bytes: repainting a whole 1920 x 960 window, and one timer tick that draws a cell
// from its handler and is presented.
#include "platform/backends/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

#include <benchmark/benchmark.h>

#include <cstring>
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
