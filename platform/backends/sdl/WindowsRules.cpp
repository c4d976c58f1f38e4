// The rules of SDL's Windows driver: the program declares itself aware of each monitor's density
// (Windows then draws no enlarged blur of its windows, and tells SDL the monitor's real density),
// shows its windows from pixels in memory rather than through a GPU texture, and takes the
// density its forms are read at from the monitor the desktop starts on.
//
// What SDL 2.26 does not offer on Windows stays undone: a window owned by another (a dialog
// without a taskbar button of its own, kept above its owner) needs the window's owner to be set,
// which SDL's Windows driver does not do, and the program calls no window function of the system
// itself. The modal loop keeps input away from the other windows, and the window below is raised
// again when a dialog closes, as on every driver.
#include "platform/backends/sdl/DriverRules.h"

#include <SDL.h>

#include <cmath>

namespace {

class TWindowsRules : public TDriverRules {
public:
    // Read when SDL opens the display (only its Windows driver reads it: the rules are made on every
    // system, before the driver is known).
    TWindowsRules() { SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2"); }
    // Read when SDL makes the first window's pixels; set only once Windows' driver runs.
    void DisplayOpened() override { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

    // The density of the first monitor, as its scale in the display settings gives it (96 at 100%,
    // 192 at 200%); the forms are read at that density.
    std::optional<int> PixelsPerInch() override {
        float horizontal = 0;
        if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) != 0 || horizontal < 1) return std::nullopt;
        return static_cast<int>(std::lround(horizontal));
    }
};

} // namespace

std::unique_ptr<TDriverRules> MakeWindowsRules() {
    return std::make_unique<TWindowsRules>();
}
