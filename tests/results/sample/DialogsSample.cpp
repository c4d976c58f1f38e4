// The hall of fame and the name dialog as the game shows them, over a sample table of eight results
// with the third one just entered, for looking at them.
// Usage: brum_dialogs_sample [--headless DIR] (headless: writes the dialogs as BMP files to DIR;
// otherwise a small window opens them: H the hall of fame, N the name dialog, Escape ends).
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"
#include "results/Unit2.h"
#include "results/Unit4.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Eight results, best first; the one scoring 130 is entered last, so it is the highlighted row.
void FillSampleTable(TResultsTable& table) {
    const struct {
        int Score;
        int Seconds;
        const char* Name;
    } results[] = {
        {150, 97, "АЛЕКСАНДРА"}, {142, 180, "ВАСЯ"},
        {128, 180, "ПЕТЯ"},      {116, 180, "МАРИЯ КОНСТАНТИНОВНА ВЕЛИКОЛЕПНАЯ"},
        {87, 180, "ЁЖИК"},       {64, 75, "ANNA"},
        {31, 180, "ЮЛЯ"},
    };
    for (const auto& r : results) {
        table.EnterResult(ComposeResultLine(r.Score, r.Seconds, r.Name));
    }
    table.EnterResult(ComposeResultLine(130, 180, "НОВИЧОК"));
}

// The main window's stand-in: it owns nothing but opens the two dialogs.
class TDialogsSampleForm : public TForm {
public:
    explicit TDialogsSampleForm(TComponent* owner) : TForm(owner) {
        SetCaption("Диалоги");
        SetClientWidth(240);
        SetClientHeight(60);
        SetColor(clBtnFace);
        KeyPreview = true;
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            if (key == 'H') {
                Form2->ShowModal();
            } else if (key == 'N') {
                Form4->ShowModal();
            } else if (key == VK_ESCAPE) {
                Close();
            }
        };
    }
};

void CreateDialogs(TApplication& app, TResultsTable& table) {
    app.CreateForm(Form2);
    app.CreateForm(Form4);
    Form2->SetResults(table);
    Form2->OnTableCleared = [] { std::printf("table cleared\n"); };
    Form4->OnNameConfirmed = [](const std::string& name) { std::printf("name %s\n", name.c_str()); };
}

int RunHeadless(const std::string& dir) {
    // The table outlives the application, which frees the dialogs.
    TResultsTable table;
    FillSampleTable(table);
    TApplication app(std::make_unique<THeadlessBackend>());
    TDialogsSampleForm* main = nullptr;
    app.CreateForm(main);
    CreateDialogs(app, table);
    Form2->Show();
    // The first opening: an empty box and "ОК" disabled.
    Form4->Show();
    app.ProcessMessages();
    Form2->Surface().SaveToFile(dir + "/hall-of-fame.bmp");
    Form4->Surface().SaveToFile(dir + "/player-name-first.bmp");
    // A later one: the last name typed, selected so that typing replaces it.
    Form4->Hide();
    Form4->Edit1->SetText("вася");
    Form4->Show();
    app.ProcessMessages();
    Form4->Surface().SaveToFile(dir + "/player-name.bmp");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argv[2]);
        TResultsTable table;
        FillSampleTable(table);
        TApplication app(MakeSdlBackend());
        app.Initialize();
        app.SetTitle("Диалоги");
        TDialogsSampleForm* main = nullptr;
        app.CreateForm(main);
        CreateDialogs(app, table);
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brum_dialogs_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
