// The player-name dialog: reading its description, keeping "ОК" in step with the text, confirming.
//
// The edit box itself turns letters into capitals as they are typed (Latin and Cyrillic); confirming
// upper-cases the ASCII letters once more, so a name that reached the box some other way is stored
// the same way. Nothing else is changed: the box only ever holds characters a result line can store.
#include "results/Unit4.h"

#include "controls/Orvcool.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "results/GameForm.h"

TForm4* Form4 = nullptr;

namespace {
std::string AsciiUpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
} // namespace

TForm4::TForm4(TComponent* owner) : TForm(owner) {
    TFormBindings bindings;
    bindings.Handler("FormActivate", this, &TForm4::FormActivate)
        .Handler("Edit1Change", this, &TForm4::Edit1Change)
        .Handler("Edit1KeyDown", this, &TForm4::Edit1KeyDown)
        .Handler("OrvCoolBtn1Click", this, &TForm4::OrvCoolBtn1Click)
        .Field("Label1", Label1)
        .Field("Edit1", Edit1)
        .Field("OrvCoolBtn1", OrvCoolBtn1);
    ReadGameForm(*this, "TForm4", "Unit4.dfm", bindings);
}

TForm4::~TForm4() {
    if (Form4 == this) Form4 = nullptr;
}

void TForm4::FormActivate(TObject*) {
    Edit1->SelectAll();
    Edit1->SetFocus();
}

void TForm4::Edit1Change(TObject*) {
    OrvCoolBtn1->SetEnabled(!Edit1->Text().empty());
}

void TForm4::Edit1KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN) {
        Confirm();
    } else if (Key == VK_ESCAPE) {
        Close();
    }
}

void TForm4::OrvCoolBtn1Click(TObject*) {
    Confirm();
}

void TForm4::Confirm() {
    // The condition that enables "ОК"; Enter on an empty box does nothing.
    if (Edit1->Text().empty()) return;
    if (OnNameConfirmed) OnNameConfirmed(AsciiUpperCase(Edit1->Text()));
    if (Modal()) {
        SetModalResult(mrOk);
    } else {
        Close();
    }
}
