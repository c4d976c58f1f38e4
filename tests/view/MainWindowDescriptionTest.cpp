// The main window as its stored description makes it: the window, the top panel with its banner,
// buttons and indicator labels, the paint box and the timers, each against the values the game's
// layout gives; and every indicator text drawn whole inside its label as the description places it.
#include "tests/view/MainWindowFixture.h"

#include "tests/game/TickLengths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One child of the top panel, in stacking order from the bottom. For a label sized to its text the
// stored width and height only say where it is anchored: its left edge when left-aligned, its right
// edge when right-aligned. A null caption is the implementer's own (the credit line).
struct TPanelChild {
    const char* Name;
    int Left, Top, Width, Height;
    const char* Caption;
    const char* FontName;
    int FontHeight;
    int Charset; // 0: not given
    TColor FontColour;
    TFontStyles Style;
    TAlignment Alignment;
    bool AutoSize;
    bool Transparent;
};

constexpr TColor Orange = 0x000080FF;
constexpr TColor CreditColour = 0x0024DCFD;

const std::vector<TPanelChild>& PanelChildren() {
    // clang-format off
    static const std::vector<TPanelChild> children = {
        {"Image1",      0,   0,   541, 121, nullptr,        nullptr,     0,  0, clBlack, {}, taLeftJustify, false, false},
        {"OrvCoolBtn1", 12,  12,  133, 32,  "Новая игра",   "Arial Cyr", -16, 0, clBlack, {}, taCenter, false, true},
        {"OrvCoolBtn2", 328, 52,  112, 32,  "Выход",        "Arial Cyr", -16, 0, clBlack, {}, taCenter, false, true},
        {"Label1",      568, 92,  181, 16,  nullptr,        "Arial Cyr", -13, 0, CreditColour, {fsBold, fsItalic}, taLeftJustify, true, true},
        {"Label2",      612, 8,   45,  13,  "0",            "Crystal",   -11, RUSSIAN_CHARSET, clLime, {fsBold}, taRightJustify, false, true},
        {"Label3",      582, 8,   26,  14,  "Счёт",         "Arial Cyr", -11, 0, clWhite, {}, taRightJustify, true, false},
        {"Label4",      564, 24,  44,  14,  "Процент",      "Arial Cyr", -11, 0, clWhite, {}, taRightJustify, true, false},
        {"Label5",      612, 24,  45,  13,  "0%",           "Crystal",   -11, RUSSIAN_CHARSET, clLime, {fsBold}, taRightJustify, false, true},
        {"Label6",      671, 8,   33,  14,  "Время",        "Arial Cyr", -11, 0, clWhite, {}, taRightJustify, true, false},
        {"Label7",      712, 8,   81,  33,  "00:00",        "Crystal",   -32, SHIFTJIS_CHARSET, clLime, {fsBold}, taLeftJustify, false, true},
        {"OrvCoolBtn3", 148, 12,  149, 32,  "Доска почёта", "Arial Cyr", -16, 0, clBlack, {}, taCenter, false, true},
        {"Label8",      578, 48,  30,  14,  "Игрок",        "Arial Cyr", -11, 0, clWhite, {}, taRightJustify, true, false},
        {"Label9",      616, 48,  177, 33,  "",             "Crystal",   -32, SHIFTJIS_CHARSET, Orange, {fsBold}, taLeftJustify, false, true},
        {"OrvCoolBtn4", 300, 12,  141, 32,  "Новый игрок",  "Arial Cyr", -16, 0, clBlack, {}, taCenter, false, true},
    };
    // clang-format on
    return children;
}

using MainWindowDescriptionTest = MainWindowFixture;

TEST_F(MainWindowDescriptionTest, TheWindowItsPanelPaintBoxAndTimers) {
    StartProgram();
    EXPECT_EQ(Form1->Caption(), "Брумзики");
    EXPECT_EQ(Form1->Font().Name(), "Arial Cyr");
    EXPECT_EQ(Form1->Font().Height(), -11);
    EXPECT_EQ(Form1->Font().Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(Form1->Font().Color(), clWindowText);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_TRUE(Form1->KeyPreview);
    EXPECT_EQ(Form1->BorderStyle(), bsSizeable);

    TPanel* panel = Form1->Panel1;
    EXPECT_EQ(panel->Align(), alTop);
    EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 1000, 121));
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->Color(), clBlack);
    EXPECT_EQ(panel->Font().Name(), "Arial Cyr");
    EXPECT_EQ(panel->Font().Height(), -11);

    EXPECT_EQ(Form1->PB->Parent(), Form1);
    EXPECT_TRUE(Form1->PB->OnPaint && Form1->PB->OnMouseDown && Form1->PB->OnDblClick);

    // The description alone holds the periods; they are the tick lengths the game counts on.
    const struct {
        TTimer* Timer;
        TGameTimer Tick;
    } timers[] = {{Form1->GoDownTimer, gtGoDownTimer},
                  {Form1->Time, gtTime},
                  {Form1->Timer1, gtTimer1},
                  {Form1->SelTimer, gtSelTimer}};
    for (const auto& t : timers) {
        EXPECT_EQ(t.Timer->Interval(), static_cast<unsigned>(TickLengthMs(t.Tick))) << t.Timer->Name();
        EXPECT_FALSE(t.Timer->Enabled()) << t.Timer->Name();
        EXPECT_TRUE(t.Timer->OnTimer) << t.Timer->Name();
    }
}

TEST_F(MainWindowDescriptionTest, ThePanelsBannerButtonsAndLabels) {
    StartProgram();
    TPanel* panel = Form1->Panel1;
    ASSERT_EQ(panel->ControlCount(), static_cast<int>(PanelChildren().size()));
    for (int i = 0; i < panel->ControlCount(); ++i) {
        const TPanelChild& d = PanelChildren()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(d.Name);
        TControl* control = panel->Controls(i);
        ASSERT_EQ(control->Name(), d.Name) << "stacking order at " << i;

        if (auto* image = dynamic_cast<TImage*>(control)) {
            EXPECT_EQ(image->BoundsRect(), Bounds(d.Left, d.Top, d.Width, d.Height));
            EXPECT_EQ(image->Align(), alLeft);
            EXPECT_EQ(image->Picture().Width(), 541);
            EXPECT_EQ(image->Picture().Height(), 119);
            EXPECT_FALSE(image->Stretch());
            EXPECT_FALSE(image->Center());
            continue;
        }
        EXPECT_EQ(control->Font().Name(), d.FontName);
        EXPECT_EQ(control->Font().Height(), d.FontHeight);
        if (d.Charset != 0) {
            EXPECT_EQ(control->Font().Charset(), d.Charset);
        }
        EXPECT_EQ(control->Font().Color(), d.FontColour);
        EXPECT_EQ(control->Font().Style(), d.Style);
        if (d.Caption != nullptr) {
            EXPECT_EQ(control->Caption(), d.Caption);
        } else {
            EXPECT_FALSE(control->Caption().empty());
        }

        if (auto* button = dynamic_cast<TOrvCoolBtn*>(control)) {
            EXPECT_EQ(button->BoundsRect(), Bounds(d.Left, d.Top, d.Width, d.Height));
            EXPECT_EQ(button->Alignment(), d.Alignment);
            EXPECT_EQ(button->AlignmentVert(), tvaCenter);
            EXPECT_EQ(button->Layout(), blGlyphLeft);
            EXPECT_EQ(button->Glyph().Width(), 32);
            EXPECT_EQ(button->Glyph().Height(), 16);
            EXPECT_EQ(button->NumGlyphs(), 2);
            EXPECT_EQ(button->DownNumGlyphs(), 2);
            EXPECT_TRUE(button->WordWarp());
            EXPECT_EQ(button->BorderStyle(), bsNone);
            EXPECT_EQ(button->Color(), clBtnFace);
            EXPECT_EQ(button->ParentBackGround(), Form1->Image1);
            EXPECT_EQ(button->Transparent(), d.Transparent);
            EXPECT_TRUE(button->BorderVisible());
            EXPECT_TRUE(button->BorderActiveVisible());
            EXPECT_TRUE(button->OnClick);
            continue;
        }

        auto* label = dynamic_cast<TLabel*>(control);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Alignment(), d.Alignment);
        EXPECT_EQ(label->AutoSize(), d.AutoSize);
        EXPECT_EQ(label->Transparent(), d.Transparent);
        EXPECT_EQ(label->Top(), d.Top);
        if (!d.AutoSize) {
            EXPECT_EQ(label->BoundsRect(), Bounds(d.Left, d.Top, d.Width, d.Height));
        } else if (d.Alignment == taRightJustify) {
            EXPECT_EQ(label->Left() + label->Width(), d.Left + d.Width);
        } else {
            EXPECT_EQ(label->Left(), d.Left);
        }
        if (!d.Transparent) {
            EXPECT_EQ(label->EffectiveColor(), clBlack);
        }
    }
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

// The texts an indicator shows, the widest first. Names are in capitals, as the name box holds them,
// with the letters that reach highest (Й, Ё) and lowest (Д, Ц, Щ, Q, J).
struct TIndicator {
    TLabel* TForm1::*Label;
    std::vector<std::string> Texts;
};
std::vector<TIndicator> Indicators() {
    std::vector<std::string> score = Numbers(0, 150, "");
    std::vector<std::string> percent = Numbers(0, 100, "%");
    std::swap(score.front(), score.back());
    std::swap(percent.front(), percent.back());
    return {{&TForm1::Label2, score},
            {&TForm1::Label5, percent},
            {&TForm1::Label7, ClockTexts()},
            {&TForm1::Label9, {"ЩЁЙДЦ", "ДЦЩЙЁ", "ЁЖИК", "ЙОД", "QUJG", "JOY"}}};
}

// Drawn by the window's own labels: everything each text inks lies inside its label, and it fits
// the label's width as measured.
TEST_F(MainWindowDescriptionTest, EveryIndicatorTextIsDrawnWholeInsideItsLabel) {
    StartAndName();
    TCanvas& measure = Form1->Surface().Canvas();
    for (const TIndicator& indicator : Indicators()) {
        TLabel* label = Form1->*indicator.Label;
        SCOPED_TRACE(label->Name());
        measure.Font = label->Font();
        EXPECT_LE(measure.TextHeight(indicator.Texts.front()), label->Height());
        for (const std::string& text : indicator.Texts) {
            label->SetCaption(text);
            kit.Run();
            EXPECT_LE(measure.TextWidth(text), label->Width()) << text;
            EXPECT_EQ(CountInk(Form1->Surface(), label->BoundsRect(), clBlack),
                      UnclippedInk(label->Font(), text, clBlack))
                << "part of \"" << text << "\" falls outside the label";
        }
    }
}

// The panel's labels side by side, each indicator with its widest text: on the black panel right of
// the banner there is exactly the ink of every label's text, so no label's text reaches into
// another's or is cut. The picture is kept beside the test as display-font.bmp for people to look at.
TEST_F(MainWindowDescriptionTest, ThePanelsLabelsStayInTheirBoxesSideBySide) {
    // The window makes its own folder the current one.
    const std::filesystem::path here = std::filesystem::current_path();
    StartAndName();
    for (const TIndicator& indicator : Indicators()) {
        (Form1->*indicator.Label)->SetCaption(indicator.Texts.front());
    }
    kit.Run();
    int inkInLabels = 0;
    for (TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5,
                          Form1->Label6, Form1->Label7, Form1->Label8, Form1->Label9}) {
        inkInLabels += UnclippedInk(label->Font(), label->Caption(), clBlack);
    }
    const TRect rightOfBanner =
        Rect(Form1->Image1->Width(), 0, Form1->Panel1->Width(), Form1->Panel1->Height());
    EXPECT_EQ(CountInk(Form1->Surface(), rightOfBanner, clBlack), inkInLabels);
    Form1->Surface().SaveToFile((here / "display-font.bmp").string());
}

} // namespace
