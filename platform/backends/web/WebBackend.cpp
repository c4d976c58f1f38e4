// The browser backend. The page's script (WebPage.js) queues plain input events; the loop sleeps in
// brum_web_wait, through Asyncify, until one comes or a timer is due, so the program's own loops,
// the modal ones included, run unchanged. Positions are in the canvas' pixels, which are the
// screen's: the viewport times devicePixelRatio. The main form always covers the screen; a viewport
// smaller than its minimum gets a screen of that minimum, which the page shows scaled down.
#include "platform/backends/web/WebBackend.h"

#include "platform/backends/web/WebCompositor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

extern "C" {
void brum_web_init();
void brum_web_viewport(int* out);
void brum_web_set_canvas(int width, int height, double scale);
void brum_web_present(const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h);
int brum_web_next_event(int* fields, char* text, int capacity);
void brum_web_wait(int milliseconds);
void brum_web_text_input(int on);
void brum_web_ended(const char* reason);
void brum_web_windows(const char* json);
void brum_web_mark(const char* name);
}

namespace {
// The kinds of the page's events (WebPage.js).
enum TPageEvent : std::uint8_t {
    pePointerDown,
    pePointerUp,
    pePointerMove,
    pePointerLeave,
    peKeyDown,
    peKeyUp,
    peText,
    peResize
};

// The longest the program runs without letting the page draw and take input, when timers keep it
// busy without waiting.
constexpr auto YieldInterval = std::chrono::milliseconds(12);
// A second tap counts as a double-click within this distance of the first, in CSS pixels; fingers
// are not as steady as a mouse.
constexpr int TapSlack = 16;

struct TPageInput {
    TPageEvent Kind = pePointerMove;
    int X = 0;
    int Y = 0;
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    WORD Key = 0;
    bool Touch = false;
    std::string Text;
};

bool NextPageInput(TPageInput& input) {
    std::array<int, 7> fields{};
    std::array<char, 256> text{};
    if (brum_web_next_event(fields.data(), text.data(), static_cast<int>(text.size())) == 0) return false;
    input.Kind = static_cast<TPageEvent>(fields[0]);
    input.X = fields[1];
    input.Y = fields[2];
    input.Button = fields[3] == 1 ? mbRight : fields[3] == 2 ? mbMiddle : mbLeft;
    input.Shift =
        static_cast<TShiftState>(((fields[4] & 1) != 0 ? ssShift : 0) | ((fields[4] & 2) != 0 ? ssAlt : 0) |
                                 ((fields[4] & 4) != 0 ? ssCtrl : 0));
    input.Key = static_cast<WORD>(fields[5]);
    input.Touch = fields[6] != 0;
    input.Text = text.data();
    return true;
}

class TWebBackend : public TBackend {
public:
    TWebBackend(int smallestWidth, int smallestHeight);

    TClock& Clock() override { return FClock; }
    void ShowWindow(TForm& form, TForm* modalOwner) override;
    void HideWindow(TForm& form) override;
    void DestroyWindow(TForm& form) override;
    void SetCaption(TForm& form, const std::string& caption) override;
    void SetWindowBounds(TForm& form, int left, int top, int clientWidth, int clientHeight) override;
    void SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) override;
    void ActivateWindow(TForm& form) override;
    void SetIcon(const TBitmap*) override {} // the page's favicon is the icon
    void Present(TForm& form, std::span<const TRect> rects) override;
    bool WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) override;
    bool PollEvent(TBackendEvent& event) override;
    TRect WorkArea() override { return ScreenRect(); }
    TRect ScreenRect() override { return Rect(0, 0, FScreenWidth, FScreenHeight); }
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& text) override { FClipboard = text; }
    int PixelsPerInch() override { return FPixelsPerInch; }
    bool ShowsWindows() const override { return true; }

private:
    bool IsMain(const TForm& form) const { return FMain == &form; }
    // Reads the viewport, sizes the screen and the canvas; the main form is told its new size.
    void FollowViewport();
    void FlushToPage();
    std::string WindowList();
    void UpdateTextInput();
    bool TakeEvent(TBackendEvent& event);
    bool Translate(const TPageInput& input, TBackendEvent& event);
    bool TranslatePointer(const TPageInput& input, TBackendEvent& event);
    void SnapDoubleTap(const TPageInput& input, TPoint& at);
    void Center(TWebWindow& window);
    void Yield(int milliseconds);

    TClock FClock;
    TWebCompositor FScreen;
    TForm* FMain = nullptr;
    int FPixelsPerInch = DesignPixelsPerInch;
    int FRatioMilli = 1000;
    int FViewportWidth = 0;
    int FViewportHeight = 0;
    int FScreenWidth = 0;
    int FScreenHeight = 0;
    // How much smaller than its pixels the page shows the screen (1: as it is).
    double FScale = 0;
    TPoint FMainMinimum{0, 0};
    // The smallest screen the program is laid out on, at the screen's density.
    TPoint FSmallest{0, 0};
    std::deque<TBackendEvent> FPending;
    std::string FClipboard;
    std::string FWindowList;
    bool FDialogPresented = false;
    std::vector<std::string> FMarks;
    bool FTextInput = false;
    TClock::TTime FLastYield{0};
    // The window a press went to keeps the pointer until the buttons are up, as a desktop does.
    TForm* FGrab = nullptr;
    TForm* FHover = nullptr;
    // A frame being dragged by its caption: where the pointer took it, relative to its client.
    TForm* FDragged = nullptr;
    TPoint FDragOffset{0, 0};
    // The last tap, for placing a second one on it.
    TPoint FLastTap{-1000, -1000};
    TClock::TTime FLastTapTime{0};
};

TWebBackend::TWebBackend(int smallestWidth, int smallestHeight) {
    brum_web_init();
    std::array<int, 3> viewport{};
    brum_web_viewport(viewport.data());
    FRatioMilli = std::max(1, viewport[2]);
    FPixelsPerInch =
        std::clamp(MulDiv(DesignPixelsPerInch, FRatioMilli, 1000), MinPixelsPerInch, MaxPixelsPerInch);
    SetScreenLogPixels(FPixelsPerInch);
    FSmallest = TPoint{MulDiv(smallestWidth, FPixelsPerInch, DesignPixelsPerInch),
                       MulDiv(smallestHeight, FPixelsPerInch, DesignPixelsPerInch)};
    FollowViewport();
    FLastYield = FClock.Now();
}

void TWebBackend::FollowViewport() {
    std::array<int, 3> viewport{};
    brum_web_viewport(viewport.data());
    FViewportWidth = std::max(1, viewport[0]);
    FViewportHeight = std::max(1, viewport[1]);
    // Below the main form's minimum the screen keeps the minimum and the page shows it smaller.
    const int width = std::max({FViewportWidth, FMainMinimum.X, FSmallest.X});
    const int height = std::max({FViewportHeight, FMainMinimum.Y, FSmallest.Y});
    const double scale = std::min(
        {1.0, static_cast<double>(FViewportWidth) / width, static_cast<double>(FViewportHeight) / height});
    const bool resized = width != FScreenWidth || height != FScreenHeight;
    FScreenWidth = width;
    FScreenHeight = height;
    // A canvas given its size again loses its pixels: only a change sizes it, and it is shown whole.
    if (resized || scale != FScale) {
        FScale = scale;
        brum_web_set_canvas(width, height, scale);
        if (resized) {
            FScreen.SetScreen(width, height, FPixelsPerInch);
        } else {
            FScreen.Compose(Rect(0, 0, width, height));
        }
    }
    if (FMain != nullptr && (FMain->ClientWidth() != width || FMain->ClientHeight() != height)) {
        FPending.push_back(
            TBackendEvent{.Kind = bekResize, .Window = FMain, .Width = width, .Height = height});
    }
    // A dialog the new screen cuts off is centred again.
    for (TWebWindow* window : FScreen.Windows()) {
        if (!window->Shown || !window->Framed) continue;
        const TRect outer = FScreen.OuterRect(*window);
        if (outer.Left < 0 || outer.Top < 0 || outer.Right > width || outer.Bottom > height) Center(*window);
    }
    FlushToPage();
}

void TWebBackend::Center(TWebWindow& window) {
    const TRect outer = FScreen.OuterRect(window);
    const TRect client = FScreen.ClientRect(window);
    const int left = (FScreenWidth - outer.Width()) / 2 + (client.Left - outer.Left);
    const int top = std::max(0, (FScreenHeight - outer.Height()) / 2) + (client.Top - outer.Top);
    FScreen.MoveClientTo(window, TPoint{left, top});
}

void TWebBackend::ShowWindow(TForm& form, TForm* /*modalOwner*/) {
    // The first form shown is the main form: it covers the screen, framed by nothing.
    if (FMain == nullptr) FMain = &form;
    TWebWindow& window = FScreen.Window(form);
    window.Caption = form.Caption();
    window.Framed = !IsMain(form) && form.BorderStyle() != bsNone;
    if (IsMain(form)) {
        FMainMinimum = TPoint{form.MinClientWidth(), form.MinClientHeight()};
        FScreen.MoveClientTo(window, TPoint{0, 0});
        FollowViewport();
    } else {
        Center(window);
    }
    FScreen.Show(window);
    // As a window system exposes a new window, so the loop wakes and paints it at once.
    FPending.push_back(TBackendEvent{
        .Kind = bekExpose, .Window = &form, .Width = form.ClientWidth(), .Height = form.ClientHeight()});
}

void TWebBackend::HideWindow(TForm& form) {
    if (TWebWindow* window = FScreen.Find(form)) FScreen.Hide(*window);
    if (FGrab == &form) FGrab = nullptr;
    if (FHover == &form) FHover = nullptr;
    if (FDragged == &form) FDragged = nullptr;
}

void TWebBackend::DestroyWindow(TForm& form) {
    HideWindow(form);
    FScreen.Forget(form);
    if (FMain == &form) FMain = nullptr;
}

void TWebBackend::SetCaption(TForm& form, const std::string& caption) {
    if (TWebWindow* window = FScreen.Find(form)) {
        window->Caption = caption;
        FScreen.Redraw(*window);
    }
}

void TWebBackend::SetWindowBounds(TForm& form, int /*left*/, int /*top*/, int /*clientWidth*/,
                                  int /*clientHeight*/) {
    TWebWindow* window = FScreen.Find(form);
    if (window == nullptr || !window->Shown) return;
    if (IsMain(form)) {
        // The main form's size is the screen's: anything else is answered with the screen's size.
        FollowViewport();
        return;
    }
    FScreen.Hide(*window);
    Center(*window);
    FScreen.Show(*window);
}

void TWebBackend::SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) {
    if (!IsMain(form)) return;
    FMainMinimum = TPoint{clientWidth, clientHeight};
    FollowViewport();
}

void TWebBackend::ActivateWindow(TForm& form) {
    TWebWindow* window = FScreen.Find(form);
    if (window == nullptr) return;
    if (window->Shown && !IsMain(form)) FScreen.Show(*window);
    // Active and inactive captions differ: each framed window is drawn again when its state does.
    for (TWebWindow* other : FScreen.Windows()) {
        const bool active = other == window;
        if (other->Active == active) continue;
        other->Active = active;
        FScreen.Redraw(*other);
    }
}

void TWebBackend::Present(TForm& form, std::span<const TRect> rects) {
    TWebWindow* window = FScreen.Find(form);
    if (window == nullptr) return;
    for (const TRect& r : rects) {
        FScreen.ComposeClient(*window, r);
    }
    // The page notes when the first dialog reached the screen painted (the start-up's name dialog).
    if (!IsMain(form) && !FDialogPresented) {
        FDialogPresented = true;
        FMarks.emplace_back("first dialog");
    }
}

// The shown windows, bottom first, as JSON for the page (the browser tests find dialogs by it, as
// the desktop tests ask the window manager).
std::string TWebBackend::WindowList() {
    std::string json = "[";
    for (TWebWindow* window : FScreen.Windows()) {
        if (!window->Shown) continue;
        std::string caption;
        for (char c : window->Caption) {
            if (c == '"' || c == '\\') caption += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) caption += c;
        }
        const TRect client = FScreen.ClientRect(*window);
        const TRect outer = FScreen.OuterRect(*window);
        if (json.size() > 1) json += ',';
        json += "{\"caption\":\"" + caption + "\",\"active\":" + (window->Active ? "true" : "false") +
                ",\"client\":[" + std::to_string(client.Left) + ',' + std::to_string(client.Top) + ',' +
                std::to_string(client.Width()) + ',' + std::to_string(client.Height()) + "],\"outer\":[" +
                std::to_string(outer.Left) + ',' + std::to_string(outer.Top) + ',' +
                std::to_string(outer.Width()) + ',' + std::to_string(outer.Height()) + "]}";
    }
    return json + "]";
}

void TWebBackend::FlushToPage() {
    if (std::string list = WindowList(); list != FWindowList) {
        FWindowList = std::move(list);
        brum_web_windows(FWindowList.c_str());
    }
    for (const TRect& r : FScreen.TakeChanged()) {
        brum_web_present(FScreen.Pixels(), FScreen.Width(), FScreen.Height(), r.Left, r.Top, r.Width(),
                         r.Height());
    }
    for (const std::string& mark : FMarks) {
        brum_web_mark(mark.c_str());
    }
    FMarks.clear();
}

void TWebBackend::UpdateTextInput() {
    // The page's text box is focused while a text box of the program has the focus of the active
    // form, so a phone shows its keyboard for the name and hides it again afterwards.
    const TForm* active = Application != nullptr ? Application->ActiveForm() : nullptr;
    const bool wanted = active != nullptr && dynamic_cast<const TEdit*>(active->ActiveControl()) != nullptr;
    if (wanted == FTextInput) return;
    FTextInput = wanted;
    brum_web_text_input(wanted ? 1 : 0);
}

void TWebBackend::Yield(int milliseconds) {
    FlushToPage();
    UpdateTextInput();
    brum_web_wait(milliseconds);
    FLastYield = FClock.Now();
}

bool TWebBackend::WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) {
    while (true) {
        if (TakeEvent(event)) return true;
        const TClock::TTime now = FClock.Now();
        if (deadline && *deadline <= now) return false;
        int milliseconds = -1;
        if (deadline) {
            // Rounded up, so that the timer is due when the wait ends.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
            milliseconds = static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30));
        }
        Yield(milliseconds);
    }
}

bool TWebBackend::PollEvent(TBackendEvent& event) {
    if (TakeEvent(event)) return true;
    // A program kept busy by its timers still lets the page draw and take input now and then.
    if (FClock.Now() - FLastYield >= YieldInterval) {
        Yield(0);
        return TakeEvent(event);
    }
    return false;
}

bool TWebBackend::TakeEvent(TBackendEvent& event) {
    while (true) {
        if (!FPending.empty()) {
            event = std::move(FPending.front());
            FPending.pop_front();
            return true;
        }
        TPageInput input;
        if (!NextPageInput(input)) return false;
        if (Translate(input, event)) return true;
    }
}

bool TWebBackend::Translate(const TPageInput& input, TBackendEvent& event) {
    switch (input.Kind) {
    case peKeyDown:
    case peKeyUp:
        // Keys and text go to the active form (a null window): the modal one while it shows.
        event = TBackendEvent{
            .Kind = input.Kind == peKeyDown ? bekKeyDown : bekKeyUp, .Shift = input.Shift, .Key = input.Key};
        return true;
    case peText:
        event = TBackendEvent{.Kind = bekText, .Text = input.Text};
        return true;
    case peResize:
        FollowViewport();
        return false;
    default:
        return TranslatePointer(input, event);
    }
}

void TWebBackend::SnapDoubleTap(const TPageInput& input, TPoint& at) {
    const TClock::TTime now = FClock.Now();
    const int slack = MulDiv(TapSlack, FRatioMilli, 1000);
    const bool second = now - FLastTapTime <= std::chrono::milliseconds(Application->DoubleClickTime) &&
                        std::abs(at.X - FLastTap.X) <= slack && std::abs(at.Y - FLastTap.Y) <= slack;
    if (second) {
        at = FLastTap;
        FLastTap = TPoint{-1000, -1000};
    } else {
        FLastTap = at;
    }
    FLastTapTime = now;
    (void)input;
}

bool TWebBackend::TranslatePointer(const TPageInput& input, TBackendEvent& event) {
    TPoint at{input.X, input.Y};
    if (FDragged != nullptr) {
        // A dialog dragged by its caption follows the pointer and keeps its caption on the screen.
        TWebWindow* window = FScreen.Find(*FDragged);
        const TRect client = FScreen.ClientRect(*window);
        const int left =
            std::clamp(at.X - FDragOffset.X, -client.Width() / 2, FScreenWidth - client.Width() / 2);
        const int top = std::clamp(at.Y - FDragOffset.Y, client.Top - FScreen.CaptionRect(*window).Top,
                                   FScreenHeight - MulDiv(8, FPixelsPerInch, 96));
        FScreen.MoveClientTo(*window, TPoint{left, top});
        if (input.Kind == pePointerUp) FDragged = nullptr;
        return false;
    }
    if (input.Kind == pePointerDown && input.Touch) SnapDoubleTap(input, at);
    TWebWindow* under = FScreen.WindowAt(at);
    TForm* target = FGrab != nullptr ? FGrab : under != nullptr ? under->Form : nullptr;
    if (input.Kind == pePointerDown && under != nullptr && FScreen.CaptionRect(*under).Contains(at.X, at.Y)) {
        const bool mayMove = Application->ModalForm() == nullptr || Application->ModalForm() == under->Form;
        if (mayMove) {
            FDragged = under->Form;
            FDragOffset = TPoint{at.X - under->ClientAt.X, at.Y - under->ClientAt.Y};
        }
        return false;
    }
    // The rest of a frame takes presses without passing them on.
    if (input.Kind == pePointerDown && FGrab == nullptr && under != nullptr && under->Framed &&
        !FScreen.ClientRect(*under).Contains(at.X, at.Y)) {
        return false;
    }
    if (FHover != nullptr && FHover != target && FGrab == nullptr) {
        FPending.push_back(TBackendEvent{.Kind = bekMouseLeave, .Window = FHover});
        FHover = nullptr;
    }
    if (target == nullptr) return !FPending.empty() && TakeEvent(event);
    const TWebWindow* window = FScreen.Find(*target);
    const TBackendEventKind kinds[] = {bekMouseDown, bekMouseUp, bekMouseMove, bekMouseLeave};
    TBackendEvent mouse{.Kind = kinds[input.Kind],
                        .Window = target,
                        .X = at.X - window->ClientAt.X,
                        .Y = at.Y - window->ClientAt.Y,
                        .Button = input.Button,
                        .Shift = input.Shift};
    if (input.Kind == pePointerDown) FGrab = target;
    if (input.Kind == pePointerUp) FGrab = nullptr;
    FHover = input.Kind == pePointerLeave ? nullptr : target;
    // A press on a window first makes it the focused one, as a click on a desktop window does.
    if (input.Kind == pePointerDown && Application->ActiveForm() != target) {
        FPending.push_back(TBackendEvent{.Kind = bekFocus, .Window = target});
    }
    FPending.push_back(std::move(mouse));
    return TakeEvent(event);
}
} // namespace

std::unique_ptr<TBackend> MakeWebBackend(int smallestWidth, int smallestHeight) {
    return std::make_unique<TWebBackend>(smallestWidth, smallestHeight);
}

void ShowProgramEnd(const std::string& reason) {
    brum_web_ended(reason.c_str());
}
