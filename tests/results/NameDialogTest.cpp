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

    EXPECT_EQ(form->Label1->Caption(), "Введите Ваше имя");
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

} // namespace
