// The Wayland rules of the SDL backend: the output's scale, the main window started maximised, a
// dialog made its owner's child once shown, windows presented again after their decorations change,
// the wait on the compositor's connection, and a lost compositor.
//
// On a Wayland output scaled by a whole factor (2 on most dense screens) the windows are drawn at
// the output's own pixels: the density is 96 times the factor, so the forms lay themselves out at
// pixel size, as on X11 at that density; SDL measures windows, their minimum sizes and the pointer
// in points of the unscaled desktop, which the core converts at its edge. SDL's window surface is
// always the size in points, so such a window is presented through a renderer instead (see
// Presenters.h). At the factor 1 nothing of this runs.
#include "platform/backends/sdl/DriverRules.h"
#include "platform/graphics/Font.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The few functions of the compositor's client library the wait needs, from the library SDL's
// Wayland driver has loaded.
struct TWaylandClient {
    int (*PrepareRead)(wl_display*) = nullptr;
    int (*GetFd)(wl_display*) = nullptr;
    int (*ReadEvents)(wl_display*) = nullptr;
    void (*CancelRead)(wl_display*) = nullptr;
    int (*Flush)(wl_display*) = nullptr;
    int (*GetError)(wl_display*) = nullptr;

    bool Load() {
        static void* const library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        Bind(library, PrepareRead, "wl_display_prepare_read");
        Bind(library, GetFd, "wl_display_get_fd");
        Bind(library, ReadEvents, "wl_display_read_events");
        Bind(library, CancelRead, "wl_display_cancel_read");
        Bind(library, Flush, "wl_display_flush");
        Bind(library, GetError, "wl_display_get_error");
        return PrepareRead != nullptr && GetFd != nullptr && ReadEvents != nullptr && CancelRead != nullptr &&
               Flush != nullptr && GetError != nullptr;
    }

private:
    template <typename F> static void Bind(void* library, F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
    }
};

TWaylandClient GWayland;

// The first output's scale, where it is a whole factor; 1 otherwise. The desktop mode is the
// output's size in points; where the output is scaled, SDL 2.26 lists its size in pixels as the
// largest mode (the first).
int ReadWaylandScale() {
    SDL_DisplayMode desktop;
    SDL_DisplayMode largest;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || SDL_GetDisplayMode(0, 0, &largest) != 0) return 1;
    if (desktop.w <= 0 || desktop.h <= 0 || largest.w % desktop.w != 0) return 1;
    const int scale = largest.w / desktop.w;
    // A fractional scale is left to the compositor.
    return scale > 1 && largest.h == desktop.h * scale ? scale : 1;
}

class TWaylandRules : public TDriverRules {
public:
    void DisplayOpened() override {
        FScale = ReadWaylandScale();
        FClientLoaded = GWayland.Load();
    }
    int Scale() const override { return FScale; }
    std::optional<int> PixelsPerInch() override {
        if (FScale > 1) return DesignPixelsPerInch * FScale;
        return std::nullopt;
    }
    // A window of a scaled output has a buffer of the output's pixels, drawn through a renderer.
    Uint32 WindowFlags() const override {
        return FScale > 1 ? SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL : 0;
    }
    // A program cannot place its window on Wayland: the compositor fits a maximised one to the
    // usable area, the work area the main window's layout asks for, below any panel.
    bool StartsMaximised() const override { return true; }
    void WindowCreated(SDL_Window* window) override;
    // A Wayland window has no toplevel to give a parent to until it is shown, so the call made before
    // showing it did nothing: the dialog is made its owner's child now, before its first frame
    // (guarded by view_gui_wayland, which reads the program's requests).
    void WindowShown(SDL_Window* window, SDL_Window* owner) override {
        if (owner != nullptr) SDL_SetWindowModalFor(window, owner);
    }
    TPresentAgain PresentAgainAfter(const SDL_WindowEvent& event) override;
    std::optional<TWaitResult> Wait(int timeoutMs, int wakeHandle) override;
    // SDL 2.26 reports a lost compositor as a quit, which would end the program in order with status
    // 0; it ends as on a lost X server instead. The results of every finished game are saved already,
    // and an orderly end would only meet the lost connection again (guarded by view_gui_wayland).
    void EndIfDisplayLost() override {
        if (FDisplay == nullptr || !FClientLoaded) return;
        const int error = GWayland.GetError(FDisplay);
        if (error == 0) return;
        std::fprintf(stderr, "%s: the connection to the Wayland display was lost: %s\n",
                     program_invocation_short_name, std::strerror(error));
        std::exit(1);
    }

private:
    int FScale = 1;
    bool FClientLoaded = false;
    wl_display* FDisplay = nullptr;
};

void TWaylandRules::WindowCreated(SDL_Window* window) {
    if (FDisplay != nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND) {
        FDisplay = info.info.wl.display;
    }
}

// The window's title bar and shadow are surfaces of their own, drawn by the decoration library
// whenever the compositor tells the window of a new state (active or not, maximised or not), which
// SDL 2.26 passes on as these events. What it drew shows only once the window's own surface is
// committed again, and until then the compositor may show nothing of the window at all (the buffers
// it showed before are gone): the window is presented again, whole, as if uncovered (guarded by
// view_gui_wayland).
TPresentAgain TWaylandRules::PresentAgainAfter(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The focus is handled first; the presentation follows as the next event.
        return paAfterEvent;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        return paNow;
    default:
        return paNo;
    }
}

// SDL's own wait on Wayland sleeps through a signal when no handler of SDL's queued an event for it,
// and knows nothing of the wake handle: the backend waits on the compositor's connection itself, by
// the client library's rule for readers (prepare, poll, then read or cancel), so that SDL's next pump
// dispatches whatever was read.
std::optional<TWaitResult> TWaylandRules::Wait(int timeoutMs, int wakeHandle) {
    if (FDisplay == nullptr || !FClientLoaded) return std::nullopt;
    // Events already read and not yet dispatched: SDL's pump takes them.
    if (GWayland.PrepareRead(FDisplay) != 0) return wrInput;
    GWayland.Flush(FDisplay);
    pollfd watched[2] = {{GWayland.GetFd(FDisplay), POLLIN, 0}, {wakeHandle, POLLIN, 0}};
    const int ready = poll(watched, wakeHandle >= 0 ? 2 : 1, timeoutMs);
    if (ready > 0 && watched[0].revents != 0) {
        // A lost connection reads as an error here, and SDL's pump then reports it.
        GWayland.ReadEvents(FDisplay);
        return wrInput;
    }
    GWayland.CancelRead(FDisplay);
    if (ready < 0) return errno == EINTR ? wrWoken : wrInput;
    return ready == 0 ? wrTimeout : wrWoken;
}
} // namespace

std::unique_ptr<TDriverRules> MakeWaylandRules() {
    return std::make_unique<TWaylandRules>();
}
