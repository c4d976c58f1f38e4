// The SDL2 backend's core: windows, presentation, input translation and waiting for events, on any
// of SDL's video drivers. What one driver adds (X11's session, Wayland's rules) lives in a file of
// its own behind TDriverRules, chosen once when the display opens.
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/DriverRules.h"
#include "platform/backends/sdl/Presenters.h"
#include "platform/backends/sdl/SdlKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Form.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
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
// The rules of the driver SDL opened; `x11` are the X11 rules made before SDL opened the display
// (null where there are none), kept only if the driver is X11's.
std::unique_ptr<TDriverRules> RulesFor(TSdlDriver driver, std::unique_ptr<TDriverRules> x11) {
    std::unique_ptr<TDriverRules> rules;
    switch (driver) {
    case sdX11:
        rules = std::move(x11);
        break;
    case sdWayland:
        rules = MakeWaylandRules();
        break;
    case sdOther:
        break;
    }
    if (rules == nullptr) rules = std::make_unique<TDriverRules>();
    rules->DisplayOpened();
    return rules;
}

// One SDL window per visible form, presented from the form's surface; SDL input translated into
// the control layer's events. MakeSdlBackend (SdlBackend.h) is the only way in.
class TSdlBackend : public TBackend {
public:
    TSdlBackend(const std::string& windowClass, const std::string& applicationId);
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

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
    void SetWakeHandle(int handle) override { FWakeHandle = handle; }
    TRect WorkArea() override;
    TRect ScreenRect() override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    bool ShowsWindows() const override { return true; }
    int PixelsPerInch() override { return FPixelsPerInch; }

private:
    // A form's window, with the flags it was made with and its presenter; a spare keeps both.
    struct TWindow {
        SDL_Window* Window = nullptr;
        Uint32 Flags = 0;
        std::unique_ptr<TPresenter> Presenter;
        // Started maximised: the desktop alone sizes it, and it has no minimum size.
        bool DesktopSized = false;
    };

    bool Translate(const SDL_Event& sdlEvent, TBackendEvent& event);
    // Translate's steps for a window's own events, for a button and for a display's own message.
    bool TranslateWindowEvent(const SDL_WindowEvent& window, TBackendEvent& event);
    bool TranslateButton(const SDL_MouseButtonEvent& button, TBackendEvent& event);
    bool TranslateSystemEvent(const SDL_Event& sdlEvent, TBackendEvent& event);
    TForm* FormOf(unsigned windowId) const;
    // Sizes and places between the forms' pixels and SDL's points: they differ only on a scaled
    // Wayland output (see WaylandRules.cpp).
    int ToPoints(int pixels) const { return (pixels + FScale - 1) / FScale; }
    int PointToPixels(int points) const { return points * FScale; }
    // A length SDL reports in points, as the form's `pixels` where those are what it stands for.
    int SizeToPixels(int points, int pixels) const {
        return ToPoints(pixels) == points ? pixels : points * FScale;
    }
    // The next window waiting in FResizeAgain, as a resize to the window's size, or in FPresentAgain,
    // as an expose of all of it; false when none waits.
    bool TakePresentAgain(TBackendEvent& event);
    SDL_Window* WindowOf(const TForm& form) const;
    void ApplyIcon(SDL_Window* window) const;
    TWindow TakeSpare(Uint32 flags);
    TWindow CreateWindow(const TForm& form, Uint32 flags);
    // Gives a window its form's caption, client size, position and minimum size.
    void FitWindow(const TWindow& window, const TForm& form);
    void ApplyMinimumSize(const TWindow& window, int clientWidth, int clientHeight);
    bool WaitForInput(std::optional<TClock::TTime> deadline);
    bool WaitInSdl(TBackendEvent& event, std::optional<TClock::TTime> deadline);

    TClock FClock;
    std::unique_ptr<TDriverRules> FRules;
    TSdlDriver FDriver = sdOther;
    std::map<const TForm*, TWindow> FWindows;
    // Windows of freed forms, hidden and kept for the next form with the same frame: a dialog opens
    // without making a window again.
    std::vector<TWindow> FSpare;
    const TBitmap* FIcon = nullptr;
    // Windows to be presented again whole before the next event is read (TDriverRules::PresentAgainAfter).
    std::vector<TForm*> FPresentAgain;
    // Windows their desktop sizes whose forms asked for another size: told the window's own before
    // the next event.
    std::vector<TForm*> FResizeAgain;
    int FPixelsPerInch = DesignPixelsPerInch;
    // Output pixels per SDL point: above 1 only on a scaled Wayland output.
    int FScale = 1;
    // Readable when the application asks the wait to end (a termination signal); -1: none.
    int FWakeHandle = -1;
    // Keys down now: SDL makes a held key's repeats while it pumps (on Wayland), so the wait wakes for them.
    int FKeysDown = 0;
};
} // namespace

ENoDisplay::ENoDisplay(const std::string& message) : std::runtime_error(message) {}

void ShowStartFailure(const std::string& message) {
    // SDL shows this box without being initialised and without our fonts, on its own connection.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Брумзики", message.c_str(), nullptr);
}

std::unique_ptr<TBackend> MakeSdlBackend(const std::string& windowClass, const std::string& applicationId) {
    return std::make_unique<TSdlBackend>(windowClass, applicationId);
}

TSdlDriver SdlDriverNamed(const char* name) {
    if (name == nullptr) return sdOther;
    if (std::strcmp(name, "x11") == 0) return sdX11;
    if (std::strcmp(name, "wayland") == 0) return sdWayland;
    return sdOther;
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
    // The application alone handles the termination signals, through its wake handle: SDL would
    // otherwise turn them into a quit event of its own, seen only when its queue is next read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that activates a window is also a click, as users expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    std::unique_ptr<TDriverRules> x11 = MakeX11Rules();
    KeepOffAbsentSessionBus();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw ENoDisplay(DisplaysTried() + ": " + SDL_GetError());
    // Without a display SDL falls back to drawing into memory, where nobody would see the game and
    // it would run on unseen: unless that was asked for by name, stop and say why.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        throw ENoDisplay(DisplaysTried());
    }
    FDriver = SdlDriverNamed(driver);
    FRules = RulesFor(FDriver, std::move(x11));
    FScale = FRules->Scale();
    FPixelsPerInch =
        std::clamp(FRules->PixelsPerInch().value_or(DesignPixelsPerInch), MinPixelsPerInch, MaxPixelsPerInch);
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend() {
    // Each presenter goes before its window, SDL's windows before SDL.
    for (auto& [form, window] : FWindows) {
        window.Presenter.reset();
        SDL_DestroyWindow(window.Window);
    }
    for (TWindow& window : FSpare) {
        window.Presenter.reset();
        SDL_DestroyWindow(window.Window);
    }
    FWindows.clear();
    FSpare.clear();
    SDL_Quit();
    // The X11 rules put the error handler found at the start back, once SDL has closed its connections.
    FRules.reset();
}

SDL_Window* TSdlBackend::WindowOf(const TForm& form) const {
    auto it = FWindows.find(&form);
    return it == FWindows.end() ? nullptr : it->second.Window;
}

TForm* TSdlBackend::FormOf(unsigned windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    for (const auto& [form, w] : FWindows) {
        if (w.Window == window) return const_cast<TForm*>(form);
    }
    return nullptr;
}

void TSdlBackend::ShowWindow(TForm& form, TForm* modalOwner) {
    auto found = FWindows.find(&form);
    if (found != FWindows.end() && (SDL_GetWindowFlags(found->second.Window) & SDL_WINDOW_SHOWN) == 0 &&
        !FRules->WindowExists(found->second.Window)) {
        found->second.Presenter.reset();
        SDL_DestroyWindow(found->second.Window);
        FWindows.erase(found);
        found = FWindows.end();
    }
    const bool mainWindow = modalOwner == nullptr && form.BorderStyle() != bsDialog;
    if (found == FWindows.end()) {
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (form.BorderStyle() == bsNone) flags |= SDL_WINDOW_BORDERLESS;
        TWindow window = TakeSpare(flags);
        if (window.Window != nullptr) {
            // The icon may have changed since the window was made for another form.
            ApplyIcon(window.Window);
        } else {
            window = CreateWindow(form, flags);
        }
        window.DesktopSized = mainWindow && FRules->StartsMaximised() && (flags & SDL_WINDOW_RESIZABLE) != 0;
        found = FWindows.emplace(&form, std::move(window)).first;
    }
    SDL_Window* window = found->second.Window;
    FitWindow(found->second, form);
    SDL_Window* owner = modalOwner != nullptr ? WindowOf(*modalOwner) : nullptr;
    if (owner != nullptr) SDL_SetWindowModalFor(window, owner);
    FRules->MarkWindowKind(window, form, modalOwner != nullptr);
    SDL_ShowWindow(window);
    FRules->WindowShown(window, owner);
    // Maximised once shown: SDL 2.26's Wayland driver, with the decoration library, answers a
    // maximised state that comes while the window is still hidden with the size it had before, which
    // the compositor takes for a broken promise and closes the connection (guarded by
    // view_gui_wayland_panel).
    if (found->second.DesktopSized) SDL_MaximizeWindow(window);
    SDL_RaiseWindow(window);
}

void TSdlBackend::FitWindow(const TWindow& window, const TForm& form) {
    SDL_SetWindowTitle(window.Window, form.Caption().c_str());
    // Also clears the minimum a reused window had for its earlier form.
    ApplyMinimumSize(window, form.MinClientWidth(), form.MinClientHeight());
    if (window.DesktopSized) return;
    SDL_SetWindowSize(window.Window, std::max(1, ToPoints(form.ClientWidth())),
                      std::max(1, ToPoints(form.ClientHeight())));
    // The form's Left and Top are its window's: a window manager puts its frame's corner there, and
    // without one the client area starts there.
    SDL_SetWindowPosition(window.Window, form.Left() / FScale, form.Top() / FScale);
}

// SDL's minimum is of the client area, as ours; it takes 1 for "no limit". A window its desktop sizes
// has none: a minimum larger than the work area would overrule the desktop's size (a Wayland
// compositor takes that for a broken promise and closes the connection).
void TSdlBackend::ApplyMinimumSize(const TWindow& window, int clientWidth, int clientHeight) {
    if (window.DesktopSized) {
        SDL_SetWindowMinimumSize(window.Window, 1, 1);
        return;
    }
    SDL_SetWindowMinimumSize(window.Window, std::max(1, ToPoints(clientWidth)),
                             std::max(1, ToPoints(clientHeight)));
}

// A hidden window with these flags that still exists, taken from the spares; none if there is none.
TSdlBackend::TWindow TSdlBackend::TakeSpare(Uint32 flags) {
    while (true) {
        auto spare = std::find_if(FSpare.begin(), FSpare.end(),
                                  [flags](const TWindow& s) { return s.Flags == flags; });
        if (spare == FSpare.end()) return {};
        TWindow window = std::move(*spare);
        FSpare.erase(spare);
        if (FRules->WindowExists(window.Window)) return window;
        window.Presenter.reset();
        SDL_DestroyWindow(window.Window);
    }
}

TSdlBackend::TWindow TSdlBackend::CreateWindow(const TForm& form, Uint32 flags) {
    TWindow made;
    made.Flags = flags;
    made.Window = SDL_CreateWindow(form.Caption().c_str(), form.Left() / FScale, form.Top() / FScale,
                                   std::max(1, ToPoints(form.ClientWidth())),
                                   std::max(1, ToPoints(form.ClientHeight())), flags | FRules->WindowFlags());
    if (made.Window == nullptr) {
        throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
    }
    try {
        made.Presenter = MakePresenter(made.Window, FScale);
    } catch (...) {
        SDL_DestroyWindow(made.Window);
        throw;
    }
    ApplyIcon(made.Window);
    FRules->WindowCreated(made.Window);
    return made;
}

void TSdlBackend::HideWindow(TForm& form) {
    if (SDL_Window* window = WindowOf(form)) SDL_HideWindow(window);
}

void TSdlBackend::DestroyWindow(TForm& form) {
    auto it = FWindows.find(&form);
    if (it == FWindows.end()) return;
    TWindow window = std::move(it->second);
    FWindows.erase(it);
    std::erase(FPresentAgain, &form);
    std::erase(FResizeAgain, &form);
    SDL_HideWindow(window.Window);
    FSpare.push_back(std::move(window));
}

void TSdlBackend::SetCaption(TForm& form, const std::string& caption) {
    if (SDL_Window* window = WindowOf(form)) SDL_SetWindowTitle(window, caption.c_str());
}

void TSdlBackend::SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) {
    auto it = FWindows.find(&form);
    if (it == FWindows.end()) return;
    if (it->second.DesktopSized) {
        // The form hears again what size its window has.
        if (std::find(FResizeAgain.begin(), FResizeAgain.end(), &form) == FResizeAgain.end()) {
            FResizeAgain.push_back(&form);
        }
        return;
    }
    SDL_SetWindowSize(it->second.Window, std::max(1, ToPoints(clientWidth)),
                      std::max(1, ToPoints(clientHeight)));
    SDL_SetWindowPosition(it->second.Window, left / FScale, top / FScale);
}

void TSdlBackend::SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) {
    auto it = FWindows.find(&form);
    if (it != FWindows.end()) ApplyMinimumSize(it->second, clientWidth, clientHeight);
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
        ApplyIcon(window.Window);
    }
}

bool TSdlBackend::LendWindowPixels(TForm& form) {
    auto it = FWindows.find(&form);
    return it != FWindows.end() && it->second.Presenter->Lend(form);
}

void TSdlBackend::Present(TForm& form, std::span<const TRect> rects) {
    auto it = FWindows.find(&form);
    if (it != FWindows.end()) it->second.Presenter->Present(form, rects);
}

bool TSdlBackend::Translate(const SDL_Event& e, TBackendEvent& event) {
    event = TBackendEvent{};
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        FRules->EndIfDisplayLost();
        event.Kind = bekQuit;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(e.window, event);
    case SDL_SYSWMEVENT:
        return TranslateSystemEvent(e, event);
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
        if (e.key.repeat == 0) FKeysDown = std::max(0, FKeysDown + (e.type == SDL_KEYDOWN ? 1 : -1));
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
    switch (FRules->PresentAgainAfter(w)) {
    case paAfterEvent:
        FPresentAgain.push_back(event.Window);
        break;
    case paNow:
        event.Kind = bekExpose;
        event.Width = event.Window->ClientWidth();
        event.Height = event.Window->ClientHeight();
        return true;
    case paNo:
        break;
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

// A shown window destroyed by another client (any client may) is closed as by its close box: a
// modal dialog's loop ends as its Cancel would end it, instead of waiting for keys that no window
// can receive any more. A hidden one is made again when next shown (WindowExists).
bool TSdlBackend::TranslateSystemEvent(const SDL_Event& e, TBackendEvent& event) {
    for (const auto& [form, window] : FWindows) {
        // SDL has already taken the window for hidden (the server unmaps a window it destroys): the
        // form says whether it was showing.
        if (!form->Visible() || !FRules->DestroyedBy(e, window.Window)) continue;
        event.Window = const_cast<TForm*>(form);
        event.Kind = bekClose;
        return true;
    }
    return false;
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
    while (true) {
        if (PollEvent(event)) return true;
        if (!WaitForInput(deadline)) return false;
    }
}

// Sleeps until there may be input, and answers true; false when the deadline passed or the wake
// handle ended the sleep. The driver's rules wait on the display's connection; where they have no
// wait of their own, SDL waits, and only the deadline ends that.
bool TSdlBackend::WaitForInput(std::optional<TClock::TTime> deadline) {
    int timeoutMs = -1;
    if (deadline) {
        const TClock::TTime left = *deadline - FClock.Now();
        if (left <= TClock::TTime{0}) return false;
        // Rounded up to the next millisecond, so the loop never wakes a little early and spins.
        timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    // A held key repeats when SDL next pumps (SDL 2.26's Wayland driver makes the repeats itself).
    constexpr int repeatCheckMs = 10;
    if (FKeysDown > 0 && (timeoutMs < 0 || timeoutMs > repeatCheckMs)) timeoutMs = repeatCheckMs;
    if (const std::optional<TWaitResult> result = FRules->Wait(timeoutMs, FWakeHandle)) {
        return *result == wrInput || (*result == wrTimeout && (!deadline || FClock.Now() < *deadline));
    }
    // SDL's own wait, before the first window or on a driver without rules of its own: whatever it
    // reads stays in its queue for the next PollEvent.
    if (SDL_WaitEventTimeout(nullptr, timeoutMs) != 0) return true;
    return !deadline || FClock.Now() < *deadline;
}

bool TSdlBackend::TakePresentAgain(TBackendEvent& event) {
    while (!FResizeAgain.empty()) {
        TForm* form = FResizeAgain.front();
        FResizeAgain.erase(FResizeAgain.begin());
        SDL_Window* window = WindowOf(*form);
        if (window == nullptr) continue; // hidden for good meanwhile
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        event = TBackendEvent{};
        event.Kind = bekResize;
        event.Window = form;
        event.Width = SizeToPixels(width, form->ClientWidth());
        event.Height = SizeToPixels(height, form->ClientHeight());
        if (event.Width != form->ClientWidth() || event.Height != form->ClientHeight()) return true;
    }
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

// SDL 2.26's SDL_PollEvent answers "none" when it reaches the marker it put at the end of its queue
// when it last read the display, even when events were queued behind the marker since (by SDL itself
// while the program showed, sized or raised a window): those would wait for the next event from
// outside. So an empty answer counts only once SDL's queue is really empty; the next SDL_PollEvent
// reads the display again (guarded by the test platform_sdl_wait_tests).
bool TSdlBackend::PollEvent(TBackendEvent& event) {
    if (TakePresentAgain(event)) return true;
    SDL_Event e;
    while (true) {
        if (SDL_PollEvent(&e) != 0) {
            if (Translate(e, event)) return true;
        } else if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE) {
            return false;
        }
    }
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
