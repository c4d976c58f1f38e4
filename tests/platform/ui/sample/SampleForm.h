// TSampleForm: a small window that exercises the control layer for the tests (not part of the game).
#pragma once

#include "platform/forms/FormReader.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A panel with a picture and labels, a paint box that draws a mark where it is pressed, an edit box
// in capitals, a clock label that a one-second timer advances, a button that opens a modal dialog
// while the clock goes on, and a close query asked through the message box. Its components,
// settings and handler bindings come from its description, Sample.dfm. Every handler appends a word
// to Log, so tests can check the order of events.
class TSampleForm : public TForm {
public:
    explicit TSampleForm(TComponent* owner);

    // Finds the sample's descriptions (Sample.dfm, SampleDialog.dfm), which the program carries,
    // and everything else (the picture) among the embedded files.
    static TFileResolver Resolver();
    // The text of Sample.dfm as it is on disk.
    static std::string_view DescriptionText();

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* ClockLabel = nullptr;
    TPaintBox* PB = nullptr;
    TEdit* Edit1 = nullptr;
    TSpeedButton* DialogButton = nullptr;
    TTimer* Timer1 = nullptr;

    int Seconds = 0;
    std::vector<std::string> Log;
    // The answer of the last close query and the dialog's last result.
    TModalResult LastQueryAnswer = mrNone;
    TModalResult LastDialogResult = mrNone;
    // F2 enables the running clock timer again: the milliseconds since its last tick then, and
    // from then to its next tick, are logged as "reenable-at:<before>" and "reenable-next:<after>"
    // (a timer that kept its period gives a sum of about one second).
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
// Built from SampleDialog.dfm.
class TSampleDialog : public TForm {
public:
    explicit TSampleDialog(TComponent* owner);

    TLabel* Label1 = nullptr;
    TSpeedButton* OkButton = nullptr;
    int Activations = 0;

    void FormActivate(TObject* Sender);
    void OkButtonClick(TObject* Sender);
};
