// The test kit: scripting input for the headless backend and reading the results.
#include "tests/kit/UiKit.h"

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <stdexcept>
#include <string>
#include <utility>

// The backend's raw pointer is taken before the unique_ptr is moved into the application, because
// after the move `backend` is empty. FBackend stays usable only while FApplication exists.
TUiKit::TUiKit() {
    auto backend = std::make_unique<THeadlessBackend>();
    FBackend = backend.get();
    FApplication = std::make_unique<TApplication>(std::move(backend));
}

// If Finish was already called, FApplication is null and this second call returns at once.
TUiKit::~TUiKit() {
    Finish();
}

void TUiKit::Finish() {
    if (FApplication == nullptr) return;
    // Script entries still queued, including Then actions that capture this kit, are dropped
    // before the application is destroyed.
    FBackend->ClearScript();
    FApplication.reset();
}

namespace {
// The kit's one way to make an event: its kind and window, then what that kind carries.
struct TScriptEvent : TBackendEvent {
    // Only the kind and window are set here. Every other field keeps TBackendEvent's default until
    // a chained setter below fills it, so each event is built in one expression.
    TScriptEvent(TBackendEventKind kind, TForm* form) {
        Kind = kind;
        Window = form;
    }
    TScriptEvent& At(int x, int y) {
        X = x;
        Y = y;
        return *this;
    }
    TScriptEvent& With(TMouseButton button, TShiftState shift) {
        Button = button;
        Shift = shift;
        return *this;
    }
    // The WORD overload, against the TMouseButton one above, is what separates a key event from a
    // button event.
    TScriptEvent& With(WORD key, TShiftState shift) {
        Key = key;
        Shift = shift;
        return *this;
    }
    TScriptEvent& With(std::string text) {
        Text = std::move(text);
        return *this;
    }
    TScriptEvent& Sized(int width, int height) {
        Width = width;
        Height = height;
        return *this;
    }
};
} // namespace

// Events go onto the backend's script only; nothing is handled until Run. Returning *this lets
// calls chain.
TUiKit& TUiKit::Push(const TBackendEvent& event) {
    FBackend->PushEvent(event);
    return *this;
}

TUiKit& TUiKit::Move(TForm* form, int x, int y) {
    return Push(TScriptEvent(bekMouseMove, form).At(x, y));
}

// A move to the same point is queued before the button goes down. Release queues no move, so it
// acts wherever the pointer last was.
TUiKit& TUiKit::Press(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    Move(form, x, y);
    return Push(TScriptEvent(bekMouseDown, form).At(x, y).With(button, shift));
}

TUiKit& TUiKit::Release(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    return Push(TScriptEvent(bekMouseUp, form).At(x, y).With(button, shift));
}

// Queues three events. For example, Click(f, 10, 20) gives a move to (10,20), a down and an up,
// all at the same virtual time.
TUiKit& TUiKit::Click(TForm* form, int x, int y, TMouseButton button) {
    Press(form, x, y, button);
    return Release(form, x, y, button);
}

// Six events and no Advance between them, so both clicks fall at the same virtual time.
TUiKit& TUiKit::DoubleClick(TForm* form, int x, int y) {
    Click(form, x, y);
    return Click(form, x, y);
}

TUiKit& TUiKit::Leave(TForm* form) {
    return Push(TScriptEvent(bekMouseLeave, form));
}

// Aims at the centre in the form's client coordinates, with integer division. For example, an
// origin of (30,40) with width 81 and height 20 gives (70,50).
TUiKit& TUiKit::Click(TControl& control) {
    TForm* form = control.ParentForm();
    TPoint o = control.FormOrigin();
    return Click(form, o.X + control.Width() / 2, o.Y + control.Height() / 2);
}

// The lookup is deferred to the action's turn: the lambda copies the name and prefers the modal
// form over the active one. Click then pushes its events from inside the action. logic_error is
// thrown when there is no form or no such control.
TUiKit& TUiKit::ClickOn(const std::string& controlName) {
    return Then([this, controlName] {
        TForm* form = App().ModalForm() != nullptr ? App().ModalForm() : App().ActiveForm();
        TControl* control = form != nullptr ? Find(*form, controlName) : nullptr;
        if (control == nullptr) {
            throw std::logic_error("no control \"" + controlName + "\" on the active form");
        }
        Click(*control);
    });
}

TUiKit& TUiKit::KeyDown(TForm* form, WORD key, TShiftState shift) {
    return Push(TScriptEvent(bekKeyDown, form).With(key, shift));
}

TUiKit& TUiKit::KeyUp(TForm* form, WORD key, TShiftState shift) {
    return Push(TScriptEvent(bekKeyUp, form).With(key, shift));
}

// The down and up carry the same shift state.
TUiKit& TUiKit::Key(TForm* form, WORD key, TShiftState shift) {
    KeyDown(form, key, shift);
    return KeyUp(form, key, shift);
}

TUiKit& TUiKit::Type(TForm* form, const std::string& utf8) {
    return Push(TScriptEvent(bekText, form).With(utf8));
}

TUiKit& TUiKit::CloseBox(TForm* form) {
    return Push(TScriptEvent(bekClose, form));
}

TUiKit& TUiKit::Resize(TForm* form, int clientWidth, int clientHeight) {
    return Push(TScriptEvent(bekResize, form).Sized(clientWidth, clientHeight));
}

// Density and FormerDensity have no chained setter, so they are set on a named event.
TUiKit& TUiKit::Density(TForm* form, int density, int former) {
    TScriptEvent event(bekDensity, form);
    event.Density = density;
    event.FormerDensity = former;
    return Push(event);
}

// The quit event belongs to no window.
TUiKit& TUiKit::Quit() {
    return Push(TScriptEvent(bekQuit, nullptr));
}

// Only queues the time step; the clock moves when Run reaches it.
TUiKit& TUiKit::Advance(std::chrono::milliseconds duration) {
    FBackend->PushAdvance(duration);
    return *this;
}

TUiKit& TUiKit::Then(std::function<void()> action) {
    FBackend->PushAction(std::move(action));
    return *this;
}

// Stops when the script is used up or the application has terminated, and in the second case
// anything left stays queued. The closing ProcessMessages handles whatever the last entry left
// pending.
void TUiKit::Run() {
    while (!FBackend->ScriptEmpty() && !App().Terminated()) {
        App().HandleMessage();
    }
    App().ProcessMessages();
}

TColor TUiKit::Pixel(TForm& form, int x, int y) {
    return form.Surface().Pixels(x, y);
}

// Null both when no component has that name and when the component found is not a TControl.
TControl* TUiKit::Find(TForm& form, const std::string& name) {
    return dynamic_cast<TControl*>(form.FindComponent(name));
}

// duration_cast truncates toward zero to whole milliseconds.
std::chrono::milliseconds TUiKit::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(FBackend->Clock().Now());
}
