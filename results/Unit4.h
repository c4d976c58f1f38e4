// TForm4: the player-name dialog, a prompt, an edit box in capitals and an "ОК" button.
#pragma once

#include "platform/ui/Form.h"

#include <functional>
#include <string>

class TEdit;
class TLabel;
class TOrvCoolBtn;

// Created once at start-up by the program (app/main.cpp), after the main window, and built from its
// description, Unit4.dfm; the main window shows it modally.
// The edit box keeps its text between openings; each opening selects it all, so typing replaces
// the previous name. "ОК" is enabled exactly while the box is not empty; it and Enter confirm,
// Escape and the close box leave without a name.
class TForm4 : public TForm {
public:
    explicit TForm4(TComponent* owner);
    ~TForm4() override;

    // Called with the confirmed name (Latin letters in capitals) before the dialog closes; a modal
    // showing then answers mrOk, a dialog closed any other way mrCancel.
    std::function<void(const std::string&)> OnNameConfirmed;

    // The components, owned by the form.
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TOrvCoolBtn* OrvCoolBtn1 = nullptr;

    void FormActivate(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void OrvCoolBtn1Click(TObject* Sender);

private:
    void Confirm();
};

// The one name dialog, made by the main window with Application->CreateForm(Form4); null until
// then and again once it has been freed.
extern TForm4* Form4;
