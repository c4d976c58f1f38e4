// TSampleForm: a small window that exercises the control layer for the tests (not part of the game).
#pragma once

#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PaintBox.h"
#include "platform/Panel.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"

#include <functional>
#include <string>
#include <vector>

// A panel with a picture and labels, a paint box that draws a mark where it is pressed, an edit box
// in capitals, a clock label that a one-second timer advances, a button that opens a modal dialog
// while the clock goes on, and a close query asked through the message box. Every handler appends
// a word to Log, so tests can check the order of events.
class TSampleForm : public TForm {
public:
    explicit TSampleForm(TComponent* owner);

    TPanel* Panel1;
    TImage* Image1;
    TLabel* Label1;
    TLabel* ClockLabel;
    TPaintBox* PB;
    TEdit* Edit1;
    TSpeedButton* DialogButton;
    TTimer* Timer1;

    int Seconds = 0;
    std::vector<std::string> Log;
    // The answer of the last close query and the dialog's last result.
    TModalResult LastQueryAnswer = mrNone;
    TModalResult LastDialogResult = mrNone;
    // F2 enables the running clock timer again: the milliseconds since its last tick then, and
    // from then to its next tick, are logged as "reenable:<before>:<after>" (a timer that kept its
    // period gives a sum of about one second).
    std::function<long()> NowMs;
    long LastTickMs = 0;
    long ReenabledMs = -1;
    // Called from the destroy handler, before anything is freed.
    std::function<void(TSampleForm&)> OnDestroyed;

    static constexpr TColor MarkColor = clRed;
    static constexpr TColor BoardColor = clWhite;

    void FormActivate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void PBPaint(TObject* Sender);
    void PBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PBDblClick(TObject* Sender);
    void PBMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PBClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void DialogButtonClick(TObject* Sender);
};

// The modal dialog the sample opens: a caption, a label and a button that closes it with mrOk.
class TSampleDialog : public TForm {
public:
    explicit TSampleDialog(TComponent* owner);
    TLabel* Label1;
    TSpeedButton* OkButton;
    int Activations = 0;
};
