// Entry point of the browser build: the application on the one-canvas backend, its three forms in
// their order, and the message loop, which sleeps between batches so the page stays responsive.
#include "assets/Assets.h"
#include "platform/backends/web/WebBackend.h"
#include "platform/forms/FormReader.h"
#include "platform/ui/Application.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "view/Unit1.h"

#include <cstdio>
#include <exception>
#include <string>

int main() {
    try {
        // A phone's viewport is smaller than the main window's designed minimum: the game is laid
        // out at that minimum and the page shows it scaled down.
        TApplication app(MakeWebBackend(TForm1::SmallestClientWidth, TForm1::SmallestClientHeight));
        app.Initialize();
        app.SetTitle("Брумзики");
        app.CreateForm(Form1);
        app.CreateForm(Form2);
        app.CreateForm(Form4);
        app.Run();
    } catch (const EFormError& e) {
        std::fprintf(stderr, "brumziki: %s\n", e.what());
        ShowProgramEnd(std::string("Игра не может начаться: ") + e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brumziki: %s\n", e.what());
        ShowProgramEnd(std::string("Игра не может продолжаться: ") + e.what());
        return 1;
    }
    // The player closed the game: the results are saved; the page says how to play again.
    ShowProgramEnd({});
    return 0;
}
