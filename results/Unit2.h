// TForm2: the hall of fame, the score table shown over the emblem, with a close and a clear command.
#pragma once

#include "platform/ui/Form.h"

#include <functional>
#include <string>

class TImage;
class TOrvCoolBtn;
class TPaintBox;
class TResultsTable;

// Created once at start-up by the program (app/main.cpp), after the main window, and built from its
// description, Unit2.dfm; the main window ties it to the table and shows it modally whenever it is
// wanted. Nothing of the table is kept here: every paint reads the table it was given
// (its lines and ResultRank) anew. Any key, a click on the table or "Закрыть" closes it; "Очистить"
// empties the table after a warning question.
class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* owner);
    ~TForm2() override;

    // The table shown and cleared. The main window owns it and keeps it alive as long as this
    // dialog; until it is set, the dialog shows the header alone.
    void SetResults(TResultsTable& table) { FResults = &table; }
    // Called right after a confirmed clear, with the table already empty (the main window saves it).
    std::function<void()> OnTableCleared;

    // The components, owned by the form, in their stacking order.
    TImage* Image1 = nullptr; // the banner, under the two buttons
    TImage* Image2 = nullptr; // the emblem, centred and unscaled, behind the table
    TOrvCoolBtn* OrvCoolBtn1 = nullptr;
    TPaintBox* PB = nullptr;
    TOrvCoolBtn* OrvCoolBtn2 = nullptr;

    // The table's columns on the paint box: the name's left edge and clip, and the centres of the
    // score, time and date.
    static constexpr int NameLeft = 10;
    static constexpr int NameRight = 250;
    static constexpr int ScoreCentre = 280;
    static constexpr int TimeCentre = 370;
    static constexpr int DateCentre = 460;
    // The colour of the band behind the last entered result.
    static constexpr TColor HighlightColor = clLime;

    void PBPaint(TObject* Sender);
    // One row with its top at y: each text drawn in white, then in `color` one pixel up and to the
    // left; `height` is the font's cell height. With `highlight` the row lies on a lime band.
    void DrawResultRow(int y, const std::string& name, const std::string& score, const std::string& time,
                       const std::string& date, int height, TColor color, bool highlight);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void PBClick(TObject* Sender);
    void OrvCoolBtn1Click(TObject* Sender);
    void OrvCoolBtn2Click(TObject* Sender);

private:
    TResultsTable* FResults = nullptr;
};

// The one hall of fame, made by the main window with Application->CreateForm(Form2); null until
// then and again once it has been freed.
extern TForm2* Form2;
