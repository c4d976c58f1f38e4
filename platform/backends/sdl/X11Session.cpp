// The X11 session of the SDL backend: Xlib loaded at run time, the error handler, the window
// manager's hints, whether a window still exists, the desktop's density, and the wait on the
// display's connection.
//
// SDL's own wait is not used on X11. SDL 2.26 waits in SDL_WaitEvent by sending itself a "wake-up"
// message (XSendEvent) on a second connection to the display, addressed to its newest window,
// whenever it queues an event while waiting, so that another thread's event would end the wait.
// Requests on two connections are not ordered against each other: a wake-up still unread by the
// server when the program destroys that window on its main connection (at exit, right after the
// key that ended it) names a window that no longer exists. The server answers BadWindow on the
// second connection, which SDL reads only when it closes it, and Xlib's default handler ends the
// program there. This program has one thread, so nothing needs waking by SDL: the backend waits on
// the main connection itself and no request ever leaves on the second one (guarded by the test
// ui_gui_xerrors; it can go once SDL waits without a second connection).
//
// Errors the server reports are reported once on the error output and the program goes on; a lost
// display still ends it (Xlib's handler of I/O errors, left in place), after the results of every
// finished game have been saved. Xlib is reached through dlopen, so the program starts where SDL
// runs without X (Wayland) and links no X library of its own.
#include "platform/backends/sdl/DriverRules.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Form.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

namespace {
// The few Xlib functions the backend calls itself, from the library SDL's X11 driver uses.
struct TXlib {
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    int (*GetErrorText)(Display*, int, char*, int) = nullptr;
    int (*GetErrorDatabaseText)(Display*, const char*, const char*, const char*, char*, int) = nullptr;
    int (*EventsQueued)(Display*, int) = nullptr;
    Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
    int (*ChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
    int (*DeleteProperty)(Display*, Window, Atom) = nullptr;
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    char* (*ResourceManagerString)(Display*) = nullptr;

    // Loads them once; false where there is no Xlib (nothing of X can be in use then).
    bool Load() {
        static void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        Bind(library, SetErrorHandler, "XSetErrorHandler");
        Bind(library, GetErrorText, "XGetErrorText");
        Bind(library, GetErrorDatabaseText, "XGetErrorDatabaseText");
        Bind(library, EventsQueued, "XEventsQueued");
        Bind(library, GetWindowAttributes, "XGetWindowAttributes");
        Bind(library, InternAtom, "XInternAtom");
        Bind(library, ChangeProperty, "XChangeProperty");
        Bind(library, DeleteProperty, "XDeleteProperty");
        Bind(library, OpenDisplay, "XOpenDisplay");
        Bind(library, CloseDisplay, "XCloseDisplay");
        Bind(library, ResourceManagerString, "XResourceManagerString");
        return SetErrorHandler != nullptr && GetErrorText != nullptr && GetErrorDatabaseText != nullptr &&
               EventsQueued != nullptr && GetWindowAttributes != nullptr && InternAtom != nullptr &&
               ChangeProperty != nullptr && DeleteProperty != nullptr && OpenDisplay != nullptr &&
               CloseDisplay != nullptr && ResourceManagerString != nullptr;
    }

private:
    template <typename F> static void Bind(void* library, F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
    }
};

TXlib GXlib;
// The kinds of error (error code, request, minor request) already reported.
std::set<std::tuple<int, int, int>> GReportedXErrors;

// The display refused a request: a window or a picture the request named is gone, or the like. Said
// once for each kind; the program goes on (Xlib's own handler would end it).
int OnXError(Display* display, XErrorEvent* error) {
    if (!GReportedXErrors.emplace(error->error_code, error->request_code, error->minor_code).second) return 0;
    char what[160] = "";
    GXlib.GetErrorText(display, error->error_code, what, sizeof what);
    char request[80] = "";
    const std::string major = std::to_string(error->request_code);
    GXlib.GetErrorDatabaseText(display, "XRequest", major.c_str(), "", request, sizeof request);
    std::fprintf(stderr, "%s: X error, going on: %s in request %d.%d%s%s, resource 0x%lx\n",
                 program_invocation_short_name, what, error->request_code, error->minor_code,
                 request[0] != '\0' ? " " : "", request, error->resourceid);
    return 0;
}

// The X window SDL made for `window`; None where it is not an X11 window.
Window XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return None;
    return info.info.x11.window;
}

class TX11Rules : public TDriverRules {
public:
    // The X error handler is set before SDL opens the display: SDL puts one of its own in front,
    // which hands every error on to the handler it found, and puts that one back just before it
    // closes its connections, when the last errors of a run are read.
    TX11Rules() { FPrevious = GXlib.SetErrorHandler(OnXError); }
    ~TX11Rules() override { GXlib.SetErrorHandler(FPrevious); }
    TX11Rules(const TX11Rules&) = delete;
    TX11Rules& operator=(const TX11Rules&) = delete;

    void DisplayOpened() override {
        // The windows are shown from pixels the X server reads through shared memory, not through
        // a GPU texture: faster for our whole-frame copies, far less memory, and the window keeps
        // its modal and size hints. SDL reads this when it makes the first window's pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The X events themselves, for the one SDL 2.26 drops: a window destroyed by another client.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    bool DestroyedBy(const SDL_Event& event, SDL_Window* window) override {
        if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
            event.syswm.msg->subsystem != SDL_SYSWM_X11) {
            return false;
        }
        const XEvent& x = event.syswm.msg->msg.x11.event;
        return x.type == DestroyNotify && x.xdestroywindow.window == XWindowOf(window);
    }
    std::optional<int> PixelsPerInch() override;
    void WindowCreated(SDL_Window* window) override;
    bool WindowExists(SDL_Window* window) override;
    void MarkWindowKind(SDL_Window* window, const TForm& form, bool modal) override;
    std::optional<TWaitResult> Wait(int timeoutMs, int wakeHandle) override;

private:
    XErrorHandler FPrevious = nullptr;
    // The connection the windows live on, once SDL has a window to tell it by.
    Display* FDisplay = nullptr;
    // The atoms MarkWindowKind writes, asked of the server once (None until then).
    struct TWindowKindAtoms {
        Atom Type = None;
        Atom Dialog = None;
        Atom Normal = None;
        Atom MotifHints = None;
    } FAtoms;
};

std::optional<int> TX11Rules::PixelsPerInch() {
    // A connection of our own for one look at the root window's resources (SDL's is made with the
    // first window); the server sent them when the connection opened.
    std::optional<int> dpi;
    if (Display* display = GXlib.OpenDisplay(nullptr)) {
        if (const char* resources = GXlib.ResourceManagerString(display)) {
            dpi = XftDpiFromResources(resources);
        }
        GXlib.CloseDisplay(display);
    }
    return dpi;
}

void TX11Rules::WindowCreated(SDL_Window* window) {
    if (FDisplay != nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        FDisplay = info.info.x11.display;
    }
}

// A hidden window that is gone cannot be shown again: SDL would wait for ever for the server to map
// it. One round trip, made only before a hidden window is shown.
bool TX11Rules::WindowExists(SDL_Window* window) {
    const Window xWindow = XWindowOf(window);
    if (FDisplay == nullptr || xWindow == None) return true;
    XWindowAttributes attributes;
    return GXlib.GetWindowAttributes(FDisplay, xWindow, &attributes) != 0;
}

// Tells the window manager, before the window is mapped, whether it is a dialog (a form with a
// dialog's border, or one shown modally) or a main window. SDL types every window as a main window,
// which window managers give minimise and maximise buttons and a place in the task list. A dialog
// is typed _NET_WM_WINDOW_TYPE_DIALOG and allows (by the Motif hints window managers read) moving
// and closing, and resizing only where its border style is a sizeable one; decorations the same.
// SDL itself has made a modal one transient for its owner (SDL_SetWindowModalFor). A window taken
// from the spares gets its kind again. Nothing of this is a round trip but the first interning of the atoms.
void TX11Rules::MarkWindowKind(SDL_Window* window, const TForm& form, bool modal) {
    const Window xWindow = XWindowOf(window);
    if (FDisplay == nullptr || xWindow == None) return;
    if (FAtoms.Type == None) {
        FAtoms.Type = GXlib.InternAtom(FDisplay, "_NET_WM_WINDOW_TYPE", False);
        FAtoms.Dialog = GXlib.InternAtom(FDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        FAtoms.Normal = GXlib.InternAtom(FDisplay, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        FAtoms.MotifHints = GXlib.InternAtom(FDisplay, "_MOTIF_WM_HINTS", False);
    }
    const TFormBorderStyle border = form.BorderStyle();
    const bool dialog = modal || border == bsDialog;
    const bool sizeable = border == bsSizeable || border == bsSizeToolWin;
    const long type = static_cast<long>(dialog ? FAtoms.Dialog : FAtoms.Normal);
    GXlib.ChangeProperty(FDisplay, xWindow, FAtoms.Type, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&type), 1);
    // A window of its own stands for itself: SDL makes a window transient for the root window when
    // the display has no Motif hints yet (window managers then take it for a dialog of the whole
    // program), and a spare keeps the owner of the dialog it was made for.
    if (!modal) GXlib.DeleteProperty(FDisplay, xWindow, XA_WM_TRANSIENT_FOR);
    // The Motif hints: flags, functions, decorations, input mode, status.
    constexpr long mwmFunctions = 1L << 0, mwmDecorations = 1L << 1;
    constexpr long mwmFuncResize = 1L << 1, mwmFuncMove = 1L << 2, mwmFuncClose = 1L << 5;
    constexpr long mwmDecorAll = 1L << 0, mwmDecorBorder = 1L << 1, mwmDecorResizeHandle = 1L << 2,
                   mwmDecorTitle = 1L << 3, mwmDecorMenu = 1L << 4;
    long hints[5] = {mwmDecorations, 0, border == bsNone ? 0 : mwmDecorAll, 0, 0}; // SDL's own
    if (dialog && border != bsNone) {
        hints[0] = mwmFunctions | mwmDecorations;
        hints[1] = mwmFuncMove | mwmFuncClose | (sizeable ? mwmFuncResize : 0);
        hints[2] = mwmDecorBorder | mwmDecorTitle | mwmDecorMenu | (sizeable ? mwmDecorResizeHandle : 0);
    }
    GXlib.ChangeProperty(FDisplay, xWindow, FAtoms.MotifHints, FAtoms.MotifHints, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(hints), 5);
}

// Requests still buffered are sent first, and events Xlib has already read (into its own queue or
// XCB's) count as something to read: the connection's socket alone would not show them.
std::optional<TWaitResult> TX11Rules::Wait(int timeoutMs, int wakeHandle) {
    if (FDisplay == nullptr) return std::nullopt;
    if (GXlib.EventsQueued(FDisplay, QueuedAfterFlush) > 0) return wrInput;
    pollfd watched[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {wakeHandle, POLLIN, 0}};
    const int ready = poll(watched, wakeHandle >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? wrWoken : wrInput;
    if (ready == 0) return wrTimeout;
    return watched[0].revents != 0 ? wrInput : wrWoken;
}
} // namespace

std::unique_ptr<TDriverRules> MakeX11Rules() {
    if (!GXlib.Load()) return nullptr;
    return std::make_unique<TX11Rules>();
}

std::optional<int> XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi";
    std::optional<int> dpi;
    while (!resources.empty()) {
        const std::size_t end = std::min(resources.find('\n'), resources.size());
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(std::min(end + 1, resources.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = line.substr(0, colon);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
            key.remove_suffix(1);
        }
        if (key != name) continue;
        const std::string value(line.substr(colon + 1));
        char* parsed = nullptr;
        const double number = std::strtod(value.c_str(), &parsed);
        if (parsed == value.c_str() || !(number > 0) || number > 10000) continue;
        // The last setting wins, as in the resource database.
        dpi = static_cast<int>(std::lround(number));
    }
    return dpi;
}
