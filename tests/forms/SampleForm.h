// TDescribedSampleForm: the control-layer sample window, built from its description Sample.dfm.
#pragma once

#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/FormReader.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PaintBox.h"
#include "platform/Panel.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"

#include <string>
#include <vector>

// The same window as the code-built sample: a panel with a picture, labels and a button, a paint box
// that marks where it is pressed, an edit box in capitals and a one-second clock. Its components,
// settings and handler bindings all come from Sample.dfm. Every handler appends a word to Log.
class TDescribedSampleForm : public TForm {
public:
    explicit TDescribedSampleForm(TComponent* owner);

    // Finds Sample.dfm in the tests' folder and everything else among the embedded files.
    static TFileResolver Resolver();
    // The text of Sample.dfm as it is on disk.
    static std::string DescriptionText();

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
