// The name dialog headless: its description as drawn, and what a confirmation hands over.
#include "controls/Orvcool.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "results/ResultLine.h"
#include "tests/results/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NameDialogTest = TNameDialogFixture;

TEST_F(NameDialogTest, DescriptionLaysOutTheDialogAndItsControls) {
    EXPECT_EQ(Form4, form);
    EXPECT_EQ(form->Caption(), "Имя игрока");
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->ClientWidth(), 355);
    EXPECT_EQ(form->ClientHeight(), 83);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->Color(), clGreen);
    EXPECT_EQ(form->Font().Name(), "Arial Cyr");
    EXPECT_EQ(form->Font().Height(), -11);
    EXPECT_TRUE(form->Font().Style().Empty());

    EXPECT_EQ(form->Label1->Caption(), "Введите Ваше имя");
    EXPECT_EQ(form->Label1->Font().Name(), "Arial Cyr");
    EXPECT_EQ(form->Label1->Font().Color(), clYellow);
    EXPECT_EQ(form->Label1->Left(), 8);
    EXPECT_EQ(form->Label1->Top(), 8);
    EXPECT_TRUE(form->Label1->AutoSize());
    EXPECT_EQ(form->Label1->Font().Height(), -16);
    EXPECT_TRUE(form->Label1->Font().Style().Contains(fsBold));

    EXPECT_EQ(form->Edit1->BoundsRect(), Bounds(8, 32, 249, 40));
    EXPECT_EQ(form->Edit1->CharCase(), ecUpperCase);
    EXPECT_EQ(form->Edit1->MaxLength(), ResultNameMaxLength); // all a result line stores
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_EQ(form->Edit1->Font().Name(), "Crystal");
    EXPECT_EQ(form->Edit1->Font().Height(), -32);
    EXPECT_TRUE(form->Edit1->Font().Style().Empty());
    EXPECT_EQ(form->Edit1->Font().Color(), clWindowText);
    EXPECT_EQ(form->Edit1->Color(), clLime);

    TOrvCoolBtn* ok = form->OrvCoolBtn1;
    EXPECT_EQ(ok->BoundsRect(), Bounds(272, 32, 72, 40));
    EXPECT_EQ(ok->Caption(), "ОК");
    EXPECT_FALSE(ok->Enabled());
    EXPECT_FALSE(ok->Transparent());
    EXPECT_EQ(ok->ParentBackGround(), nullptr);
    EXPECT_EQ(ok->Glyph().Width(), 32);
    EXPECT_EQ(ok->NumGlyphs(), 2);
    EXPECT_EQ(ok->Font().Name(), "Arial Cyr");
    EXPECT_EQ(ok->Font().Height(), -16);
    EXPECT_EQ(ok->Color(), clLime);
    EXPECT_EQ(ok->Layout(), blGlyphLeft);
    EXPECT_EQ(ok->DownNumGlyphs(), 2);
    EXPECT_EQ(ok->Alignment(), taCenter);
    EXPECT_EQ(ok->AlignmentVert(), tvaCenter);
    EXPECT_TRUE(ok->WordWarp());
    EXPECT_EQ(ok->BorderStyle(), bsNone);
    EXPECT_TRUE(ok->BorderVisible());
    EXPECT_TRUE(ok->BorderActiveVisible());

    // As drawn: a green dialog, a lime box, a yellow prompt, a lime button.
    form->Show();
    kit.Run();
    const TBitmap& surface = form->Surface();
    EXPECT_EQ(surface.Pixels(350, 5), clGreen);
    EXPECT_EQ(surface.Pixels(230, 36), clLime);
    EXPECT_EQ(surface.Pixels(340, 68), clLime);
    int yellow = 0;
    for (int y = form->Label1->Top(); y < form->Label1->Top() + form->Label1->Height(); ++y) {
        for (int x = form->Label1->Left(); x < form->Label1->Left() + form->Label1->Width(); ++x) {
            yellow += NearColor(surface.Pixels(x, y), clYellow, 48) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 50);

    kit.Finish();
    EXPECT_EQ(Form4, nullptr);
}

// The name box as the description makes it: inside its two-pixel sunken edge, its line holds a
// whole line of capitals, with the letters that reach highest (Й, Ё) and lowest (Д, Ц, Щ, Q, J);
// focused with the whole text selected, as the dialog opens, the band (a cell high, one pixel below
// the inner top) fits inside too. The dialog's look is kept beside the test as name-box.bmp.
TEST_F(NameDialogTest, TheNameBoxHoldsAWholeLineOfCapitals) {
    form->Show();
    kit.Run();
    TEdit* edit = form->Edit1;
    const TBitmap& surface = form->Surface();
    const TRect inner = Rect(edit->Left() + 2, edit->Top() + 2, edit->Left() + edit->Width() - 2,
                             edit->Top() + edit->Height() - 2);
    const auto ink = [](const TBitmap& b, const TRect& r) {
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                count += b.Pixels(x, y) != clLime ? 1 : 0;
            }
        }
        return count;
    };
    // Unfocused, so no caret: the text alone, against the same text drawn where nothing clips it.
    form->SetActiveControl(nullptr);
    const std::vector<std::string> names = {"ЩЁЙДЦ", "ДЦЩЙЁ", "ЁЖИК", "ЙОД", "QUJG", "JOY"};
    for (const std::string& name : names) {
        edit->SetText(name);
        kit.Run();
        TBitmap unclipped(400, 120, pf32bit);
        unclipped.Canvas().Brush.Color = clLime;
        unclipped.Canvas().FillRect(Rect(0, 0, 400, 120));
        unclipped.Canvas().Brush.Style = bsClear;
        unclipped.Canvas().Font = edit->Font();
        unclipped.Canvas().TextOut(40, 40, name);
        EXPECT_EQ(ink(surface, inner), ink(unclipped, Rect(0, 0, 400, 120)))
            << "part of \"" << name << "\" falls outside the name box";
    }
    edit->SetText(names.front());
    form->SetActiveControl(edit);
    edit->SelectAll();
    kit.Run();
    TCanvas& measure = form->Surface().Canvas();
    measure.Font = edit->Font();
    const int cell = measure.TextHeight("Ё");
    EXPECT_LE(1 + cell, inner.Height());
    const TRect band = Rect(inner.Left + 1, inner.Top + 1, inner.Left + 2, inner.Top + 1 + cell);
    EXPECT_EQ(ink(surface, band), band.Width() * band.Height());
    surface.SaveToFile("name-box.bmp");
}

// The box upper-cases as it is typed; the confirmation itself touches the ASCII letters alone, so
// text that reached the box another way is stored with only those raised.
TEST_F(NameDialogTest, ConfirmingRaisesAsciiLettersAndNothingElse) {
    form->Show();
    kit.Run();
    form->Edit1->SetCharCase(ecNormal);
    form->Edit1->SetText("azbuka ёж-7");
    ASSERT_TRUE(form->OrvCoolBtn1->Enabled());
    kit.Click(*form->OrvCoolBtn1).Run();
    EXPECT_EQ(confirmed, std::vector<std::string>{"AZBUKA ёж-7"});
    EXPECT_FALSE(form->Visible());
}

// Ctrl+A selects the whole name wherever the caret is, whether the modifier comes with the key or
// only from the Ctrl key held down before it; what is typed next replaces the whole name.
TEST_F(NameDialogTest, CtrlASelectsTheWholeNameSoTypingReplacesIt) {
    form->Show();
    kit.Type(form, "вася").Run();
    TEdit* const box = form->Edit1;
    for (const bool heldKey : {false, true}) {
        SCOPED_TRACE(heldKey ? "Ctrl held down before A" : "Ctrl in the key's shift state");
        box->SetText("ВАСЯ");
        kit.Key(form, VK_HOME).Key(form, VK_RIGHT).Run();
        ASSERT_EQ(box->SelLength(), 0);
        if (heldKey) {
            kit.KeyDown(form, VK_CONTROL).Key(form, 'A').KeyUp(form, VK_CONTROL).Run();
        } else {
            kit.Key(form, 'A', ssCtrl).Run();
        }
        EXPECT_EQ(box->SelStart(), 0);
        EXPECT_EQ(box->SelLength(), 4);
        EXPECT_EQ(box->Text(), "ВАСЯ");
        kit.Type(form, "петя").Run();
        EXPECT_EQ(box->Text(), "ПЕТЯ");
    }
    // Without Ctrl the letter is only a key: the text comes from the typed text alone.
    kit.Key(form, VK_HOME).Key(form, 'A').Run();
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_EQ(box->Text(), "ПЕТЯ");
}

} // namespace
