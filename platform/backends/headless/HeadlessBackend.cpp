// The headless backend: windows as records, virtual time, and the scripted input of the tests.
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <algorithm>

THeadlessBackend::THeadlessBackend() {
    FClock.MakeVirtual();
}

void THeadlessBackend::PushEvent(const TBackendEvent& event) {
    TItem item;
    item.Kind = TItem::ikEvent;
    item.Event = event;
    Enqueue(std::move(item));
}

void THeadlessBackend::PushAdvance(TClock::TTime duration) {
    TItem item;
    item.Kind = TItem::ikAdvance;
    item.Duration = duration;
    Enqueue(std::move(item));
}

void THeadlessBackend::PushAction(std::function<void()> action) {
    TItem item;
    item.Kind = TItem::ikAction;
    item.Action = std::move(action);
    Enqueue(std::move(item));
}

void THeadlessBackend::Enqueue(TItem item) {
    if (FActionDepth == 0) {
        FScript.push_back(std::move(item));
        return;
    }
    // Scripted by a running action: after what the actions have scripted so far, before the rest.
    FScript.insert(FScript.begin() + static_cast<std::ptrdiff_t>(FFrontItems), std::move(item));
    ++FFrontItems;
}

THeadlessBackend::TItem THeadlessBackend::TakeFront() {
    TItem item = std::move(FScript.front());
    FScript.pop_front();
    if (FFrontItems > 0) {
        --FFrontItems;
    }
    return item;
}

void THeadlessBackend::ClearScript() {
    FScript.clear();
    FFrontItems = 0;
    FAdvanceTarget.reset();
}

void THeadlessBackend::SetScreen(const TRect& screen, const TRect& workArea) {
    FScreen = screen;
    FWorkArea = workArea;
}

void THeadlessBackend::SetPixelsPerInch(int pixelsPerInch) {
    FPixelsPerInch = std::clamp(pixelsPerInch, MinPixelsPerInch, MaxPixelsPerInch);
    SetScreenLogPixels(FPixelsPerInch);
}

THeadlessBackend::TWindow& THeadlessBackend::Window(const TForm& form) {
    for (TWindow& w : FWindows) {
        if (w.Form == &form) return w;
    }
    FWindows.push_back(TWindow{&form, false, form.Caption(), nullptr, TPoint{0, 0}});
    return FWindows.back();
}

const THeadlessBackend::TWindow* THeadlessBackend::FindWindow(const TForm& form) const {
    for (const TWindow& w : FWindows) {
        if (w.Form == &form) return &w;
    }
    return nullptr;
}

bool THeadlessBackend::WindowShown(const TForm& form) const {
    const TWindow* w = FindWindow(form);
    return w != nullptr && w->Shown;
}

const std::string& THeadlessBackend::WindowCaption(const TForm& form) const {
    static const std::string none;
    const TWindow* w = FindWindow(form);
    return w != nullptr ? w->Caption : none;
}

const TForm* THeadlessBackend::TransientOwner(const TForm& form) const {
    const TWindow* w = FindWindow(form);
    return w != nullptr ? w->Owner : nullptr;
}

void THeadlessBackend::ShowWindow(TForm& form, TForm* modalOwner) {
    TWindow& w = Window(form);
    w.Shown = true;
    w.Caption = form.Caption();
    w.Owner = modalOwner;
    w.MinimumSize = TPoint{form.MinClientWidth(), form.MinClientHeight()};
}

void THeadlessBackend::SetMinimumClientSize(TForm& form, int clientWidth, int clientHeight) {
    Window(form).MinimumSize = TPoint{clientWidth, clientHeight};
}

TPoint THeadlessBackend::MinimumClientSize(const TForm& form) const {
    const TWindow* w = FindWindow(form);
    return w != nullptr ? w->MinimumSize : TPoint{0, 0};
}

void THeadlessBackend::HideWindow(TForm& form) {
    Window(form).Shown = false;
    if (FFocused == &form) FFocused = nullptr;
}

void THeadlessBackend::DestroyWindow(TForm& form) {
    std::erase_if(FWindows, [&](const TWindow& w) { return w.Form == &form; });
    if (FFocused == &form) FFocused = nullptr;
    // Scripted events aimed at this window can no longer be delivered.
    std::erase_if(FScript,
                  [&](const TItem& i) { return i.Kind == TItem::ikEvent && i.Event.Window == &form; });
    FFrontItems = std::min(FFrontItems, FScript.size());
}

void THeadlessBackend::SetCaption(TForm& form, const std::string& caption) {
    Window(form).Caption = caption;
}

void THeadlessBackend::SetWindowBounds(TForm&, int, int, int, int) {}

void THeadlessBackend::ActivateWindow(TForm& form) {
    FFocused = &form;
}

void THeadlessBackend::Present(TForm& form, std::span<const TRect> rects) {
    ++FPresentCount;
    // Kept for the tests that look at them; a long run without them keeps only the latest.
    if (FPresented.size() >= 4096) FPresented.erase(FPresented.begin(), FPresented.begin() + 2048);
    FPresented.push_back(TPresentation{&form, std::vector<TRect>(rects.begin(), rects.end())});
}

bool THeadlessBackend::RunFrontActions(bool* ran) {
    while (!FScript.empty() && FScript.front().Kind == TItem::ikAction) {
        std::function<void()> action = TakeFront().Action;
        // What the action scripts comes next, before the rest of the script; the rest stays in the
        // queue meanwhile, so a loop the action opens (a modal dialog) takes from it too.
        ++FActionDepth;
        if (ran != nullptr) {
            *ran = true;
        }
        try {
            action();
        } catch (...) {
            --FActionDepth;
            throw;
        }
        --FActionDepth;
    }
    return !FScript.empty();
}

bool THeadlessBackend::WaitEvent(TBackendEvent& event, std::optional<TClock::TTime> deadline) {
    FTimePassed = false;
    while (true) {
        if (FAdvanceTarget) {
            // Time passed in this wait: the timers due by now tick before anything else is taken.
            FTimePassed = true;
            if (deadline && *deadline < *FAdvanceTarget) {
                FClock.SetTime(*deadline);
                return false;
            }
            FClock.SetTime(*FAdvanceTarget);
            FAdvanceTarget.reset();
            return false;
        }
        bool ranAction = false;
        if (!RunFrontActions(&ranAction)) {
            // The script ended with actions: the wait is over without an event, and the loop goes
            // round to see what they did.
            if (ranAction) {
                return false;
            }
            std::string who = "the message loop";
            if (Application != nullptr && Application->ModalForm() != nullptr) {
                const TForm* modal = Application->ModalForm();
                who = "the modal loop of \"" + (modal->Name().empty() ? modal->Caption() : modal->Name()) +
                      "\"";
            }
            throw EScriptExhausted(who + " waits for input, but nothing more is scripted");
        }
        TItem item = TakeFront();
        if (item.Kind == TItem::ikEvent) {
            event = std::move(item.Event);
            return true;
        }
        FAdvanceTarget = FClock.Now() + item.Duration;
    }
}

bool THeadlessBackend::PollEvent(TBackendEvent& event) {
    if (FTimePassed) {
        FTimePassed = false;
        return false;
    }
    if (FAdvanceTarget || !RunFrontActions() || FScript.front().Kind != TItem::ikEvent) return false;
    event = TakeFront().Event;
    return true;
}
