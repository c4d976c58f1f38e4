// TBackend: what the control layer needs of a display system (windows, input, presentation, time),
// implemented once on SDL2 and once headless for the tests.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Keys.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

class TBitmap;
class TForm;

enum TBackendEventKind : std::uint8_t {
    bekMouseDown,  // Button pressed at (X, Y) of Window's client area
    bekMouseUp,    // Button released
    bekMouseMove,  // pointer moved to (X, Y)
    bekMouseLeave, // pointer left Window
    bekKeyDown,    // Key (a virtual-key code) went down
    bekKeyUp,      // Key went up
    bekText,       // Text (UTF-8) was typed
    bekClose,      // the user asked Window to close (its close box)
    bekExpose,     // part of Window needs presenting again from its surface
    bekResize,     // Window's client area is now Width x Height
    bekFocus,      // Window received the keyboard focus
    bekQuit,       // the system asks the program to end (a signal, the session ending)
};

// One input or window event, in the window's client coordinates. A null Window means "the active
// form", resolved when the event is handled (the test kit scripts events for dialogs not yet open).
struct TBackendEvent {
    TBackendEventKind Kind = bekMouseMove;
    TForm* Window = nullptr;
    int X = 0;
    int Y = 0;
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    WORD Key = 0;
    std::string Text;
    int Width = 0;
    int Height = 0;
};

// The backend knows windows only as forms: each visible form is one window whose client area shows
// the form's surface. All calls come from the one user-interface thread.
class TBackend {
public:
    virtual ~TBackend() = default;

    // The clock the message loop and the timers read.
    virtual TClock& Clock() = 0;

    // Shows the form's window (creating it on first use) at the form's position with its client
    // size and caption. A modal window is marked as belonging to `owner` (may be null).
    virtual void ShowWindow(TForm& form, TForm* modalOwner) = 0;
    virtual void HideWindow(TForm& form) = 0;
    // Forgets the form's window for good (the form is being destroyed).
    virtual void DestroyWindow(TForm& form) = 0;
    virtual void SetCaption(TForm& form, const std::string& caption) = 0;
    // Moves and sizes a shown window: client size, position of its top-left corner on the screen.
    virtual void SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) = 0;
    // The smallest client size the user may give the window (0: no limit that way); a shown
    // window takes the form's own at once.
    virtual void SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) = 0;
    // Raises the window and gives it the keyboard focus.
    virtual void ActivateWindow(TForm& form) = 0;
    // Sets the picture of every window's icon (null: none).
    virtual void SetIcon(const TBitmap* icon) = 0;

    // Copies the rectangles (client coordinates, not empty) of the form's surface to its window.
    virtual void Present(TForm& form, std::span<const TRect> rects) = 0;
    // Where the window system shows the form's window from pixels in the program's memory, of the
    // form's client size and in its surface's layout: makes them the form's surface
    // (TBitmap::UsePixels), so that the form draws straight into them and presenting copies
    // nothing, and answers true. The backend keeps them alive while the form uses them and lends
    // new ones when the window's size changes. What the surface showed before may be lost either
    // way: the form repaints whenever it asks (after showing and after a resize).
    virtual bool LendWindowPixels(TForm&) { return false; }

    // Waits for the next event until `deadline` (clock time; none: no limit). Answers false when the
    // deadline passed first, or a signal ended the wait (the caller looks at what it asked).
    virtual bool WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) = 0;
    // The next event if one is pending, without waiting.
    virtual bool PollEvent(TBackendEvent& event) = 0;
    // A handle (a file descriptor) that becomes readable when the program is asked to end: WaitEvent
    // then answers false at once, wherever it sleeps (-1: none). A backend without real waits
    // ignores it.
    virtual void SetWakeHandle(int /*handle*/) {}

    // The part of the primary screen a maximized window covers.
    virtual TRect WorkArea() = 0;
    virtual TRect ScreenRect() = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The screen's density in pixels per inch, as the desktop sets it (96 where it says nothing).
    virtual int PixelsPerInch() = 0;

    // Whether windows reach a person's screen (false headless), so a message box is worth showing.
    virtual bool ShowsWindows() const = 0;
};
