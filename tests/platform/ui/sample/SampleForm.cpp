// The sample window of the control-layer tests: the reading of its descriptions and its handlers.
#include "tests/platform/ui/sample/SampleForm.h"

#include "assets/Assets.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The descriptions, compiled in from Sample.dfm and SampleDialog.dfm by the build, the same way
// as the files of assets/.
extern const std::uint8_t BrumAssetData_SampleFormDescription[];
// Byte counts of the compiled-in descriptions, paired with the arrays above.
extern const std::size_t BrumAssetSize_SampleFormDescription;
extern const std::uint8_t BrumAssetData_SampleDialogDescription[];
extern const std::size_t BrumAssetSize_SampleDialogDescription;

namespace {
// Views over the static arrays, built once at static initialization; the bytes are not copied.
const std::span<const std::uint8_t> SampleFormBytes(BrumAssetData_SampleFormDescription,
                                                    BrumAssetSize_SampleFormDescription);
const std::span<const std::uint8_t> SampleDialogBytes(BrumAssetData_SampleDialogDescription,
                                                      BrumAssetSize_SampleDialogDescription);

// Both forms' classes, registered once, before the first description naming them is read.
void RegisterSampleClasses() {
    // The lambda runs only on the first call (a function-local static), so creating either form
    // any number of times registers the two classes just once.
    static const bool registered = [] {
        // Each class is registered under its own name with "TForm" given as its base.
        TClassRegistry::Global().RegisterClass<TSampleForm>("TSampleForm", "TForm");
        TClassRegistry::Global().RegisterClass<TSampleDialog>("TSampleDialog", "TForm");
        return true;
    }();
    (void)registered;
}
} // namespace

// Returns the form description as text over the same bytes; the view is not null-terminated and
// stays valid for the program's lifetime.
std::string_view TSampleForm::DescriptionText() {
    return {reinterpret_cast<const char*>(SampleFormBytes.data()), SampleFormBytes.size()};
}

TFileResolver TSampleForm::Resolver() {
    // "Sample.dfm" and "SampleDialog.dfm" map to the embedded descriptions; every other name goes
    // to FindAsset, so files named inside them resolve like those in assets/.
    return [](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
        if (name == "Sample.dfm") return SampleFormBytes;
        if (name == "SampleDialog.dfm") return SampleDialogBytes;
        return FindAsset(name);
    };
}

TSampleForm::TSampleForm(TComponent* owner) : TForm(owner) {
    RegisterSampleClasses();
    // Ties handler names in the description to member functions and component names to the member
    // pointers below.
    TFormBindings bindings;
    bindings.Handler("FormActivate", this, &TSampleForm::FormActivate)
        .Handler("FormCloseQuery", this, &TSampleForm::FormCloseQuery)
        .Handler("FormDestroy", this, &TSampleForm::FormDestroy)
        .Handler("FormKeyDown", this, &TSampleForm::FormKeyDown)
        .Handler("PBPaint", this, &TSampleForm::PBPaint)
        .Handler("PBMouseDown", this, &TSampleForm::PBMouseDown)
        .Handler("PBDblClick", this, &TSampleForm::PBDblClick)
        .Handler("PBMouseUp", this, &TSampleForm::PBMouseUp)
        .Handler("PBClick", this, &TSampleForm::PBClick)
        .Handler("Timer1Timer", this, &TSampleForm::Timer1Timer)
        .Handler("DialogButtonClick", this, &TSampleForm::DialogButtonClick)
        .Field("Panel1", Panel1)
        .Field("Image1", Image1)
        .Field("Label1", Label1)
        .Field("ClockLabel", ClockLabel)
        .Field("PB", PB)
        .Field("Edit1", Edit1)
        .Field("DialogButton", DialogButton)
        .Field("Timer1", Timer1);
    // Read comes after registration and after all bindings are set, since the description names
    // the class and these handlers.
    TFormReader().SetResolver(Resolver()).Read(*this, "Sample.dfm", bindings);
}

void TSampleForm::FormActivate(TObject*) {
    Log.push_back("activate");
    // Each activation gives the edit box the focus, which is why typing reaches it without a
    // click.
    Edit1->SetFocus();
}

void TSampleForm::FormCloseQuery(TObject*, bool& CanClose) {
    Log.push_back("closequery:" + std::to_string(Seconds));
    // MessageDlg is modal while timers keep running, so Seconds before and after the answer can
    // differ, as in "answer:2:2" after a question at 0 s.
    LastQueryAnswer = MessageDlg("Закрыть окно образца?", mtConfirmation, {mbYes, mbCancel}, 0);
    Log.push_back("answer:" + std::to_string(LastQueryAnswer) + ":" + std::to_string(Seconds));
    // Only Yes lets the form close; Cancel leaves it open.
    CanClose = LastQueryAnswer == mrYes;
}

void TSampleForm::FormDestroy(TObject*) {
    Log.push_back("destroy");
    // OnDestroyed is optional and runs after "destroy" is logged, so its copy of Log ends with
    // that entry.
    if (OnDestroyed) OnDestroyed(*this);
}

void TSampleForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    Log.push_back("formkey:" + std::to_string(Key));
    // Escape goes through Close and so through FormCloseQuery.
    if (Key == VK_ESCAPE) Close();
    // Acts only when NowMs is set: logs the time since the last tick and re-enables Timer1; the
    // next Timer1Timer then logs the gap from here to that tick.
    if (Key == VK_F1 + 1 && NowMs) {
        ReenabledMs = NowMs();
        Log.push_back("reenable-at:" + std::to_string(ReenabledMs - LastTickMs));
        Timer1->SetEnabled(true);
    }
}

void TSampleForm::PBPaint(TObject*) {
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = BoardColor;
    canvas.FillRect(PB->ClientRect());
}

void TSampleForm::PBMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Logged for every button before the left-only check, so right presses appear in Log but draw
    // nothing.
    Log.push_back((Shift & ssDouble) != 0 ? "down:double" : "down");
    if (Button != mbLeft) return;
    // Drawn straight onto the window from the handler, as the board does.
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = MarkColor;
    // A 9 by 9 mark from X-4 to X+4, centred on the press point, drawn without any repaint being
    // asked for.
    canvas.FillRect(Rect(X - 4, Y - 4, X + 5, Y + 5));
}

void TSampleForm::PBDblClick(TObject*) {
    Log.push_back("dblclick");
}

void TSampleForm::PBMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    // Under capture the release can fall outside the box, so its client rect decides inside or
    // outside.
    Log.push_back(PB->ClientRect().Contains(X, Y) ? "up:inside" : "up:outside");
}

void TSampleForm::PBClick(TObject*) {
    Log.push_back("click");
}

void TSampleForm::Timer1Timer(TObject*) {
    ++Seconds;
    ClockLabel->SetCaption(std::to_string(Seconds));
    if (NowMs) {
        LastTickMs = NowMs();
        // ReenabledMs of -1 means no pending re-enable; it is reset after each tick so the gap is
        // logged once.
        if (ReenabledMs >= 0) Log.push_back("reenable-next:" + std::to_string(LastTickMs - ReenabledMs));
        ReenabledMs = -1;
    }
}

void TSampleForm::DialogButtonClick(TObject*) {
    Log.push_back("dialog:" + std::to_string(Seconds));
    TSampleDialog* dialog = nullptr;
    // ShowModal returns only once the dialog has a modal result, e.g. mrOk from OkButtonClick,
    // while the main form's timer goes on ticking.
    Application->CreateForm(dialog);
    LastDialogResult = dialog->ShowModal();
    Log.push_back("dialog-closed:" + std::to_string(LastDialogResult) + ":" + std::to_string(Seconds) + ":" +
                  std::to_string(dialog->Activations));
    // Freed only after its Activations count has been read into the log.
    dialog->Free();
}

TSampleDialog::TSampleDialog(TComponent* owner) : TForm(owner) {
    RegisterSampleClasses();
    TFormBindings bindings;
    bindings.Handler("FormActivate", this, &TSampleDialog::FormActivate)
        .Handler("OkButtonClick", this, &TSampleDialog::OkButtonClick)
        .Field("Label1", Label1)
        .Field("OkButton", OkButton);
    // Uses the sample form's resolver so "SampleDialog.dfm" resolves to the embedded description.
    TFormReader().SetResolver(TSampleForm::Resolver()).Read(*this, "SampleDialog.dfm", bindings);
}

void TSampleDialog::FormActivate(TObject*) {
    ++Activations;
}

void TSampleDialog::OkButtonClick(TObject*) {
    // Setting the modal result ends the dialog's ShowModal, which returns mrOk to
    // DialogButtonClick.
    SetModalResult(mrOk);
}
