// The SDL2 backend, the one place that includes SDL (and X, which SDL runs on): windows,
// presentation through the window surface, input translation, waiting for events.
//
// On a Wayland output scaled by a whole factor (2 on most dense screens) the windows are drawn at
// the output's own pixels: the density is 96 times the factor, so the forms lay themselves out at
// pixel size, as on X11 at that density; SDL measures windows, their minimum sizes and the pointer
// in points of the unscaled desktop, which the backend converts at its edge (sizes given to SDL are
// divided by the factor, those coming from it multiplied). SDL's window surface is always the size
// in points, so such a window is presented through a renderer instead: the form draws into a bitmap
// of its own, whose changed rectangles go into a streaming texture of the same size, copied one to
// one onto the window's buffer. At the factor 1 and on X11 nothing of this runs.
//
// On X11 SDL's own wait is not used. SDL 2.26 waits in SDL_WaitEvent by sending itself a "wake-up"
// message (XSendEvent) on a second connection to the display, addressed to its newest window,
// whenever it queues an event while waiting, so that another thread's event would end the wait.
// Requests on two connections are not ordered against each other: a wake-up still unread by the
// server when the program destroys that window on its main connection (at exit, right after the
// key that ended it) names a window that no longer exists. The server answers BadWindow on the
// second connection, which SDL reads only when it closes it, and Xlib's default handler ends the
// program there. This program has one thread, so nothing needs waking: the backend waits on the
// main connection itself and no request ever leaves on the second one.
//
// Errors the server reports are reported once on the error output and the program goes on; a lost
// display still ends it (Xlib's handler of I/O errors, left in place), after the results of every
// finished game have been saved. Xlib is reached through dlopen, so the program starts where SDL
// runs without X (Wayland) and links no X library of its own.
#include "platform/backends/SdlBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Form.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// One SDL window per visible form, presented from the form's surface; SDL input translated into
// the control layer's events. MakeSdlBackend (SdlBackend.h) is the only way in.
class TSdlBackend : public TBackend {
public:
    TSdlBackend(const std::string& windowClass, const std::string& applicationId);
    ~TSdlBackend() override;

    TClock& Clock() override { return FClock; }
    void ShowWindow(TForm& form, TForm* modalOwner) override;
    void HideWindow(TForm& form) override;
    void DestroyWindow(TForm& form) override;
    void SetCaption(TForm& form, const std::string& caption) override;
    void SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) override;
    void SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) override;
    void ActivateWindow(TForm& form) override;
    void SetIcon(const TBitmap* icon) override;
    void Present(TForm& form, std::span<const TRect> rects) override;
    bool LendWindowPixels(TForm& form) override;
    bool WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) override;
    bool PollEvent(TBackendEvent& event) override;
    TRect WorkArea() override;
    TRect ScreenRect() override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool ShowsWindows() const override { return true; }
    int PixelsPerInch() override { return FPixelsPerInch; }

private:
    enum TWaitResult : std::uint8_t { wrInput, wrTimeout, wrInterrupted };

    bool Translate(const SDL_Event& sdlEvent, TBackendEvent& event);
    // Translate's steps for a window's own events and for a button.
    bool TranslateWindowEvent(const SDL_WindowEvent& window, TBackendEvent& event);
    bool TranslateButton(const SDL_MouseButtonEvent& button, TBackendEvent& event);
    TForm* FormOf(unsigned windowId) const;
    // Sizes and places between the forms' pixels and SDL's points (see the file's first comment).
    int ToPoints(int pixels) const { return (pixels + FScale - 1) / FScale; }
    int PointToPixels(int points) const { return points * FScale; }
    // A length SDL reports in points, as the form's `pixels` where those are what it stands for.
    int SizeToPixels(int points, int pixels) const {
        return ToPoints(pixels) == points ? pixels : points * FScale;
    }
    // Presents a window of a scaled output (see the file's first comment).
    void PresentScaled(TForm& form, SDL_Window* window, std::span<const TRect> rects);
    // The next window waiting in FPresentAgain, as an expose of all of it; false when none waits.
    bool TakePresentAgain(TBackendEvent& event);
    SDL_Window* WindowOf(const TForm& form) const;
    void ApplyIcon(SDL_Window* window) const;
    SDL_Window* TakeSpare(Uint32 flags);
    SDL_Window* CreateWindow(const TForm& form, Uint32 flags);
    bool WindowExists(SDL_Window* window) const;
    void MarkWindowKind(SDL_Window* window, const TForm& form, bool modal);
    void ReleaseXErrors();
    bool WaitOnDisplay(TBackendEvent& event, std::optional<TClock::TTime> deadline);
    // The desktop's density, read once at start: on X11 its Xft.dpi, on Wayland 96 times the
    // output's scale (FScale); 96 where nothing says.
    int ReadPixelsPerInch(const char* driver) const;
    // The first output's scale on Wayland, where it is a whole factor; 1 otherwise.
    static int ReadWaylandScale();
    TWaitResult WaitForDisplay(int timeoutMs, const sigset_t& signals);

    TClock FClock;
    std::map<const TForm*, SDL_Window*> FWindows;
    // Windows of freed forms, hidden and kept for the next form with the same frame: a dialog opens
    // without making a window again.
    std::vector<std::pair<Uint32, SDL_Window*>> FSpare;
    const TBitmap* FIcon = nullptr;
    // The X11 connection the windows live on (null on any other video driver, and until the first
    // window is made).
    Display* FX11 = nullptr;
    // Whether the windows are a Wayland compositor's (see TranslateWindowEvent).
    bool FWayland = false;
    // Windows to be presented again whole before the next event is read: a Wayland window whose
    // decorations were drawn anew, once the event that told of it has been handled.
    std::vector<TForm*> FPresentAgain;
    int FPixelsPerInch = DesignPixelsPerInch;
    // Output pixels per SDL point: above 1 only on a scaled Wayland output.
    int FScale = 1;
    // The renderer and texture each window of a scaled output is presented through.
    struct TScaledTarget {
        SDL_Renderer* Renderer = nullptr;
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };
    std::map<SDL_Window*, TScaledTarget> FScaledTargets;
    // The X error handler before ours, put back at the end.
    XErrorHandler FPreviousXErrorHandler = nullptr;
    bool FXErrorsOurs = false;
    // The atoms MarkWindowKind writes, asked of the server once (None until then).
    struct TWindowKindAtoms {
        Atom Type = None;
        Atom Dialog = None;
        Atom Normal = None;
        Atom MotifHints = None;
    } FAtoms;
};

// Keys by their place on the keyboard (shortcuts work whatever the layout), as the codes the
// system gives those places on a US keyboard. Every key has a code: one without a code of its own
// arrives as VK_UNMAPPED, so "any key" means any key.
// Keys whose codes run in step with their scancodes: the first and last scancode and the first's code.
struct TKeyRange {
    SDL_Scancode First;
    SDL_Scancode Last;
    WORD FirstKey;
};
constexpr TKeyRange KeyRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, VK_F1},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, VK_F13},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 1},
};

// Every other key with a code, by scancode; a few scancodes share a code.
struct TNamedKey {
    SDL_Scancode Code;
    WORD Key;
};
constexpr TNamedKey NamedKeys[] = {
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_KP_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_KP_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_KP_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SYSREQ, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PRIOR, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DECIMAL, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_SEPARATOR, VK_SEPARATOR},
    {SDL_SCANCODE_KP_EQUALS, VK_OEM_NEC_EQUAL},
    {SDL_SCANCODE_KP_EQUALSAS400, VK_OEM_NEC_EQUAL},
    {SDL_SCANCODE_KP_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_CRSEL, VK_CRSEL},
    {SDL_SCANCODE_EXSEL, VK_EXSEL},
    {SDL_SCANCODE_CLEARAGAIN, VK_OEM_CLEAR},
    {SDL_SCANCODE_LANG1, VK_KANA},
    {SDL_SCANCODE_LANG2, VK_HANJA},
    {SDL_SCANCODE_INTERNATIONAL2, VK_KANA},
    {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOFASTFORWARD, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOREWIND, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT},
    {SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL},
    {SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2},
    {SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1},
    {SDL_SCANCODE_APP1, VK_LAUNCH_APP1},
    {SDL_SCANCODE_APP2, VK_LAUNCH_APP2},
    {SDL_SCANCODE_WWW, VK_BROWSER_HOME},
    {SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME},
    {SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH},
    {SDL_SCANCODE_FIND, VK_BROWSER_SEARCH},
    {SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK},
    {SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD},
    {SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP},
    {SDL_SCANCODE_STOP, VK_BROWSER_STOP},
    {SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH},
    {SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
};

WORD VirtualKey(SDL_Scancode code) {
    static const std::array<WORD, SDL_NUM_SCANCODES> keys = [] {
        std::array<WORD, SDL_NUM_SCANCODES> table{};
        table.fill(VK_UNMAPPED);
        for (const TKeyRange& range : KeyRanges) {
            for (int c = range.First; c <= range.Last; ++c) {
                table[static_cast<std::size_t>(c)] = static_cast<WORD>(range.FirstKey + (c - range.First));
            }
        }
        for (const TNamedKey& named : NamedKeys) {
            table[static_cast<std::size_t>(named.Code)] = named.Key;
        }
        return table;
    }();
    return code >= 0 && code < SDL_NUM_SCANCODES ? keys[static_cast<std::size_t>(code)] : WORD{VK_UNMAPPED};
}

TShiftState ShiftOf(Uint16 mod) {
    TShiftState s = 0;
    if ((mod & KMOD_SHIFT) != 0) s |= ssShift;
    if ((mod & KMOD_CTRL) != 0) s |= ssCtrl;
    if ((mod & KMOD_ALT) != 0) s |= ssAlt;
    return s;
}

// An SDL rectangle in points, in pixels of an output scaled by `scale`.
TRect ToRect(const SDL_Rect& r, int scale) {
    return Bounds(r.x * scale, r.y * scale, r.w * scale, r.h * scale);
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Why no display could be opened, naming the displays the environment names.
std::string DisplaysTried() {
    const char* x11 = NonEmptyEnv("DISPLAY");
    const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
    if (x11 == nullptr && wayland == nullptr) {
        return "no display to show the windows on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    std::string text = "cannot open the display";
    if (x11 != nullptr) text += std::string(" \"") + x11 + "\" (DISPLAY)";
    if (x11 != nullptr && wayland != nullptr) text += " nor the display";
    if (wayland != nullptr) text += std::string(" \"") + wayland + "\" (WAYLAND_DISPLAY)";
    return text + ": no display server accepts the program there";
}

// SDL_Init connects to the session's message bus (for the screen saver and input methods). Where
// the environment names no bus and the runtime folder holds none, the bus library would start one
// of its own for the X display (dbus-launch, and a dbus-daemon that outlives the program until the
// X server ends): the address is set to one that cannot be reached, so nothing is started and SDL
// goes on without a bus, as it does wherever none answers.
void KeepOffAbsentSessionBus() {
    if (NonEmptyEnv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    if (const char* runtime = NonEmptyEnv("XDG_RUNTIME_DIR")) {
        struct stat bus {};
        if (stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
} // namespace

ENoDisplay::ENoDisplay(const std::string& message) : std::runtime_error(message) {}

void ShowStartFailure(const std::string& message) {
    // SDL shows this box without being initialised and without our fonts, on its own connection.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Брумзики", message.c_str(), nullptr);
}

WORD SdlScancodeToVirtualKey(int scancode) {
    return VirtualKey(static_cast<SDL_Scancode>(scancode));
}

std::unique_ptr<TBackend> MakeSdlBackend(const std::string& windowClass, const std::string& applicationId) {
    return std::make_unique<TSdlBackend>(windowClass, applicationId);
}

TSdlBackend::TSdlBackend(const std::string& windowClass, const std::string& applicationId) {
    // The window class (both parts of X11's WM_CLASS) and Wayland's application id are read when
    // the display opens: they are how a desktop matches the windows with the program's desktop
    // entry (its StartupWMClass on X11, its file's name on Wayland) and shows its icon in the task
    // list. SDL 2.26 reads them from the environment only (Wayland's driver falls back to the X11
    // name); later versions also as hints: both are set.
    const std::string& appId = applicationId.empty() ? windowClass : applicationId;
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string&>{"SDL_VIDEO_X11_WMCLASS", windowClass},
          {"SDL_VIDEO_WAYLAND_WMCLASS", appId}}) {
        if (value.empty()) continue;
        SDL_SetHint(name, value.c_str());
        setenv(name, value.c_str(), 1);
    }
    // Closing a window is the program's decision (the close query), never SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window is also a click, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The X error handler is set before SDL opens the display: SDL puts one of its own in front,
    // which hands every error on to the handler it found, and puts that one back just before it
    // closes its connections, when the last errors of a run are read.
    if (GXlib.Load()) {
        FPreviousXErrorHandler = GXlib.SetErrorHandler(OnXError);
        FXErrorsOurs = true;
    }
    KeepOffAbsentSessionBus();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        ReleaseXErrors();
        throw ENoDisplay(DisplaysTried() + ": " + error);
    }
    // Without a display SDL falls back to drawing into memory, where nobody would see the game and
    // it would run on unseen: unless that was asked for by name, stop and say why.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        ReleaseXErrors();
        throw ENoDisplay(DisplaysTried());
    }
    FWayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    if (FWayland) FScale = ReadWaylandScale();
    FPixelsPerInch = ReadPixelsPerInch(driver);
    // X errors are ours only where SDL runs on X.
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) ReleaseXErrors();
    // On X11 the windows are shown from pixels the X server reads through shared memory, not
    // through a GPU texture: faster for our whole-frame copies, far less memory, and the window
    // keeps its modal and size hints. SDL reads this when it makes the first window's pixels. Other
    // drivers keep SDL's choice: Wayland's has no pixels of its own to show a window from, and
    // shows them through a texture.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend() {
    for (auto& [window, target] : FScaledTargets) {
        if (target.Texture != nullptr) SDL_DestroyTexture(target.Texture);
        SDL_DestroyRenderer(target.Renderer);
    }
    FScaledTargets.clear();
    for (auto& [form, window] : FWindows) {
        SDL_DestroyWindow(window);
    }
    for (auto& [flags, window] : FSpare) {
        SDL_DestroyWindow(window);
    }
    FWindows.clear();
    FSpare.clear();
    SDL_Quit();
    ReleaseXErrors();
}

int TSdlBackend::ReadPixelsPerInch(const char* driver) const {
    std::optional<int> dpi;
    if (driver != nullptr && std::strcmp(driver, "x11") == 0 && GXlib.Load()) {
        // A connection of our own for one look at the root window's resources (SDL's is made with
        // the first window); the server sent them when the connection opened.
        if (Display* display = GXlib.OpenDisplay(nullptr)) {
            if (const char* resources = GXlib.ResourceManagerString(display)) {
                dpi = XftDpiFromResources(resources);
            }
            GXlib.CloseDisplay(display);
        }
    }
    if (FScale > 1) dpi = DesignPixelsPerInch * FScale;
    return std::clamp(dpi.value_or(DesignPixelsPerInch), MinPixelsPerInch, MaxPixelsPerInch);
}

int TSdlBackend::ReadWaylandScale() {
    // The desktop mode is the output's size in points; where the output is scaled, SDL lists its
    // size in pixels as the largest mode (the first).
    SDL_DisplayMode desktop;
    SDL_DisplayMode largest;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || SDL_GetDisplayMode(0, 0, &largest) != 0) return 1;
    if (desktop.w <= 0 || desktop.h <= 0 || largest.w % desktop.w != 0) return 1;
    const int scale = largest.w / desktop.w;
    // A fractional scale is left to the compositor.
    return scale > 1 && largest.h == desktop.h * scale ? scale : 1;
}

void TSdlBackend::ReleaseXErrors() {
    if (!FXErrorsOurs) return;
    GXlib.SetErrorHandler(FPreviousXErrorHandler);
    FXErrorsOurs = false;
}

SDL_Window* TSdlBackend::WindowOf(const TForm& form) const {
    auto it = FWindows.find(&form);
    return it == FWindows.end() ? nullptr : it->second;
}

TForm* TSdlBackend::FormOf(unsigned windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    for (auto& [form, w] : FWindows) {
        if (w == window) return const_cast<TForm*>(form);
    }
    return nullptr;
}

void TSdlBackend::ShowWindow(TForm& form, TForm* modalOwner) {
    SDL_Window* window = WindowOf(form);
    // The form's Left and Top are its window's: a window manager puts its frame's corner there, and
    // without one the client area starts there.
    int x = form.Left();
    int y = form.Top();
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 && !WindowExists(window)) {
        FWindows.erase(&form);
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (window == nullptr) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (form.BorderStyle() == bsNone) flags |= SDL_WINDOW_BORDERLESS;
        window = TakeSpare(flags);
        if (window != nullptr) {
            // The icon may have changed since the window was made for another form.
            ApplyIcon(window);
            SDL_SetWindowTitle(window, form.Caption().c_str());
            SDL_SetWindowSize(window, std::max(1, ToPoints(form.ClientWidth())),
                              std::max(1, ToPoints(form.ClientHeight())));
            SDL_SetWindowPosition(window, x / FScale, y / FScale);
        } else {
            window = CreateWindow(form, flags);
        }
        FWindows[&form] = window;
    } else {
        SDL_SetWindowTitle(window, form.Caption().c_str());
        SDL_SetWindowSize(window, std::max(1, ToPoints(form.ClientWidth())),
                          std::max(1, ToPoints(form.ClientHeight())));
        SDL_SetWindowPosition(window, x / FScale, y / FScale);
    }
    // Also clears the minimum a reused window had for its earlier form.
    SDL_SetWindowMinimumSize(window, std::max(1, ToPoints(form.MinClientWidth())),
                             std::max(1, ToPoints(form.MinClientHeight())));
    if (modalOwner != nullptr) {
        if (SDL_Window* owner = WindowOf(*modalOwner)) SDL_SetWindowModalFor(window, owner);
    }
    MarkWindowKind(window, form, modalOwner != nullptr);
    SDL_ShowWindow(window);
    // A Wayland window has no toplevel to give a parent to until it is shown, so the call above
    // did nothing there: the dialog is made its owner's child now, before its first frame.
    if (FWayland && modalOwner != nullptr) {
        if (SDL_Window* owner = WindowOf(*modalOwner)) SDL_SetWindowModalFor(window, owner);
    }
    SDL_RaiseWindow(window);
}

// A hidden window with these flags that still exists, taken from the spares; null if there is none.
SDL_Window* TSdlBackend::TakeSpare(Uint32 flags) {
    while (true) {
        auto spare =
            std::find_if(FSpare.begin(), FSpare.end(), [flags](const auto& s) { return s.first == flags; });
        if (spare == FSpare.end()) return nullptr;
        SDL_Window* window = spare->second;
        FSpare.erase(spare);
        if (WindowExists(window)) return window;
        SDL_DestroyWindow(window);
    }
}

SDL_Window* TSdlBackend::CreateWindow(const TForm& form, Uint32 flags) {
    // A window of a scaled output has a buffer of the output's pixels, drawn through a renderer.
    const Uint32 scaledFlags = FScale > 1 ? SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL : 0;
    SDL_Window* window = SDL_CreateWindow(form.Caption().c_str(), form.Left() / FScale, form.Top() / FScale,
                                          std::max(1, ToPoints(form.ClientWidth())),
                                          std::max(1, ToPoints(form.ClientHeight())), flags | scaledFlags);
    if (window == nullptr) {
        throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
    }
    if (FScale > 1) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer == nullptr) {
            const std::string error = SDL_GetError();
            SDL_DestroyWindow(window);
            throw std::runtime_error("cannot draw into a window of the scaled screen: " + error);
        }
        FScaledTargets[window].Renderer = renderer;
    }
    // SDL keeps one pointer per name: the flags ride in it as a number and come back the same way.
    SDL_SetWindowData(
        window, "flags",
        reinterpret_cast<void*>(static_cast<uintptr_t>(flags))); // NOLINT(performance-no-int-to-ptr)
    ApplyIcon(window);
    // The connection the backend waits on, once SDL has a window on it to tell it by.
    if (FXErrorsOurs && FX11 == nullptr) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
            FX11 = info.info.x11.display;
        }
    }
    return window;
}

// Whether the server still knows the window. Any client may destroy any window, and a hidden window
// that is gone cannot be shown again: SDL would wait for ever for the server to map it. One round
// trip, made only before a hidden window is shown.
bool TSdlBackend::WindowExists(SDL_Window* window) const {
    if (FX11 == nullptr) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    XWindowAttributes attributes;
    return GXlib.GetWindowAttributes(FX11, info.info.x11.window, &attributes) != 0;
}

// Tells the window manager, before the window is mapped, whether it is a dialog (a form with a
// dialog's border, or one shown modally) or a main window. SDL types every window as a main window,
// which window managers give minimise and maximise buttons and a place in the task list. A dialog
// is typed _NET_WM_WINDOW_TYPE_DIALOG and allows (by the Motif hints window managers read) moving
// and closing, and resizing only where its border style is a sizeable one; decorations the same.
// SDL itself has made a modal one transient for its owner (SDL_SetWindowModalFor). A window taken
// from the spares gets its kind again. Nothing of this is a round trip but the first interning of the atoms.
void TSdlBackend::MarkWindowKind(SDL_Window* window, const TForm& form, bool modal) {
    if (FX11 == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    if (FAtoms.Type == None) {
        FAtoms.Type = GXlib.InternAtom(FX11, "_NET_WM_WINDOW_TYPE", False);
        FAtoms.Dialog = GXlib.InternAtom(FX11, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        FAtoms.Normal = GXlib.InternAtom(FX11, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        FAtoms.MotifHints = GXlib.InternAtom(FX11, "_MOTIF_WM_HINTS", False);
    }
    const TFormBorderStyle border = form.BorderStyle();
    const bool dialog = modal || border == bsDialog;
    const bool sizeable = border == bsSizeable || border == bsSizeToolWin;
    const Window xWindow = info.info.x11.window;
    const long type = static_cast<long>(dialog ? FAtoms.Dialog : FAtoms.Normal);
    GXlib.ChangeProperty(FX11, xWindow, FAtoms.Type, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(&type), 1);
    // A window of its own stands for itself: SDL makes a window transient for the root window when
    // the display has no Motif hints yet (window managers then take it for a dialog of the whole
    // program), and a spare keeps the owner of the dialog it was made for.
    if (!modal) GXlib.DeleteProperty(FX11, xWindow, XA_WM_TRANSIENT_FOR);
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
    GXlib.ChangeProperty(FX11, xWindow, FAtoms.MotifHints, FAtoms.MotifHints, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(hints), 5);
}

void TSdlBackend::HideWindow(TForm& form) {
    if (SDL_Window* window = WindowOf(form)) SDL_HideWindow(window);
}

void TSdlBackend::DestroyWindow(TForm& form) {
    auto it = FWindows.find(&form);
    if (it == FWindows.end()) return;
    SDL_Window* window = it->second;
    FWindows.erase(it);
    std::erase(FPresentAgain, &form);
    SDL_HideWindow(window);
    auto flags = static_cast<Uint32>(reinterpret_cast<uintptr_t>(SDL_GetWindowData(window, "flags")));
    FSpare.emplace_back(flags, window);
}

void TSdlBackend::SetCaption(TForm& form, const std::string& caption) {
    if (SDL_Window* window = WindowOf(form)) SDL_SetWindowTitle(window, caption.c_str());
}

void TSdlBackend::SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) {
    SDL_Window* window = WindowOf(form);
    if (window == nullptr) return;
    SDL_SetWindowSize(window, std::max(1, ToPoints(clientWidth)), std::max(1, ToPoints(clientHeight)));
    SDL_SetWindowPosition(window, left / FScale, top / FScale);
}

void TSdlBackend::SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) {
    // SDL's minimum is of the client area, as ours; it takes 1 for "no limit".
    if (SDL_Window* window = WindowOf(form)) {
        SDL_SetWindowMinimumSize(window, std::max(1, ToPoints(clientWidth)),
                                 std::max(1, ToPoints(clientHeight)));
    }
}

void TSdlBackend::ActivateWindow(TForm& form) {
    SDL_Window* window = WindowOf(form);
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0) return;
    // Without a window manager nothing else gives the focus back to the window below a dialog.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void TSdlBackend::ApplyIcon(SDL_Window* window) const {
    if (FIcon == nullptr || FIcon->Empty()) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, FIcon->Width(), FIcon->Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    TColor transparent = FIcon->TransparentColor();
    for (int y = 0; y < FIcon->Height(); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * icon->pitch);
        for (int x = 0; x < FIcon->Width(); ++x) {
            TColor c = FIcon->Pixels(x, y);
            Uint32 alpha = FIcon->Transparent && c == transparent ? 0u : 0xFF000000u;
            row[x] = alpha | (static_cast<Uint32>(GetRValue(c)) << 16) |
                     (static_cast<Uint32>(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void TSdlBackend::SetIcon(const TBitmap* icon) {
    FIcon = icon;
    for (auto& [form, window] : FWindows) {
        ApplyIcon(window);
    }
}

namespace {
// Whether a window surface holds pixels as a 32-bit bitmap does: 0x00RRGGBB words.
bool HoldsBitmapPixels(const SDL_Surface& surface) {
    return surface.format->BytesPerPixel == 4 && surface.format->Rmask == 0x00FF0000 &&
           surface.format->Gmask == 0x0000FF00 && surface.format->Bmask == 0x000000FF &&
           !SDL_MUSTLOCK(&surface);
}
} // namespace

// SDL keeps each window's pixels in memory of its own (shared with the X server where it can), which
// it frees and makes anew only inside SDL_GetWindowSurface, once the window's size has changed. So the
// pixels a form draws into stay valid until the form asks again, which it does whenever its size
// changes: after its own resizes, and after each resize the window system reports, since a report
// of a new size always reaches the form as one.
bool TSdlBackend::LendWindowPixels(TForm& form) {
    SDL_Window* window = WindowOf(form);
    if (window == nullptr) return false;
    // A window of a scaled output has no pixels of the form's size to lend.
    if (FScale > 1) return false;
    TBitmap& surface = form.Surface();
    // Pixels lent before may be freed by the call below: the form lets go of them first.
    if (surface.UsesForeignPixels()) surface.SetSize(0, 0);
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (pixels == nullptr || !HoldsBitmapPixels(*pixels) || pixels->w != form.ClientWidth() ||
        pixels->h != form.ClientHeight()) {
        return false;
    }
    surface.UsePixels(static_cast<std::uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch);
    return true;
}

void TSdlBackend::Present(TForm& form, std::span<const TRect> rects) {
    SDL_Window* window = WindowOf(form);
    if (window == nullptr) return;
    if (FScale > 1) {
        PresentScaled(form, window, rects);
        return;
    }
    if (form.Surface().UsesForeignPixels()) {
        // Drawn in place: only the update is left. SDL refuses it once the window's size has changed
        // (its surface is then due to be made anew); the resize is on its way to the form, which then
        // repaints all of it.
        const TRect bounds = Rect(0, 0, form.Surface().Width(), form.Surface().Height());
        std::vector<SDL_Rect> areas;
        areas.reserve(rects.size());
        for (const TRect& rect : rects) {
            const TRect r = rect.Intersect(bounds);
            if (!r.IsEmpty()) areas.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
        }
        if (!areas.empty()) {
            SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
        }
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return;
    const TBitmap& source = form.Surface();
    const TRect bounds =
        Rect(0, 0, std::min(source.Width(), target->w), std::min(source.Height(), target->h));
    // The surface holds 0x00RRGGBB words, which is what an X11 window surface holds too: whole rows
    // are copied; any other format is converted.
    const bool sameFormat = HoldsBitmapPixels(*target);
    std::vector<SDL_Rect> areas;
    areas.reserve(rects.size());
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (const TRect& rect : rects) {
        const TRect r = rect.Intersect(bounds);
        if (r.IsEmpty()) continue;
        auto* dst = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(r.Top) * target->pitch +
                    static_cast<std::ptrdiff_t>(r.Left) * target->format->BytesPerPixel;
        const Uint8* src = source.ScanLine(r.Top) + static_cast<std::ptrdiff_t>(r.Left) * 4;
        if (sameFormat) {
            const size_t bytes = static_cast<size_t>(r.Width()) * 4;
            for (int y = r.Top; y < r.Bottom; ++y) {
                std::memcpy(dst, src, bytes);
                dst += target->pitch;
                src += source.BytesPerLine();
            }
        } else {
            SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XRGB8888, src, source.BytesPerLine(),
                              target->format->format, dst, target->pitch);
        }
        areas.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    // One update for all of them: the display is asked once per batch.
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
}

void TSdlBackend::PresentScaled(TForm& form, SDL_Window* window, std::span<const TRect> rects) {
    auto found = FScaledTargets.find(window);
    if (found == FScaledTargets.end()) return;
    TScaledTarget& target = found->second;
    const TBitmap& source = form.Surface();
    if (source.Width() <= 0 || source.Height() <= 0) return;
    const TRect bounds = Rect(0, 0, source.Width(), source.Height());
    bool whole = false;
    if (target.Texture == nullptr || target.Width != source.Width() || target.Height != source.Height()) {
        if (target.Texture != nullptr) SDL_DestroyTexture(target.Texture);
        // 0x00RRGGBB words, as the bitmap holds them.
        target.Texture = SDL_CreateTexture(target.Renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, source.Width(), source.Height());
        if (target.Texture == nullptr) return;
        target.Width = source.Width();
        target.Height = source.Height();
        whole = true;
    }
    const auto update = [&](const TRect& r) {
        const SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
        SDL_UpdateTexture(target.Texture, &area,
                          source.ScanLine(r.Top) + static_cast<std::ptrdiff_t>(r.Left) * 4,
                          source.BytesPerLine());
    };
    if (whole) {
        update(bounds);
    } else {
        for (const TRect& rect : rects) {
            const TRect r = rect.Intersect(bounds);
            if (!r.IsEmpty()) update(r);
        }
    }
    // The window's buffer is drawn whole each time (what a buffer held before is not kept), one
    // texture pixel to one pixel of the output.
    SDL_SetRenderDrawColor(target.Renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.Renderer);
    const SDL_Rect placed{0, 0, target.Width, target.Height};
    SDL_RenderCopy(target.Renderer, target.Texture, nullptr, &placed);
    SDL_RenderPresent(target.Renderer);
}

bool TSdlBackend::Translate(const SDL_Event& e, TBackendEvent& event) {
    event = TBackendEvent{};
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        event.Kind = bekQuit;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(e.window, event);
    case SDL_MOUSEMOTION:
        event.Window = FormOf(e.motion.windowID);
        event.Kind = bekMouseMove;
        event.X = PointToPixels(e.motion.x);
        event.Y = PointToPixels(e.motion.y);
        event.Shift = ShiftOf(SDL_GetModState());
        return event.Window != nullptr;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(e.button, event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.Window = FormOf(e.key.windowID);
        event.Kind = e.type == SDL_KEYDOWN ? bekKeyDown : bekKeyUp;
        event.Key = VirtualKey(e.key.keysym.scancode);
        event.Shift = ShiftOf(e.key.keysym.mod);
        return event.Window != nullptr;
    case SDL_TEXTINPUT:
        event.Window = FormOf(e.text.windowID);
        event.Kind = bekText;
        event.Text = e.text.text;
        return event.Window != nullptr;
    default:
        return false;
    }
}

bool TSdlBackend::TranslateWindowEvent(const SDL_WindowEvent& w, TBackendEvent& event) {
    event.Window = FormOf(w.windowID);
    if (event.Window == nullptr) return false;
    if (FWayland) {
        // On Wayland the window's title bar and shadow are surfaces of their own, drawn by the
        // decoration library whenever the compositor tells the window of a new state (active or not,
        // maximised or not), which SDL passes on as these events. What it drew shows only once the
        // window's own surface is committed again, and until then the compositor may show nothing
        // of the window at all (the buffers it showed before are gone): the window is presented
        // again, whole, as if uncovered.
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The focus is handled first; the presentation follows as the next event.
            FPresentAgain.push_back(event.Window);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            event.Kind = bekExpose;
            event.Width = event.Window->ClientWidth();
            event.Height = event.Window->ClientHeight();
            return true;
        default:
            break;
        }
    }
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        event.Kind = bekClose;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        event.Kind = bekExpose;
        event.Width = event.Window->ClientWidth();
        event.Height = event.Window->ClientHeight();
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.Kind = bekResize;
        event.Width = SizeToPixels(w.data1, event.Window->ClientWidth());
        event.Height = SizeToPixels(w.data2, event.Window->ClientHeight());
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.Kind = bekFocus;
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        event.Kind = bekMouseLeave;
        return true;
    default:
        return false;
    }
}

bool TSdlBackend::TranslateButton(const SDL_MouseButtonEvent& b, TBackendEvent& event) {
    event.Window = FormOf(b.windowID);
    event.Kind = b.type == SDL_MOUSEBUTTONDOWN ? bekMouseDown : bekMouseUp;
    event.X = PointToPixels(b.x);
    event.Y = PointToPixels(b.y);
    event.Shift = ShiftOf(SDL_GetModState());
    switch (b.button) {
    case SDL_BUTTON_LEFT:
        event.Button = mbLeft;
        break;
    case SDL_BUTTON_RIGHT:
        event.Button = mbRight;
        break;
    case SDL_BUTTON_MIDDLE:
        event.Button = mbMiddle;
        break;
    default:
        return false;
    }
    return event.Window != nullptr;
}

bool TSdlBackend::WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) {
    if (FX11 != nullptr) return WaitOnDisplay(event, deadline);
    if (TakePresentAgain(event)) return true;
    while (true) {
        SDL_Event e;
        int got = 0;
        if (!deadline) {
            got = SDL_WaitEvent(&e);
        } else {
            TClock::TTime left = *deadline - FClock.Now();
            if (left <= TClock::TTime{0}) return false;
            // Rounded up to the next millisecond, so the loop never wakes a little early and spins.
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            got = SDL_WaitEventTimeout(&e, static_cast<int>(ms));
        }
        if (got == 0) {
            if (!deadline) return false;
            if (FClock.Now() >= *deadline) return false;
            continue;
        }
        if (Translate(e, event)) return true;
    }
}

// The wait on X11: SDL reads what has come, and the backend sleeps on the connection until more
// comes (see the file's first comment for why not in SDL_WaitEvent).
bool TSdlBackend::WaitOnDisplay(TBackendEvent& event, std::optional<TClock::TTime> deadline) {
    // The termination signals are held from the last look at the queue until the sleep, which lets
    // them in: one that comes in between ends the sleep at once instead of waiting for the next event.
    sigset_t termination;
    sigset_t previous;
    sigemptyset(&termination);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&termination, signal);
    }
    while (true) {
        pthread_sigmask(SIG_BLOCK, &termination, &previous);
        if (PollEvent(event)) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            return true;
        }
        int timeoutMs = -1;
        if (deadline) {
            const TClock::TTime left = *deadline - FClock.Now();
            // Rounded up to the next millisecond, so the loop never wakes a little early and spins.
            timeoutMs = left <= TClock::TTime{0}
                            ? 0
                            : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        }
        const TWaitResult result = timeoutMs == 0 ? wrTimeout : WaitForDisplay(timeoutMs, previous);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (timeoutMs == 0 || result == wrInterrupted) return false;
    }
}

// Sleeps until the display's connection has something to read, the timeout passes (milliseconds; -1
// for none) or a signal comes, with `signals` as the signal mask meanwhile. Requests still buffered
// are sent first, and events Xlib has already read count as something to read.
TSdlBackend::TWaitResult TSdlBackend::WaitForDisplay(int timeoutMs, const sigset_t& signals) {
    if (GXlib.EventsQueued(FX11, QueuedAfterFlush) > 0) return wrInput;
    pollfd connection{ConnectionNumber(FX11), POLLIN, 0};
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    const int ready = ppoll(&connection, 1, timeoutMs < 0 ? nullptr : &timeout, &signals);
    if (ready > 0) return wrInput;
    return ready == 0 ? wrTimeout : wrInterrupted;
}

bool TSdlBackend::TakePresentAgain(TBackendEvent& event) {
    while (!FPresentAgain.empty()) {
        TForm* form = FPresentAgain.front();
        FPresentAgain.erase(FPresentAgain.begin());
        if (WindowOf(*form) == nullptr) continue; // hidden for good meanwhile
        event = TBackendEvent{};
        event.Kind = bekExpose;
        event.Window = form;
        event.Width = form->ClientWidth();
        event.Height = form->ClientHeight();
        return true;
    }
    return false;
}

bool TSdlBackend::PollEvent(TBackendEvent& event) {
    if (TakePresentAgain(event)) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (Translate(e, event)) return true;
    }
    return false;
}

TRect TSdlBackend::WorkArea() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return ScreenRect();
    return ToRect(r, FScale);
}

TRect TSdlBackend::ScreenRect() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return Rect(0, 0, 1024, 768);
    return ToRect(r, FScale);
}

std::string TSdlBackend::ClipboardText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string result(text);
    SDL_free(text);
    return result;
}

void TSdlBackend::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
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
