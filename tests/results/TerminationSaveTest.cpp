// The program ends in order on a termination request, from the main loop or from a modal dialog's
// nested loop, so the destroy handler saves the table; another signal during the exit is ignored.
#include "results/ResultsTable.h"

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "results/ResultLine.h"
#include "tests/kit/TestSupport.h"
#include "tests/kit/UiKit.h"

namespace {

using Lines = std::vector<std::string>;

// The default actions, as a desktop starts a program: whatever the test runner's own parent left
// (an ignored SIGINT in a background job), the application then handles all three.
void DefaultTerminationSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
}

void RaiseAll() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::raise(signal);
    }
}

TEST(TerminationTest, ARequestEndsAnOpenDialogThenTheProgramInOrderAndTheTableIsSaved) {
    const TScopedLocale locale("C");
    const struct {
        const char* what;
        std::function<void(TUiKit&)> send;
    } requests[] = {
        {"the system's request", [](TUiKit& kit) { kit.Quit(); }},
        {"SIGTERM", [](TUiKit& kit) { kit.Then([] { std::raise(SIGTERM); }); }},
        {"SIGINT", [](TUiKit& kit) { kit.Then([] { std::raise(SIGINT); }); }},
        {"SIGHUP", [](TUiKit& kit) { kit.Then([] { std::raise(SIGHUP); }); }},
    };
    for (const auto& request : requests) {
        for (const bool inDialog : {false, true}) {
            SCOPED_TRACE(std::string(request.what) + (inDialog ? ", a dialog open" : ""));
            DefaultTerminationSignals();
            TTempFolder folder;
            const std::string fileName = folder.File("Scores.tbl");
            TResultsTable table;
            table.LoadResults(fileName);
            Lines log;
            {
                TUiKit kit;
                TForm* main = nullptr;
                TForm* dialog = nullptr;
                kit.App().CreateForm(main);
                kit.App().CreateForm(dialog);
                main->SetClientWidth(200);
                main->SetClientHeight(100);
                dialog->SetClientWidth(100);
                dialog->SetClientHeight(50);
                main->OnClick = [&](TObject*) {
                    log.push_back("dialog");
                    const TModalResult result = dialog->ShowModal();
                    log.push_back(result == mrCancel ? "dialog cancelled" : "dialog answered");
                };
                main->OnDestroy = [&](TObject*) {
                    RaiseAll(); // more requests while the exit runs
                    log.push_back(table.SaveResults() ? "saved" : "not saved");
                };
                main->Show();
                kit.Run();

                table.EnterResult(ComposeResultLine(87, 100, "A", TDate{2024, 2, 5})); // not saved yet
                if (inDialog) kit.Click(main, 10, 10);
                request.send(kit);
                kit.Advance(1000).Run();
                EXPECT_TRUE(kit.App().Terminated());
                EXPECT_EQ(kit.App().ModalForm(), nullptr);
                kit.Finish();
            }
            RaiseAll(); // and after it: the process goes on
            const Lines expected = inDialog ? Lines{"dialog", "dialog cancelled", "saved"} : Lines{"saved"};
            EXPECT_EQ(log, expected);
            EXPECT_EQ(ReadBytes(fileName), "08710002/05/24A\r\n");
        }
    }
}

} // namespace
