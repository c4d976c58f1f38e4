// The display font's stand-in in the boxes the windows give it: every indicator text, a line of
// capitals with accents and tails, and the name box's line are drawn whole inside their boxes.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontEngine.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
TFont MakeFont(const char* name, int height, TFontStyles style, TColor color) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    f.SetColor(color);
    return f;
}

// Pixels of a rectangle of the bitmap that are not of the ground colour.
int CountInk(const TBitmap& b, const TRect& r, TColor ground) {
    int ink = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            ink += b.Pixels(x, y) != ground ? 1 : 0;
        }
    }
    return ink;
}

// The pixels a text inks when nothing stops it: drawn on a bitmap far larger than the text.
int UnclippedInk(const TFont& font, const std::string& text, TColor ground) {
    TBitmap b(400, 120, pf32bit);
    TCanvas& canvas = b.Canvas();
    canvas.Brush.Color = ground;
    canvas.FillRect(Rect(0, 0, 400, 120));
    canvas.Brush.Style = bsClear;
    canvas.Font = font;
    canvas.TextOut(40, 40, text);
    return CountInk(b, Rect(0, 0, 400, 120), ground);
}

std::vector<std::string> Numbers(int first, int last, const char* suffix) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n) {
        texts.push_back(std::to_string(n) + suffix);
    }
    return texts;
}

// Every time the clock shows, from 00:00 to 03:00.
std::vector<std::string> ClockTexts() {
    std::vector<std::string> texts;
    for (int s = 0; s <= 180; ++s) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2d:%.2d", s / 60, s % 60);
        texts.emplace_back(text);
    }
    return texts;
}

// Names in capitals, as the name box holds them (Latin and Cyrillic), with the letters that reach
// highest (Й, Ё) and lowest (Д, Ц, Щ, Q, J).
const std::vector<std::string> Names = {"ЩЁЙДЦ", "ДЦЩЙЁ", "ЁЖИК", "ЙОД", "QUJG", "JOY"};

constexpr TColor Orange = 0x000080FF;

// A label of the main window's indicator panel, as its form describes it.
struct TLabelBox {
    const char* Name;
    int Left, Top, Width, Height;
    const char* Family;
    int FontHeight;
    TFontStyles Style;
    TColor Color;
    TAlignment Alignment;
    bool AutoSize;
    const char* Shown; // on the picture: the widest text
    std::vector<std::string> Texts;
};

const std::vector<TLabelBox>& IndicatorPanel() {
    static const std::vector<TLabelBox> boxes = {
        {"Label2",
         612,
         8,
         45,
         13,
         "Crystal",
         -11,
         {fsBold},
         clLime,
         taRightJustify,
         false,
         "150",
         Numbers(0, 150, "")},
        {"Label3", 582, 8, 26, 14, "Arial Cyr", -11, {}, clWhite, taRightJustify, true, "Счёт", {}},
        {"Label4", 564, 24, 44, 14, "Arial Cyr", -11, {}, clWhite, taRightJustify, true, "Процент", {}},
        {"Label5",
         612,
         24,
         45,
         13,
         "Crystal",
         -11,
         {fsBold},
         clLime,
         taRightJustify,
         false,
         "100%",
         Numbers(0, 100, "%")},
        {"Label6", 671, 8, 33, 14, "Arial Cyr", -11, {}, clWhite, taRightJustify, true, "Время", {}},
        {"Label7",
         712,
         8,
         81,
         33,
         "Crystal",
         -32,
         {fsBold},
         clLime,
         taLeftJustify,
         false,
         "03:00",
         ClockTexts()},
        {"Label8", 578, 48, 30, 14, "Arial Cyr", -11, {}, clWhite, taRightJustify, true, "Игрок", {}},
        {"Label9", 616, 48, 177, 33, "Crystal", -32, {fsBold}, Orange, taLeftJustify, false, "ЩЁЙДЦ", Names},
    };
    return boxes;
}

class DisplayFontBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(812);
        form->SetClientHeight(121);
        panel = TComponent::Create<TPanel>(form);
        panel->SetParent(form);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clBlack);
        panel->SetBounds(0, 0, 812, 121);
        form->Show();
        kit.Run();
    }

    TLabel* MakeLabel(const TLabelBox& box) {
        auto* label = TComponent::Create<TLabel>(form);
        label->SetParent(panel);
        label->SetAutoSize(box.AutoSize);
        label->SetBounds(box.Left, box.Top, box.Width, box.Height);
        label->SetAlignment(box.Alignment);
        label->SetTransparent(true);
        label->SetFont(MakeFont(box.Family, box.FontHeight, box.Style, box.Color));
        label->SetCaption(box.Shown);
        return label;
    }

    TUiKit kit;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
};
} // namespace

TEST(DisplayFont, ItsStandInIsDrawnWithItsCellAtTheCharacterHeight) {
    TFontEngine& engine = TFontEngine::Instance();
    const auto crystal = engine.Resolve("Crystal", true, false);
    EXPECT_EQ(crystal.Family, "Play");
    EXPECT_TRUE(crystal.CellAsCharacterHeight);
    EXPECT_FALSE(engine.Resolve("Arial Cyr", false, false).CellAsCharacterHeight);
    EXPECT_FALSE(engine.Resolve("Play", true, false).CellAsCharacterHeight);

    TBitmap b(1, 1, pf32bit);
    TCanvas& canvas = b.Canvas();
    for (int height : {11, 32}) {
        canvas.Font = MakeFont("Crystal", -height, {fsBold}, clLime);
        EXPECT_EQ(canvas.TextHeight("03:00"), height);
        canvas.Font.SetHeight(height);
        EXPECT_EQ(canvas.TextHeight("03:00"), height);
        // Play under its own name keeps its own proportions, and so does the stand-in for Arial.
        canvas.Font = MakeFont("Play", -height, {fsBold}, clLime);
        EXPECT_GT(canvas.TextHeight("03:00"), height);
        canvas.Font = MakeFont("Arial Cyr", -height, {}, clWhite);
        EXPECT_GT(canvas.TextHeight("Счёт"), height);
    }
}

// Drawn by the labels themselves: everything each text inks lies inside its label, and it fits the
// label's width as measured.
TEST_F(DisplayFontBoxes, EveryIndicatorTextIsDrawnWholeInsideItsLabel) {
    for (const TLabelBox& box : IndicatorPanel()) {
        if (box.Texts.empty()) continue;
        TLabel* label = MakeLabel(box);
        TCanvas& measure = form->Surface().Canvas();
        measure.Font = label->Font();
        EXPECT_LE(measure.TextHeight(box.Shown), box.Height) << box.Name;
        for (const std::string& text : box.Texts) {
            label->SetCaption(text);
            kit.Run();
            EXPECT_LE(measure.TextWidth(text), box.Width) << box.Name << " " << text;
            EXPECT_EQ(CountInk(form->Surface(), label->BoundsRect(), clBlack),
                      UnclippedInk(label->Font(), text, clBlack))
                << box.Name << ": part of \"" << text << "\" falls outside the label";
        }
        label->Free();
        kit.Run();
    }
}

// The name box: the edit's line, with its border and its own margins, holds a whole line of
// capitals; the caret and selection band, a cell high, fit inside too. The dialog's look is kept
// beside the test as name-box.bmp.
TEST(DisplayFont, TheNameBoxHoldsAWholeLineOfCapitals) {
    TUiKit kit;
    TForm* form = nullptr;
    kit.App().CreateForm(form);
    form->SetClientWidth(355);
    form->SetClientHeight(83);
    form->SetColor(clGreen);
    auto* edit = TComponent::Create<TEdit>(form);
    edit->SetParent(form);
    edit->SetBounds(8, 32, 249, 40);
    edit->SetColor(clLime);
    edit->SetFont(MakeFont("Crystal", -32, {}, clWindowText));
    form->Show();
    kit.Run();
    // Inside the two-pixel sunken edge.
    const TRect inner = Rect(8 + 2, 32 + 2, 8 + 249 - 2, 32 + 40 - 2);
    for (const std::string& name : Names) {
        edit->SetText(name);
        kit.Run();
        EXPECT_EQ(CountInk(form->Surface(), inner, clLime), UnclippedInk(edit->Font(), name, clLime))
            << "part of \"" << name << "\" falls outside the name box";
    }
    // Focused with the whole text selected, as the dialog opens: the band (a cell high, one pixel
    // below the inner top) and the text inside it are within the inner area, and nothing is lime.
    edit->SetText(Names.front());
    edit->SetFocus();
    edit->SelectAll();
    kit.Run();
    const int cell = form->Surface().Canvas().TextHeight("Ё");
    EXPECT_LE(1 + cell, inner.Height());
    const TRect band = Rect(inner.Left + 1, inner.Top + 1, inner.Left + 2, inner.Top + 1 + cell);
    EXPECT_EQ(CountInk(form->Surface(), band, clLime), band.Width() * band.Height());
    form->Surface().SaveToFile("name-box.bmp");
}

// The whole indicator panel as the main window lays it out, each label with its first text: no
// label's ink reaches outside its box. The picture is kept beside the test as display-font.bmp
// for people to look at.
TEST_F(DisplayFontBoxes, ThePanelsLabelsStayInTheirBoxesSideBySide) {
    int inkInBoxes = 0;
    for (const TLabelBox& box : IndicatorPanel()) {
        inkInBoxes +=
            UnclippedInk(MakeFont(box.Family, box.FontHeight, box.Style, box.Color), box.Shown, clBlack);
        MakeLabel(box);
    }
    kit.Run();
    EXPECT_EQ(CountInk(form->Surface(), form->ClientRect(), clBlack), inkInBoxes);
    form->Surface().SaveToFile("display-font.bmp");
}
