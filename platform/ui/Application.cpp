// The message loop: events in batches, coalesced timers, painting and one presentation per batch.
#include "platform/ui/Application.h"

#include "platform/ui/Control.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {
TShiftState ButtonBit(TMouseButton button) {
    switch (button) {
    case mbLeft:
        return ssLeft;
    case mbRight:
        return ssRight;
    default:
        return ssMiddle;
    }
}

TShiftState ModifierBit(WORD key) {
    switch (key) {
    case VK_SHIFT:
        return ssShift;
    case VK_CONTROL:
        return ssCtrl;
    case VK_MENU:
        return ssAlt;
    default:
        return 0;
    }
}
} // namespace

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr), FBackend(std::move(backend)) {
    assert(Application == nullptr && "one application at a time");
    Application = this;
    // A request left from an application before this one is not this one's.
    TakeTerminationRequest();
    InstallTerminationHandlers();
    FBackend->SetWakeHandle(TerminationWakeHandle());
    SetScreenLogPixels(FBackend->PixelsPerInch());
}

TApplication::~TApplication() {
    // The forms go first, while the application and its backend still serve them.
    BeforeDestruction();
    Application = nullptr;
    // The handlers stay: the rest of the exit is not to be cut short by another signal either.
    FBackend.reset();
    SetScreenLogPixels(DesignPixelsPerInch);
}

void TApplication::SetIcon(const TBitmap* icon) {
    FBackend->SetIcon(icon);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
    if (FMainForm != nullptr && ShowMainForm) FMainForm->Show();
    while (!FTerminated) {
        HandleMessage();
    }
}

void TApplication::ProcessMessages() {
    ProcessBatch(false);
}

void TApplication::HandleMessage() {
    ProcessBatch(true);
}

void TApplication::ProcessBatch(bool wait) {
    TBackendEvent event;
    if (TakeTerminationRequest()) Terminate();
    if (wait && !FTerminated) {
        std::optional<TClock::TTime> due = NextTimerDue();
        if (!due || *due > Clock().Now()) {
            if (FBackend->WaitEvent(event, due)) DispatchEvent(event);
        }
    }
    // Everything already queued belongs to this batch; a bound keeps a flood from starving timers.
    for (int i = 0; i < 256 && FBackend->PollEvent(event); ++i) {
        DispatchEvent(event);
    }
    if (TakeTerminationRequest()) Terminate();
    FireTimers();
    PaintAndPresent();
}

std::optional<TClock::TTime> TApplication::NextTimerDue() const {
    std::optional<TClock::TTime> due;
    for (const TTimer* t : FTimers) {
        if (!due || t->Due() < *due) due = t->Due();
    }
    return due;
}

void TApplication::TimerScheduled(TTimer& timer, bool scheduled) {
    auto it = std::find(FTimers.begin(), FTimers.end(), &timer);
    if (scheduled && it == FTimers.end()) FTimers.push_back(&timer);
    if (!scheduled && it != FTimers.end()) FTimers.erase(it);
}

void TApplication::FireTimers() {
    TClock::TTime now = Clock().Now();
    std::vector<TTimer*> due;
    for (TTimer* t : FTimers) {
        if (t->Due() <= now) due.push_back(t);
    }
    std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->Due() < b->Due(); });
    for (TTimer* t : due) {
        // An earlier handler may have stopped, restarted or freed this timer.
        if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end() || t->Due() > now) continue;
        t->Tick(now);
    }
}

void TApplication::PaintAndPresent() {
    for (TForm* form : std::vector<TForm*>(FVisibleForms)) {
        if (std::find(FVisibleForms.begin(), FVisibleForms.end(), form) == FVisibleForms.end()) continue;
        form->PaintInvalid();
        const std::vector<TRect> dirty = form->TakeDirty();
        if (!dirty.empty()) FBackend->Present(*form, dirty);
    }
}

int TApplication::GetSystemMetrics(TSystemMetric metric) {
    switch (metric) {
    case SM_CXSCREEN:
        return FBackend->ScreenRect().Width();
    case SM_CYSCREEN:
        return FBackend->ScreenRect().Height();
    case SM_CXMAXIMIZED:
        return FBackend->WorkArea().Width() + 2 * TFrameMetrics::SizeableBorder;
    case SM_CYMAXIMIZED:
        return FBackend->WorkArea().Height() + 2 * TFrameMetrics::SizeableBorder;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return TFrameMetrics::SizeableBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return TFrameMetrics::DialogBorder;
    case SM_CYCAPTION:
        return TFrameMetrics::Caption;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    }
    return 0;
}

int TApplication::FitPixelsPerInch(int designClientWidth, int designClientHeight) {
    constexpr int step = DesignPixelsPerInch / 4;
    const TRect work = FBackend->WorkArea();
    // The client area alone: the frame is the window system's own and may be none at all (a window
    // that draws its decorations itself, a maximised one), so a client area as wide as the work
    // area still counts as fitting.
    const auto fits = [&](int ppi) {
        return MulDiv(designClientWidth, ppi, DesignPixelsPerInch) <= work.Width() &&
               MulDiv(designClientHeight, ppi, DesignPixelsPerInch) <= work.Height();
    };
    int ppi = std::clamp(FBackend->PixelsPerInch(), MinPixelsPerInch, MaxPixelsPerInch);
    while (ppi > DesignPixelsPerInch && !fits(ppi)) {
        ppi = std::max(DesignPixelsPerInch, (ppi - 1) / step * step);
    }
    SetScreenLogPixels(ppi);
    return ppi;
}

TPoint TApplication::MaxClientSize() {
    // A backend that knows no screen still gets a bound, the size of a large screen's.
    constexpr int unknownScreen = 4096;
    const TRect screen = FBackend->ScreenRect();
    const TRect work = FBackend->WorkArea();
    const int width = std::max(screen.Width(), work.Width());
    const int height = std::max(screen.Height(), work.Height());
    return {2 * (width > 0 ? width : unknownScreen), 2 * (height > 0 ? height : unknownScreen)};
}

void TApplication::SetActiveForm(TForm* form, bool raiseEvent) {
    if (form == FActiveForm) return;
    TForm* previous = FActiveForm;
    FActiveForm = form;
    if (previous != nullptr) previous->Deactivate();
    if (form != nullptr) {
        FBackend->ActivateWindow(*form);
        if (raiseEvent) form->Activate();
    }
}

void TApplication::FormShown(TForm& form) {
    if (std::find(FVisibleForms.begin(), FVisibleForms.end(), &form) == FVisibleForms.end()) {
        FVisibleForms.push_back(&form);
    }
    if (ModalForm() == nullptr || ModalForm() == &form) SetActiveForm(&form, true);
}

void TApplication::FormHidden(TForm& form) {
    std::erase(FVisibleForms, &form);
    if (FCaptureControl != nullptr && FCaptureControl->ParentForm() == &form) FCaptureControl = nullptr;
    if (FLastPress.Window == &form) FLastPress.Valid = false;
    if (FActiveForm != &form) return;
    // The window below takes the focus back, without an activate event: it was active before.
    TForm* next = nullptr;
    for (auto it = FModalStack.rbegin(); it != FModalStack.rend() && next == nullptr; ++it) {
        if (*it != &form && (*it)->Visible()) next = *it;
    }
    if (next == nullptr && FMainForm != nullptr && FMainForm != &form && FMainForm->Visible()) {
        next = FMainForm;
    }
    if (next == nullptr) {
        for (TForm* f : FVisibleForms) {
            if (f != &form) next = f;
        }
    }
    FActiveForm = nullptr;
    form.Deactivate();
    if (next != nullptr) {
        FActiveForm = next;
        FBackend->ActivateWindow(*next);
    }
}

void TApplication::BeginModal(TForm& form) {
    FModalStack.push_back(&form);
    // Whatever held the mouse in the other windows lets go, and hears of it (a hot button would
    // otherwise stay drawn hot under the dialog and after it).
    if (TControl* held = FCaptureControl) {
        FCaptureControl = nullptr;
        held->CancelMode();
    }
}

void TApplication::EndModal(TForm& form) {
    std::erase(FModalStack, &form);
}

void TApplication::SetCaptureControl(TControl* control) {
    FCaptureControl = control;
}

bool TApplication::AcceptsInput(const TForm& form) const {
    if (!form.Visible() || !form.Enabled()) return false;
    return ModalForm() == nullptr || ModalForm() == &form;
}

void TApplication::DispatchEvent(const TBackendEvent& event) {
    if (event.Kind == bekQuit) {
        // The system ends the session: close in order, without asking.
        Terminate();
        return;
    }
    TForm* form = event.Window;
    if (form == nullptr) form = ModalForm() != nullptr ? ModalForm() : FActiveForm;
    if (form == nullptr) return;
    switch (event.Kind) {
    case bekClose:
        if (AcceptsInput(*form)) form->Close();
        break;
    case bekExpose:
        form->MarkPresented(Bounds(event.X, event.Y, event.Width, event.Height));
        break;
    case bekResize:
        form->ClientResized(event.Width, event.Height);
        break;
    case bekFocus:
        if (ModalForm() != nullptr && ModalForm() != form) {
            FBackend->ActivateWindow(*ModalForm());
        } else if (form != FActiveForm && form->Visible()) {
            SetActiveForm(form, true);
        }
        break;
    case bekKeyDown:
        FModifiers |= ModifierBit(event.Key);
        if (AcceptsInput(*form)) form->DispatchKeyDown(event.Key, event.Shift | FModifiers);
        break;
    case bekKeyUp:
        FModifiers &= ~ModifierBit(event.Key);
        if (AcceptsInput(*form)) form->DispatchKeyUp(event.Key, event.Shift | FModifiers);
        break;
    case bekText:
        if (AcceptsInput(*form)) form->DispatchText(event.Text);
        break;
    case bekMouseDown:
    case bekMouseUp:
    case bekMouseMove:
    case bekMouseLeave:
        DispatchMouse(event, *form);
        break;
    case bekQuit:
        break;
    }
}

void TApplication::DispatchMouse(const TBackendEvent& event, TForm& form) {
    if (event.Kind == bekMouseDown) FButtons |= ButtonBit(event.Button);
    if (event.Kind == bekMouseUp) FButtons &= ~ButtonBit(event.Button);
    if (!AcceptsInput(form)) return;
    // Only a control holding the capture must hear that the pointer has gone.
    if (event.Kind == bekMouseLeave && FCaptureControl == nullptr) return;

    TMouseInput input;
    input.Action = event.Kind == bekMouseDown ? maDown : event.Kind == bekMouseUp ? maUp : maMove;
    input.Button = event.Button;
    input.DoubleClick = event.Kind == bekMouseDown && RecordPress(event, form);
    input.Shift = event.Shift | FModifiers | FButtons;
    TPoint at = event.Kind == bekMouseLeave ? TPoint{-1, -1} : TPoint{event.X, event.Y};
    TControl& target = MouseTarget(form, at);
    const TPoint origin = target.FormOrigin();
    input.X = at.X - origin.X;
    input.Y = at.Y - origin.Y;
    target.MouseInput(input);
}

bool TApplication::RecordPress(const TBackendEvent& event, TForm& form) {
    const TClock::TTime now = Clock().Now();
    const int slackX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const int slackY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The second press of a pair is a double-click; the press after it starts a new pair.
    const bool dbl = FLastPress.Valid && !FLastPress.WasDouble && FLastPress.Window == &form &&
                     FLastPress.Button == event.Button &&
                     now - FLastPress.Time <= std::chrono::milliseconds(DoubleClickTime) &&
                     std::abs(event.X - FLastPress.X) <= slackX && std::abs(event.Y - FLastPress.Y) <= slackY;
    FLastPress = TLastPress{&form, event.Button, now, event.X, event.Y, dbl, true};
    return dbl;
}

TControl& TApplication::MouseTarget(TForm& form, TPoint& at) {
    TControl* target = FCaptureControl;
    if (target != nullptr && target->ParentForm() != &form) {
        // Captured by a control of another window: translate through the screen.
        TForm* other = target->ParentForm();
        if (other == nullptr) {
            FCaptureControl = nullptr;
            target = nullptr;
        } else {
            // Client areas stand where their windows do (the backends place them so).
            at.X += form.Left() - other->Left();
            at.Y += form.Top() - other->Top();
        }
    }
    if (target == nullptr) target = form.ControlAtPos(at.X, at.Y, false);
    return target != nullptr ? *target : form;
}
