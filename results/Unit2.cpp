// The hall of fame: reading its description and painting the table.
//
// The paint box has no background of its own, so the emblem shows through; each paint draws the
// header, a two-line separator and one row a line, best first, every row's texts twice (white, then
// the row's colour one pixel up and to the left) with a clear brush. Row heights shrink with rank,
// so the tops are 50, 79, 106, 133, 160, 185, 210 and 235; a ninth line of a longer loaded table falls
// below the box and is not seen. Those are the lengths at 96 pixels per inch: on a denser screen
// every one of them (heights, tops, columns, line widths) is scaled as the form is. The fields come from the
// line readers, which settle how a damaged line reads (its numbers as 0), so a hand-edited file never stops
// the painting.
#include "results/Unit2.h"

#include "controls/Orvcool.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Image.h"
#include "platform/ui/PaintBox.h"
#include "results/GameForm.h"
#include "results/ResultLine.h"
#include "results/ResultsTable.h"

#include <cstdio>

TForm2* Form2 = nullptr;

namespace {
struct TRowStyle {
    int Height;   // cell height in pixels
    TColor Color; // of the second pass
};

constexpr TRowStyle HeaderStyle{26, clBlack};

// The best result large and red, the next three green, the rest blue and smallest.
TRowStyle ResultRowStyle(int index) {
    if (index == 0) return {24, clRed};
    if (index <= 3) return {22, clGreen};
    return {20, clBlue};
}

// Stored seconds as minutes and seconds: 75 is "01:15".
std::string TimeText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", seconds / 60, seconds % 60);
    return text;
}
} // namespace

TForm2::TForm2(TComponent* owner) : TForm(owner) {
    TFormBindings bindings;
    bindings.Handler("FormKeyDown", this, &TForm2::FormKeyDown)
        .Handler("PBPaint", this, &TForm2::PBPaint)
        .Handler("PBClick", this, &TForm2::PBClick)
        .Handler("OrvCoolBtn1Click", this, &TForm2::OrvCoolBtn1Click)
        .Handler("OrvCoolBtn2Click", this, &TForm2::OrvCoolBtn2Click)
        .Field("Image1", Image1)
        .Field("Image2", Image2)
        .Field("OrvCoolBtn1", OrvCoolBtn1)
        .Field("PB", PB)
        .Field("OrvCoolBtn2", OrvCoolBtn2);
    ReadGameForm(*this, "TForm2", "Unit2.dfm", bindings);
    // The emblem is shipped as one 8-bit picture for both windows; the dialog shows it true-colour.
    Image2->Picture().SetPixelFormat(pf24bit);
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::PBPaint(TObject*) {
    const int n = FResults != nullptr ? FResults->Count() : 0;
    const int rank = FResults != nullptr ? FResults->ResultRank() : -1;
    DrawResultRow(ScaleValue(1), "ИГРОК", "СЧЁТ", "ВРЕМЯ", "ДАТА", ScaleValue(HeaderStyle.Height),
                  HeaderStyle.Color, false);

    // The separator: a white line with a black one just above it, 2 pixels wide each.
    TCanvas& canvas = PB->Canvas();
    const int width = PB->ClientWidth();
    const int two = ScaleValue(2);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = two;
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(two, ScaleValue(40));
    canvas.LineTo(width, ScaleValue(40));
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(0, ScaleValue(38));
    canvas.LineTo(width - two, ScaleValue(38));
    canvas.Pen.Width = 1;

    int y = ScaleValue(50);
    for (int i = 0; i < n; ++i) {
        const std::string& line = (*FResults)[i];
        const TRowStyle style = ResultRowStyle(i);
        const int height = ScaleValue(style.Height);
        DrawResultRow(y, ResultName(line), ResultScoreText(line), TimeText(ResultSeconds(line)),
                      ResultDate(line), height, style.Color, i == rank);
        y += height + ScaleValue(5);
    }
}

void TForm2::DrawResultRow(int y, const std::string& name, const std::string& score, const std::string& time,
                           const std::string& date, int height, TColor color, bool highlight) {
    TCanvas& canvas = PB->Canvas();
    const int width = PB->ClientWidth();
    const int one = ScaleValue(1);
    if (highlight) {
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = HighlightColor;
        canvas.FillRect(Rect(0, y - one, width, y + height + one));
    }
    canvas.Brush.Style = bsClear;
    canvas.Font.SetHeight(height);
    canvas.Font.SetColor(clWhite);
    const int nameLeft = ScaleValue(NameLeft);
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass one pixel (at the design density) up and to the left.
        const int p = pass * one;
        canvas.TextRect(Rect(nameLeft - p, y - p - one, ScaleValue(NameRight), y - p + height + one),
                        nameLeft - p, y - p, name);
        canvas.TextOut(ScaleValue(ScoreCentre) - p - canvas.TextWidth(score) / 2, y - p, score);
        canvas.TextOut(ScaleValue(TimeCentre) - p - canvas.TextWidth(time) / 2, y - p, time);
        canvas.TextOut(ScaleValue(DateCentre) - p - canvas.TextWidth(date) / 2, y - p, date);
        canvas.Font.SetColor(color);
    }
}

void TForm2::FormKeyDown(TObject*, WORD&, TShiftState) {
    // Whatever the key, modifiers alone included.
    Close();
}

void TForm2::PBClick(TObject*) {
    Close();
}

void TForm2::OrvCoolBtn1Click(TObject*) {
    Close();
}

void TForm2::OrvCoolBtn2Click(TObject*) {
    const TModalResult answer =
        MessageDlg("Желаете очистить результаты прошлых игр?", mtWarning, {mbYes, mbCancel}, 0);
    if (answer != mrYes || FResults == nullptr) return;
    // ResultRank stays: the table keeps it, and an emptied table has no row to highlight anyway.
    FResults->Clear();
    PB->Repaint();
    if (OnTableCleared) OnTableCleared();
}
