// The test kit: scripting input for the headless backend and reading the results.
#include "tests/kit/UiKit.h"

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <stdexcept>

TUiKit::TUiKit() {
    auto backend = std::make_unique<THeadlessBackend>();
    FBackend = backend.get();
    FApplication = std::make_unique<TApplication>(std::move(backend));
}

TUiKit::~TUiKit() {
    Finish();
}

void TUiKit::Finish() {
    if (FApplication == nullptr) return;
    FBackend->ClearScript();
    FApplication.reset();
}

TUiKit& TUiKit::Push(TBackendEventKind kind, TForm* form, int x, int y) {
    TBackendEvent e;
    e.Kind = kind;
    e.Window = form;
    e.X = x;
    e.Y = y;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::Move(TForm* form, int x, int y) {
    return Push(bekMouseMove, form, x, y);
}

TUiKit& TUiKit::Press(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    Move(form, x, y);
    TBackendEvent e;
    e.Kind = bekMouseDown;
    e.Window = form;
    e.X = x;
    e.Y = y;
    e.Button = button;
    e.Shift = shift;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::Release(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    TBackendEvent e;
    e.Kind = bekMouseUp;
    e.Window = form;
    e.X = x;
    e.Y = y;
    e.Button = button;
    e.Shift = shift;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::Click(TForm* form, int x, int y, TMouseButton button) {
    Press(form, x, y, button);
    return Release(form, x, y, button);
}

TUiKit& TUiKit::DoubleClick(TForm* form, int x, int y) {
    Click(form, x, y);
    return Click(form, x, y);
}

TUiKit& TUiKit::Leave(TForm* form) {
    return Push(bekMouseLeave, form);
}

TUiKit& TUiKit::Click(TControl& control) {
    TForm* form = control.ParentForm();
    TPoint o = control.FormOrigin();
    return Click(form, o.X + control.Width() / 2, o.Y + control.Height() / 2);
}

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
    TBackendEvent e;
    e.Kind = bekKeyDown;
    e.Window = form;
    e.Key = key;
    e.Shift = shift;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::KeyUp(TForm* form, WORD key, TShiftState shift) {
    TBackendEvent e;
    e.Kind = bekKeyUp;
    e.Window = form;
    e.Key = key;
    e.Shift = shift;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::Key(TForm* form, WORD key, TShiftState shift) {
    KeyDown(form, key, shift);
    return KeyUp(form, key, shift);
}

TUiKit& TUiKit::Type(TForm* form, const std::string& utf8) {
    TBackendEvent e;
    e.Kind = bekText;
    e.Window = form;
    e.Text = utf8;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::CloseBox(TForm* form) {
    return Push(bekClose, form);
}

TUiKit& TUiKit::Resize(TForm* form, int clientWidth, int clientHeight) {
    TBackendEvent e;
    e.Kind = bekResize;
    e.Window = form;
    e.Width = clientWidth;
    e.Height = clientHeight;
    FBackend->PushEvent(e);
    return *this;
}

TUiKit& TUiKit::Quit() {
    return Push(bekQuit, nullptr);
}

TUiKit& TUiKit::Advance(std::chrono::milliseconds duration) {
    FBackend->PushAdvance(duration);
    return *this;
}

TUiKit& TUiKit::Then(std::function<void()> action) {
    FBackend->PushAction(std::move(action));
    return *this;
}

void TUiKit::Run() {
    while (!FBackend->ScriptEmpty() && !App().Terminated()) {
        App().HandleMessage();
    }
    App().ProcessMessages();
}

TColor TUiKit::Pixel(TForm& form, int x, int y) {
    return form.Surface().Pixels(x, y);
}

TControl* TUiKit::Find(TForm& form, const std::string& name) {
    return dynamic_cast<TControl*>(form.FindComponent(name));
}

std::chrono::milliseconds TUiKit::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(FBackend->Clock().Now());
}
