// The sample window of the control-layer tests.
#include "tests/ui/sample/SampleForm.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <string>

TSampleForm::TSampleForm(TComponent* owner) : TForm(owner) {
    SetName("SampleForm");
    SetCaption("Образец");
    SetClientWidth(420);
    SetClientHeight(300);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font().SetName("Arial");
    Font().SetHeight(-13);
    KeyPreview = true;

    Panel1 = Create<TPanel>(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(64);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetColor(clBlack);

    Image1 = Create<TImage>(this);
    Image1->SetName("Image1");
    Image1->SetParent(Panel1);
    Image1->SetAutoSize(true);
    // A small picture drawn here: horizontal bands from dark blue to teal.
    Image1->Picture().SetSize(96, 64);
    // Each pixel gets green 2·x (at most 190 at x = 95) and blue 128 + y (at most 191 at y = 63),
    // so both stay within a byte; pixel (10, 20), for example, is RGB(0, 20, 148). Changed is
    // called once, after the whole loop.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            Image1->Picture().SetPixels(
                x, y, RGB(0, static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(128 + y)));
    Image1->Picture().Changed();

    Label1 = Create<TLabel>(this);
    Label1->SetName("Label1");
    Label1->SetParent(Panel1);
    Label1->SetLeft(108);
    Label1->SetTop(8);
    Label1->SetTransparent(true);
    Label1->Font().SetColor(clWhite);
    Label1->Font().SetHeight(-16);
    Label1->Font().SetStyle({fsBold});
    Label1->SetCaption("Проба окон");

    ClockLabel = Create<TLabel>(this);
    ClockLabel->SetName("ClockLabel");
    ClockLabel->SetParent(Panel1);
    ClockLabel->SetAutoSize(false);
    // With AutoSize off, the box spans 300 to 410, leaving the same 10-pixel right margin as Edit1
    // in the 420-wide form. Right justification keeps a growing count flush with that edge.
    ClockLabel->SetBounds(300, 8, 110, 24);
    ClockLabel->SetAlignment(taRightJustify);
    ClockLabel->Font().SetColor(clLime);
    ClockLabel->Font().SetHeight(-20);
    ClockLabel->SetCaption("0");

    DialogButton = Create<TSpeedButton>(this);
    DialogButton->SetName("DialogButton");
    DialogButton->SetParent(Panel1);
    DialogButton->SetBounds(108, 32, 90, 26);
    DialogButton->SetCaption("Диалог");

    // The panel's 64-pixel top band plus a 10-pixel gap gives the 74 at which the board and the
    // edit start.
    PB = Create<TPaintBox>(this);
    PB->SetName("PB");
    PB->SetParent(this);
    PB->SetBounds(10, 74, 250, 200);

    Edit1 = Create<TEdit>(this);
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    Edit1->SetBounds(270, 74, 140, 30);
    Edit1->SetCharCase(ecUpperCase);
    Edit1->SetColor(clLime);
    Edit1->Font().SetHeight(-18);

    Timer1 = Create<TTimer>(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(1000);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    PB->OnPaint = [this](TObject* s) { PBPaint(s); };
    PB->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PBMouseDown(s, b, sh, x, y);
    };
    PB->OnDblClick = [this](TObject* s) { PBDblClick(s); };
    PB->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PBMouseUp(s, b, sh, x, y);
    };
    PB->OnClick = [this](TObject* s) { PBClick(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    DialogButton->OnClick = [this](TObject* s) { DialogButtonClick(s); };
}

void TSampleForm::FormActivate(TObject*) {
    Log.push_back("activate");
    Edit1->SetFocus();
}

// Seconds is logged before and after the modal question. The two numbers show whether the clock
// ticked while the question was open. Only mrYes lets the form close.
void TSampleForm::FormCloseQuery(TObject*, bool& CanClose) {
    Log.push_back("closequery:" + std::to_string(Seconds));
    LastQueryAnswer = MessageDlg("Закрыть окно образца?", mtConfirmation, {mbYes, mbCancel}, 0);
    Log.push_back("answer:" + std::to_string(LastQueryAnswer) + ":" + std::to_string(Seconds));
    CanClose = LastQueryAnswer == mrYes;
}

void TSampleForm::FormDestroy(TObject*) {
    Log.push_back("destroy");
    if (OnDestroyed) OnDestroyed(*this);
}

// Escape goes through Close, and so through FormCloseQuery. The key after F1 works only when NowMs
// is set. It logs the time since the last tick (tick at 5000, key at 5300 gives "reenable-at:300")
// and enables the timer.
void TSampleForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    Log.push_back("formkey:" + std::to_string(Key));
    if (Key == VK_ESCAPE) Close();
    if (Key == VK_F1 + 1 && NowMs) {
        ReenabledMs = NowMs();
        Log.push_back("reenable-at:" + std::to_string(ReenabledMs - LastTickMs));
        Timer1->SetEnabled(true);
    }
}

// Filling the whole client rectangle with BoardColor also erases every mark drawn in PBMouseDown.
void TSampleForm::PBPaint(TObject*) {
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = BoardColor;
    canvas.FillRect(PB->ClientRect());
}

// Every button is logged, but only the left one draws. A press at (20, 30) fills Rect(16, 26, 25,
// 35), a square around the point.
void TSampleForm::PBMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Log.push_back((Shift & ssDouble) != 0 ? "down:double" : "down");
    if (Button != mbLeft) return;
    // Drawn straight onto the window from the handler, as the board does.
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = MarkColor;
    canvas.FillRect(Rect(X - 4, Y - 4, X + 5, Y + 5));
}

void TSampleForm::PBDblClick(TObject*) {
    Log.push_back("dblclick");
}

// A release is judged by its coordinates against the paint box's own client rectangle. So a press
// inside that ends outside logs "up:outside".
void TSampleForm::PBMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Log.push_back(PB->ClientRect().Contains(X, Y) ? "up:inside" : "up:outside");
}

void TSampleForm::PBClick(TObject*) {
    Log.push_back("click");
}

// The first tick after a re-enable logs its delay from the key press, for example 6300 − 5300
// gives "reenable-next:1000". ReenabledMs then goes back to -1, so later ticks log nothing.
void TSampleForm::Timer1Timer(TObject*) {
    ++Seconds;
    ClockLabel->SetCaption(std::to_string(Seconds));
    if (NowMs) {
        LastTickMs = NowMs();
        if (ReenabledMs >= 0) Log.push_back("reenable-next:" + std::to_string(LastTickMs - ReenabledMs));
        ReenabledMs = -1;
    }
}

// Each click creates a fresh dialog and frees it after ShowModal returns. The log pairs the
// Seconds value before and after, so a running clock shows as two different numbers. It also
// records how often the dialog was activated.
void TSampleForm::DialogButtonClick(TObject*) {
    Log.push_back("dialog:" + std::to_string(Seconds));
    TSampleDialog* dialog = nullptr;
    Application->CreateForm(dialog);
    LastDialogResult = dialog->ShowModal();
    Log.push_back("dialog-closed:" + std::to_string(LastDialogResult) + ":" + std::to_string(Seconds) + ":" +
                  std::to_string(dialog->Activations));
    dialog->Free();
}

TSampleDialog::TSampleDialog(TComponent* owner) : TForm(owner) {
    SetName("SampleDialog");
    SetCaption("Диалог образца");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(220);
    SetClientHeight(90);
    SetColor(clGreen);
    Label1 = Create<TLabel>(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(12, 12, 0, 0);
    Label1->Font().SetColor(clYellow);
    Label1->Font().SetHeight(-16);
    Label1->SetTransparent(true);
    Label1->SetCaption("Часы идут дальше");
    OkButton = Create<TSpeedButton>(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetBounds(72, 50, 76, 28);
    OkButton->SetCaption("ОК");
    // Setting the modal result to mrOk is what ends the ShowModal call in DialogButtonClick.
    OkButton->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    // Activations counts every activation while the dialog lives, which DialogButtonClick reads
    // before freeing it.
    OnActivate = [this](TObject*) { ++Activations; };
}
