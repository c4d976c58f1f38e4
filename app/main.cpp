// Entry point of the game: the application object, its title and icon, the three forms in their
// order, and the message loop.
#include "app/CommandLine.h"
#include "assets/Assets.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/forms/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFile.h"
#include "platform/ui/Application.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "view/Unit1.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {
// The windows' icon from the embedded picture; an empty bitmap (no icon) if it cannot be read.
TBitmap LoadIcon() {
    TBitmap icon;
    if (auto bytes = FindAsset("icon.bmp")) {
        try {
            icon.LoadFromBMP(*bytes);
            icon.Transparent = true;
        } catch (const EInvalidGraphic&) {
            // A window without its icon is still a working game.
        }
    }
    return icon;
}
} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = HandleCommandLine(argc, argv)) return *answered;
    try {
        // The icon outlives the application, whose windows show it until they are gone.
        const TBitmap icon = LoadIcon();
        // The windows are matched with the desktop entry (io.github.brumziki.Brumziki.desktop,
        // StartupWMClass=brumziki), whatever the program file is called.
        TApplication app(MakeSdlBackend("brumziki", "io.github.brumziki.Brumziki"));
        app.Initialize();
        app.SetTitle("Брумзики");
        app.SetIcon(icon.Empty() ? nullptr : &icon);
        try {
            app.CreateForm(Form1);
            app.CreateForm(Form2);
            app.CreateForm(Form4);
        } catch (const EFormError& e) {
            // A description that cannot be read stops the program before any window shows, with the
            // message where the player sees it.
            ShowFormError(e);
            return 1;
        }
        app.Run();
    } catch (const ENoDisplay& e) {
        std::fprintf(stderr, "brumziki: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // A start from the desktop's menu shows no terminal: the reason is also shown in a box.
        std::fprintf(stderr, "brumziki: %s\n", e.what());
        ShowStartFailure(std::string("Брумзики cannot start: ") + e.what());
        return 1;
    }
    return 0;
}
