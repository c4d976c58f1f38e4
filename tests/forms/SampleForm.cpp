// The described sample window: its handlers and the reading of its description.
#include "tests/forms/SampleForm.h"

#include "assets/Assets.h"

#include <fstream>
#include <iterator>

// Reads the whole description file as raw bytes. If the file cannot be opened, the stream yields
// no characters and the result is empty.
std::string TDescribedSampleForm::DescriptionText() {
    std::ifstream file(std::string(BRUM_FORMS_TEST_DIR) + "/Sample.dfm", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sample.dfm is served from text that is read once, on first lookup, and kept in a function-local
// static. Its span therefore stays valid for the rest of the program, and every resolver returned
// shares it. Any other name goes to FindAsset.
TFileResolver TDescribedSampleForm::Resolver() {
    return [](std::string_view name) -> std::optional<std::span<const std::uint8_t>> {
        static const std::string text = DescriptionText();
        if (name == "Sample.dfm")
            return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                 text.size());
        return FindAsset(name);
    };
}

TDescribedSampleForm::TDescribedSampleForm(TComponent* owner) : TForm(owner) {
    // Registers the class on the first construction only, so the description's TSampleForm class
    // name maps to this type.
    static const bool registered = [] {
        TClassRegistry::Global().RegisterClass<TDescribedSampleForm>("TSampleForm", "TForm");
        return true;
    }();
    (void)registered;

    // Names in the description are bound to handlers and fields before Read. Read sets the fields,
    // so Edit1 and the others are usable only after it returns.
    TFormBindings bindings;
    bindings.Handler("FormActivate", this, &TDescribedSampleForm::FormActivate)
        .Handler("FormCloseQuery", this, &TDescribedSampleForm::FormCloseQuery)
        .Handler("FormDestroy", this, &TDescribedSampleForm::FormDestroy)
        .Handler("FormKeyDown", this, &TDescribedSampleForm::FormKeyDown)
        .Handler("PBPaint", this, &TDescribedSampleForm::PBPaint)
        .Handler("PBMouseDown", this, &TDescribedSampleForm::PBMouseDown)
        .Handler("PBDblClick", this, &TDescribedSampleForm::PBDblClick)
        .Handler("PBMouseUp", this, &TDescribedSampleForm::PBMouseUp)
        .Handler("PBClick", this, &TDescribedSampleForm::PBClick)
        .Handler("Timer1Timer", this, &TDescribedSampleForm::Timer1Timer)
        .Handler("DialogButtonClick", this, &TDescribedSampleForm::DialogButtonClick)
        .Field("Panel1", Panel1)
        .Field("Image1", Image1)
        .Field("Label1", Label1)
        .Field("ClockLabel", ClockLabel)
        .Field("PB", PB)
        .Field("Edit1", Edit1)
        .Field("DialogButton", DialogButton)
        .Field("Timer1", Timer1);
    TFormReader().SetResolver(Resolver()).Read(*this, "Sample.dfm", bindings);
}

void TDescribedSampleForm::FormActivate(TObject*) {
    Log.push_back("activate");
    Edit1->SetFocus();
}

void TDescribedSampleForm::FormCloseQuery(TObject*, bool& CanClose) {
    Log.push_back("closequery");
    // Closing is always allowed; the query is only logged.
    CanClose = true;
}

void TDescribedSampleForm::FormDestroy(TObject*) {
    Log.push_back("destroy");
}

void TDescribedSampleForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    // The key is logged before Escape closes the form, so the close is always preceded by its log
    // entry.
    Log.push_back("formkey:" + std::to_string(Key));
    if (Key == VK_ESCAPE) Close();
}

void TDescribedSampleForm::PBPaint(TObject*) {
    // Fills the whole client area on each paint, which wipes any marks left by mouse presses.
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = BoardColor;
    canvas.FillRect(PB->ClientRect());
}

void TDescribedSampleForm::PBMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    Log.push_back("down");
    // Every button is logged, but only the left button draws.
    if (Button != mbLeft) return;
    TCanvas& canvas = PB->Canvas();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = MarkColor;
    // Draws a 9-by-9 square centred on the press, since the right and bottom edges are exclusive.
    // For example, X = 10 covers 6 to 14.
    canvas.FillRect(Rect(X - 4, Y - 4, X + 5, Y + 5));
}

void TDescribedSampleForm::PBDblClick(TObject*) {
    Log.push_back("dblclick");
}

void TDescribedSampleForm::PBMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Log.push_back("up");
}

void TDescribedSampleForm::PBClick(TObject*) {
    Log.push_back("click");
}

void TDescribedSampleForm::Timer1Timer(TObject*) {
    // Seconds counts timer ticks, and the label shows that count.
    ++Seconds;
    ClockLabel->SetCaption(std::to_string(Seconds));
}

void TDescribedSampleForm::DialogButtonClick(TObject*) {
    Log.push_back("dialog");
}
