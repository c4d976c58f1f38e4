// What one of SDL's video drivers adds to the core backend. The driver is decided once, when the
// display opens, and its rules answer for it from then on: the core never asks which driver runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

class TForm;

enum TSdlDriver : std::uint8_t {
    sdOther,   // any driver without rules of its own (Windows, offscreen, ...)
    sdX11,     // an X server, through Xlib
    sdWayland, // a Wayland compositor
};

// The driver SDL opened, by the name SDL gives it.
TSdlDriver SdlDriverNamed(const char* name);

// How a wait of the rules' own ended.
enum TWaitResult : std::uint8_t {
    wrInput,   // the display has something to read, or already read
    wrTimeout, // the timeout passed
    wrWoken,   // the wake handle became readable, or a signal came
};

// Whether a window event leaves the window's content unseen until its surface is committed again.
enum TPresentAgain : std::uint8_t {
    paNo,
    paNow,        // the event itself is an expose of the whole window
    paAfterEvent, // the event is handled as usual; an expose of the whole window follows it
};

class TDriverRules {
public:
    virtual ~TDriverRules() = default;

    // Once SDL has opened the display with this driver, before any window is made.
    virtual void DisplayOpened() {}
    // Output pixels per SDL point of the display's first output (above 1 on a scaled Wayland output).
    virtual int Scale() const { return 1; }
    // The density the desktop sets for its programs, where it sets one.
    virtual std::optional<int> PixelsPerInch() { return std::nullopt; }
    // Flags every window is made with.
    virtual Uint32 WindowFlags() const { return 0; }
    // Whether a main window (neither modal nor a dialog) starts maximised.
    virtual bool StartsMaximised() const { return false; }
    // A window was made; the first tells the rules the display's connection.
    virtual void WindowCreated(SDL_Window*) {}
    // Whether the window system still knows a hidden window: any client may destroy any window.
    virtual bool WindowExists(SDL_Window*) { return true; }
    // Before a window is mapped: its kind for the window manager.
    virtual void MarkWindowKind(SDL_Window*, const TForm&, bool /*modal*/) {}
    // Right after SDL_ShowWindow, with the modal owner's window (may be null).
    virtual void WindowShown(SDL_Window*, SDL_Window* /*owner*/) {}
    // Whether a display's own message (SDL_SYSWMEVENT) says another client destroyed the window.
    virtual bool DestroyedBy(const SDL_Event&, SDL_Window*) { return false; }
    virtual TPresentAgain PresentAgainAfter(const SDL_WindowEvent&) { return paNo; }
    // Sleeps until the display has something to read, `timeoutMs` passes (-1: no limit) or
    // `wakeHandle` (-1: none) becomes readable. Requests still buffered are sent first. None where
    // the driver has no wait of its own yet (SDL's is used then).
    virtual std::optional<TWaitResult> Wait(int /*timeoutMs*/, int /*wakeHandle*/) { return std::nullopt; }
    // When SDL reports a quit: ends the program with status 1 and a message where the reason is that
    // the connection to the display is gone for good, as Xlib does for a lost X server.
    virtual void EndIfDisplayLost() {}
};

// The rules of X11 and Wayland, where the build has them (null elsewhere). The X11 rules put the
// backend's X error handler in place at once, before SDL opens the display, and take it away again
// when they go.
std::unique_ptr<TDriverRules> MakeX11Rules();
std::unique_ptr<TDriverRules> MakeWaylandRules();
