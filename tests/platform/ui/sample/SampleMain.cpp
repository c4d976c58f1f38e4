// The sample program: the sample window, read from its description, in a real window, for the
// real-window tests and the measurements. Usage:
// brum_ui_sample [--window-class NAME] [--first-frame | --timer MS TICKS].
// On exit it writes "sample-log.txt" in the current folder: the clock's seconds, the edit box's
// text and the log.
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/forms/FormReader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/sample/SampleForm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
long MillisecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

void WriteLog(TSampleForm& form) {
    std::ofstream out("sample-log.txt");
    out << "seconds " << form.Seconds << "\n";
    out << "edit " << form.Edit1->Text() << "\n";
    for (const auto& entry : form.Log) {
        out << entry << "\n";
    }
}

// A second timer at `interval` ms for `ticks` ticks; prints the achieved intervals and ends the program.
void MeasureTimer(TSampleForm& form, unsigned interval, int ticks) {
    auto* timer = TComponent::Create<TTimer>(&form);
    timer->SetInterval(interval);
    auto times = std::make_shared<std::vector<double>>();
    auto start = std::chrono::steady_clock::now();
    timer->OnTimer = [times, ticks, start, timer](TObject*) {
        times->push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (static_cast<int>(times->size()) <= ticks) return;
        timer->SetEnabled(false);
        std::vector<double> gaps;
        for (size_t i = 1; i < times->size(); ++i) {
            gaps.push_back((*times)[i] - (*times)[i - 1]);
        }
        std::sort(gaps.begin(), gaps.end());
        std::printf("ticks %zu median %.3f ms p90 %.3f ms max %.3f ms mean %.3f ms\n", gaps.size(),
                    gaps[gaps.size() / 2], gaps[gaps.size() * 9 / 10], gaps.back(),
                    (times->back() - times->front()) / double(gaps.size()));
        std::fflush(stdout);
        Application->Terminate();
    };
}

// A 16 x 16 icon: a lime disc on a transparent ground.
TBitmap MakeIcon() {
    TBitmap icon(16, 16, pf32bit);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            int dx = 2 * x - 15;
            int dy = 2 * y - 15;
            icon.SetPixels(x, y, dx * dx + dy * dy <= 196 ? clLime : clFuchsia);
        }
    }
    icon.Transparent = true;
    icon.SetTransparentColor(clFuchsia);
    return icon;
}
} // namespace

int main(int argc, char** argv) {
    MillisecondsSinceStart();
    std::string windowClass;
    if (argc > 2 && std::strcmp(argv[1], "--window-class") == 0) {
        windowClass = argv[2];
        argc -= 2;
        argv += 2;
    }
    bool firstFrame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
    bool measureTimer = argc > 3 && std::strcmp(argv[1], "--timer") == 0;
    try {
        TApplication app(MakeSdlBackend(windowClass));
        app.Initialize();
        app.SetTitle("Образец");
        TBitmap icon = MakeIcon();
        app.SetIcon(&icon);
        TSampleForm* form = nullptr;
        try {
            app.CreateForm(form);
        } catch (const EFormError& e) {
            // A description that cannot be read stops the program before any window shows, with
            // the message where the user sees it.
            ShowFormError(e);
            return 1;
        }
        form->NowMs = MillisecondsSinceStart;
        // Narrower than this, the panel's controls would be cut.
        form->SetMinClientSize(410, 200);
        form->OnDestroyed = WriteLog;
        if (firstFrame) {
            form->Show();
            app.ProcessMessages();
            // Also the wall-clock time, so a caller can measure from before the program started.
            auto epochMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
            std::printf("first frame after %ld ms, at %lld ms since the epoch\n", MillisecondsSinceStart(),
                        static_cast<long long>(epochMs));
            return 0;
        }
        if (measureTimer) MeasureTimer(*form, static_cast<unsigned>(std::atoi(argv[2])), std::atoi(argv[3]));
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brum_ui_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
