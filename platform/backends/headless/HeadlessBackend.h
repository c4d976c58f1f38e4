// THeadlessBackend: windows without a display, a virtual clock and a scripted queue of events.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/Backend.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown when a loop waits for input and nothing is left in the script: in a test that means a
// dialog was opened and never answered (or the script ran out early), so the test fails at once
// instead of hanging.
class EScriptExhausted : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Forms render into their surfaces in memory; presenting only counts. Time is virtual: it moves
// when the script says so ("advance 500 ms"), and a loop waiting for a timer reaches its due time
// at once. Script items are taken in order by whichever loop is running, the nested loops of modal
// dialogs included.
class THeadlessBackend : public TBackend {
public:
    THeadlessBackend();

    // The script.
    void PushEvent(const TBackendEvent& event);
    void PushAdvance(TClock::TTime duration);
    // An action run when its turn comes (it may push further items; they go to the front).
    void PushAction(std::function<void()> action);
    bool ScriptEmpty() const { return FScript.empty() && !FAdvanceTarget; }
    void ClearScript();

    // The screen the windows are placed on.
    void SetScreen(const TRect& screen, const TRect& workArea);
    // The screen's density (96 unless set); fonts take it at once, forms when they are read.
    void SetPixelsPerInch(int pixelsPerInch);

    // What the tests read of the windows.
    bool WindowShown(const TForm& form) const;
    int PresentCount() const { return FPresentCount; }
    // The rectangles of every presentation since the last ClearPresented, one list a presentation.
    struct TPresentation {
        const TForm* Form = nullptr;
        std::vector<TRect> Rects;
    };
    const std::vector<TPresentation>& Presented() const { return FPresented; }
    void ClearPresented() { FPresented.clear(); }
    const std::string& WindowCaption(const TForm& form) const;
    const TForm* TransientOwner(const TForm& form) const;
    const TForm* FocusedWindow() const { return FFocused; }
    // The minimum client size the window was last given (0 x 0 when none).
    TPoint MinimumClientSize(const TForm& form) const;
    const TBitmap* Icon() const { return FIcon; }

    TClock& Clock() override { return FClock; }
    void ShowWindow(TForm& form, TForm* modalOwner) override;
    void HideWindow(TForm& form) override;
    void DestroyWindow(TForm& form) override;
    void SetCaption(TForm& form, const std::string& caption) override;
    void SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) override;
    void SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) override;
    void ActivateWindow(TForm& form) override;
    void SetIcon(const TBitmap* icon) override { FIcon = icon; }
    void Present(TForm& form, std::span<const TRect> rects) override;
    bool WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) override;
    bool PollEvent(TBackendEvent& event) override;
    TRect WorkArea() override { return FWorkArea; }
    int PixelsPerInch() override { return FPixelsPerInch; }
    TRect ScreenRect() override { return FScreen; }
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& text) override { FClipboard = text; }
    bool ShowsWindows() const override { return false; }

private:
    struct TItem {
        enum TKind { ikEvent, ikAdvance, ikAction } Kind = ikEvent;
        TBackendEvent Event;
        TClock::TTime Duration{0};
        std::function<void()> Action;
    };
    struct TWindow {
        const TForm* Form = nullptr;
        bool Shown = false;
        std::string Caption;
        const TForm* Owner = nullptr;
        TPoint MinimumSize{0, 0};
    };
    void Enqueue(TItem item);
    TItem TakeFront();
    TWindow& Window(const TForm& form);
    const TWindow* FindWindow(const TForm& form) const;
    // Runs the actions at the front of the script; answers whether anything is left. `ran` (if
    // given) is set when an action ran.
    bool RunFrontActions(bool* ran = nullptr);

    TClock FClock;
    std::deque<TItem> FScript;
    // While actions run: how many items at the front of the script they have pushed.
    std::size_t FFrontItems = 0;
    int FActionDepth = 0;
    std::optional<TClock::TTime> FAdvanceTarget;
    bool FTimePassed = false;
    std::vector<TWindow> FWindows;
    TRect FScreen = Rect(0, 0, 1280, 1024);
    int FPixelsPerInch = DesignPixelsPerInch;
    TRect FWorkArea = Rect(0, 0, 1280, 1024);
    const TForm* FFocused = nullptr;
    const TBitmap* FIcon = nullptr;
    std::string FClipboard;
    int FPresentCount = 0;
    std::vector<TPresentation> FPresented;
};
