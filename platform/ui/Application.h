// TApplication: the program's message loop, its forms, timers, mouse capture and orderly end.
#pragma once

#include "platform/ui/Backend.h"
#include "platform/ui/Component.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TTimer;

// System metrics the layout asks for.
enum TSystemMetric : std::uint8_t {
    SM_CXSCREEN,
    SM_CYSCREEN,
    SM_CXMAXIMIZED,
    SM_CYMAXIMIZED,
    SM_CXFRAME,
    SM_CYFRAME,
    SM_CXDLGFRAME,
    SM_CYDLGFRAME,
    SM_CYCAPTION,
    SM_CXDOUBLECLK,
    SM_CYDOUBLECLK,
};

// There is one application at a time, reachable as `Application`. It owns the forms made with
// CreateForm and frees them, the last created first (their destroy handlers run), when it goes.
// Everything happens on the thread that runs the loop: a batch of window events, then the due
// timers, then the painting of invalid regions and one presentation per window that changed.
class TApplication : public TComponent {
public:
    explicit TApplication(std::unique_ptr<TBackend> backend);
    ~TApplication() override;

    void Initialize() {}
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }
    // A picture for the windows' icons (kept by the caller); null for none.
    void SetIcon(const TBitmap* icon);

    // Creates a form owned by the application and stores it in `reference` before its OnCreate runs.
    // The first form created is the main form.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>(this);
        reference = form.get();
        if (FMainForm == nullptr) FMainForm = reference;
        InsertComponent(std::move(form));
        reference->AfterConstruction();
    }
    TForm* MainForm() const { return FMainForm; }
    bool ShowMainForm = true;

    // Shows the main form and runs the loop until Terminate.
    void Run();
    // Handles every pending event and due timer without waiting.
    void ProcessMessages();
    // Waits for events or the next timer, then handles one batch.
    void HandleMessage();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    TBackend& Backend() { return *FBackend; }
    TClock& Clock() { return FBackend->Clock(); }
    int GetSystemMetrics(TSystemMetric metric);

    // The density the forms are scaled to (ScreenLogPixels): the screen's, brought down a quarter
    // of the design's density at a time (24 pixels per inch) while a client area that measures
    // `designClientWidth` x `designClientHeight` at 96 would not fit the work area; never below 96
    // this way. For the main window's minimum, before any form is read; answers the
    // density chosen.
    int FitPixelsPerInch(int designClientWidth, int designClientHeight);
    // The largest client area a window may have, however it is asked for: twice the screen each
    // way (a window may straddle two screens), so that no request allocates more than that.
    TPoint MaxClientSize();
    // The time within which a second press counts as a double-click.
    int DoubleClickTime = 500;

    // Forms and focus.
    TForm* ActiveForm() const { return FActiveForm; }
    // The form of the innermost modal showing, or null.
    TForm* ModalForm() const { return FModalStack.empty() ? nullptr : FModalStack.back(); }
    void FormShown(TForm& form);
    void FormHidden(TForm& form);
    void BeginModal(TForm& form);
    void EndModal(TForm& form);
    // Makes the form the active one; raises its OnActivate when `raiseEvent`.
    void SetActiveForm(TForm* form, bool raiseEvent);

    // Mouse capture: the control that receives every mouse message until it lets go.
    TControl* CaptureControl() const { return FCaptureControl; }
    void SetCaptureControl(TControl* control);

    // Timers register while they are scheduled.
    void TimerScheduled(TTimer& timer, bool scheduled);

    // Handles one window event as the loop does; for the backends' callers and the test kit.
    void DispatchEvent(const TBackendEvent& event);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ProcessBatch(bool wait);
    void FireTimers();
    void PaintAndPresent();
    std::optional<TClock::TTime> NextTimerDue() const;
    // A mouse event of the backend, made a TMouseInput for the control it goes to.
    void DispatchMouse(const TBackendEvent& event, TForm& form);
    // Remembers a press; true when it is the second press of a pair, a double-click.
    bool RecordPress(const TBackendEvent& event, TForm& form);
    // The control that takes a mouse event at `at`, form coordinates: the one holding the capture,
    // else the topmost under the pointer, else the form. A capture in another window moves `at`
    // into that window's coordinates.
    TControl& MouseTarget(TForm& form, TPoint& at);
    bool AcceptsInput(const TForm& form) const;

    std::unique_ptr<TBackend> FBackend;
    std::string FTitle;
    TForm* FMainForm = nullptr;
    TForm* FActiveForm = nullptr;
    std::vector<TForm*> FModalStack;
    TControl* FCaptureControl = nullptr;
    std::vector<TTimer*> FTimers;
    std::vector<TForm*> FVisibleForms;
    bool FTerminated = false;

    // The last press, for telling double-clicks from plain presses.
    struct TLastPress {
        TForm* Window = nullptr;
        TMouseButton Button = mbLeft;
        TClock::TTime Time{0};
        int X = 0;
        int Y = 0;
        bool WasDouble = false;
        bool Valid = false;
    } FLastPress;
    // Buttons held, for the shift state of mouse messages.
    TShiftState FButtons = 0;
    TShiftState FModifiers = 0;
};

extern TApplication* Application;
