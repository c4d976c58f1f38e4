// A small program on the real display that holds a results table with one unsaved result and ends
// on a termination signal, for the real-window test. Usage: brum_results_termination idle|modal.
// It leaves marker files in the current folder ("ready", "dialog-ended", "exiting", "app-gone")
// and, at the two points of its exit where a second signal must change nothing, waits for the
// test's "go-on" and "go-on-2" before it goes further.
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace {
void Mark(const char* name) {
    std::ofstream(name) << name << "\n";
}

// The test sends its signal, then lets the program go on; after 5 s it goes on anyway.
void AwaitTest(const char* name) {
    for (int i = 0; i < 250 && !std::filesystem::exists(name); ++i) {
        ::usleep(20000);
    }
}
} // namespace

int main(int argc, char** argv) {
    const bool modal = argc > 1 && std::strcmp(argv[1], "modal") == 0;
    try {
        {
            // Made before the application: its forms' destroy handlers run when it goes.
            TResultsTable table;
            auto backend = MakeSdlBackend();
            // The application alone handles the termination signals: the display library installed
            // no handler of its own.
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                struct sigaction action {};
                sigaction(signal, nullptr, &action);
                if (action.sa_handler != SIG_DFL) {
                    std::fprintf(stderr,
                                 "brum_results_termination: signal %d has a handler before the application\n",
                                 signal);
                    return 3;
                }
            }
            TApplication app(std::move(backend));
            table.LoadResults();
            table.EnterResult(ComposeResultLine(87, 100, "SIGNAL", TDate{2024, 2, 5}));

            TForm* main = nullptr;
            TForm* dialog = nullptr;
            app.CreateForm(main);
            app.CreateForm(dialog);
            main->SetClientWidth(300);
            main->SetClientHeight(200);
            dialog->SetClientWidth(150);
            dialog->SetClientHeight(80);
            main->OnDestroy = [&table](TObject*) {
                Mark("exiting");
                AwaitTest("go-on");
                if (!table.SaveResults()) Mark("not saved");
            };
            // Once the loop runs (and, in modal mode, once the dialog's own loop runs) the program
            // is ready, and then waits with no timer running: only the signal can wake it.
            auto* start = TComponent::Create<TTimer>(main);
            start->SetInterval(200);
            start->OnTimer = [start, dialog, modal](TObject*) {
                start->SetEnabled(false);
                if (!modal) {
                    Mark("ready");
                    return;
                }
                auto* ready = TComponent::Create<TTimer>(dialog);
                ready->SetInterval(100);
                ready->OnTimer = [ready](TObject*) {
                    ready->SetEnabled(false);
                    Mark("ready");
                };
                dialog->ShowModal();
                Mark("dialog-ended");
            };
            app.Run();
        }
        Mark("app-gone");
        AwaitTest("go-on-2");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brum_results_termination: %s\n", e.what());
        return 1;
    }
    return 0;
}
