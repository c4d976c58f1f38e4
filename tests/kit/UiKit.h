// TUiKit: runs real forms on the headless backend and drives them with scripted input.
#pragma once

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"

#include <chrono>
#include <functional>
#include <string>

class TControl;
class TForm;

// One kit per test: it makes the application (virtual clock, no display) and frees it, with every
// form, at the end. Input is scripted first and run afterwards:
//
//     kit.Click(*form, 40, 60).Advance(1000).Key(nullptr, VK_RETURN).Run();
//
// Run hands the script to the message loop, and every loop takes from it in order, the nested
// loops of modal dialogs included: a click that opens a dialog, followed in the script by the keys
// that answer it, does what a user would do. Coordinates are a window's client coordinates. A null
// form means whichever form is active when the event is taken (a dialog that is not open yet when
// the script is written). When a loop waits and the script is empty, Run fails with
// EScriptExhausted naming the waiting dialog.
class TUiKit {
public:
    TUiKit();
    ~TUiKit();
    TUiKit(const TUiKit&) = delete;
    TUiKit& operator=(const TUiKit&) = delete;

    TApplication& App() { return *FApplication; }
    THeadlessBackend& Backend() { return *FBackend; }

    // Mouse input. Press and Click move the pointer there first, as a real mouse does.
    TUiKit& Move(TForm* form, int x, int y);
    TUiKit& Press(TForm* form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
    TUiKit& Release(TForm* form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
    TUiKit& Click(TForm* form, int x, int y, TMouseButton button = mbLeft);
    // Two clicks within the double-click time (the second press arrives as a double-click).
    TUiKit& DoubleClick(TForm* form, int x, int y);
    TUiKit& Leave(TForm* form);
    // A click at the centre of a control, or of the control of that name on the active form
    // (looked up when the click's turn comes).
    TUiKit& Click(TControl& control);
    TUiKit& ClickOn(const std::string& controlName);

    // Keyboard: a virtual key down and up, and typed text.
    TUiKit& Key(TForm* form, WORD key, TShiftState shift = 0);
    TUiKit& KeyDown(TForm* form, WORD key, TShiftState shift = 0);
    TUiKit& KeyUp(TForm* form, WORD key, TShiftState shift = 0);
    TUiKit& Type(TForm* form, const std::string& utf8);

    // The window's close box; a termination request from the system.
    TUiKit& CloseBox(TForm* form);
    // The window system gives the window a new client size (the user dragged its frame).
    TUiKit& Resize(TForm* form, int clientWidth, int clientHeight);
    TUiKit& Quit();

    // Lets virtual time pass; the timers due meanwhile tick at their times.
    TUiKit& Advance(std::chrono::milliseconds duration);
    TUiKit& Advance(int milliseconds) { return Advance(std::chrono::milliseconds(milliseconds)); }
    // Runs `action` when its turn comes (for looking at a dialog while it is open).
    TUiKit& Then(std::function<void()> action);

    // Hands the script to the message loop until it is used up, then paints and presents.
    void Run();

    // Ends the program now as the executable does after its loop: the application goes and frees
    // every form (their destroy handlers run). Nothing of the kit may be used afterwards.
    void Finish();

    // Reading back.
    TColor Pixel(TForm& form, int x, int y);
    // The control of that name on the form (searched through the form's components), or null.
    static TControl* Find(TForm& form, const std::string& name);
    // Elapsed virtual time since the kit started.
    std::chrono::milliseconds Now();

private:
    TUiKit& Push(const TBackendEvent& event);

    THeadlessBackend* FBackend = nullptr;
    std::unique_ptr<TApplication> FApplication;
};
