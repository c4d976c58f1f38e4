// The sample window built from its description, driven on the headless backend: the handlers bound
// by name answer the mouse, the keyboard and the clock, and the settings read show on the screen.
#include "tests/platform/ui/sample/SampleForm.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

namespace {
class DescribedSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->Show();
        kit.Run();
    }

    TUiKit kit;
    TSampleForm* form = nullptr;
};
} // namespace

TEST_F(DescribedSampleTest, TheStoredSettingsShowOnTheWindow) {
    EXPECT_EQ(form->Caption(), "Образец");
    EXPECT_EQ(form->ClientWidth(), 420);
    EXPECT_EQ(form->Panel1->Width(), 420);                          // aligned to the top
    EXPECT_EQ(form->Image1->Width(), 64);                           // sized to its picture
    EXPECT_EQ(kit.Pixel(*form, 300, 60), clBlack);                  // the panel
    EXPECT_EQ(kit.Pixel(*form, 100, 150), TSampleForm::BoardColor); // painted by PBPaint
    EXPECT_EQ(form->Log, (std::vector<std::string>{"activate"}));
}

TEST_F(DescribedSampleTest, APressOnThePaintBoxRunsItsHandlersAndDrawsAtOnce) {
    kit.Click(form, 110, 160).Run();
    EXPECT_EQ(kit.Pixel(*form, 110, 160), TSampleForm::MarkColor);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"activate", "down", "click", "up:inside"}));
}

TEST_F(DescribedSampleTest, TheClockTimerAndTheUpperCaseEditBoxComeFromTheDescription) {
    kit.Advance(3000).Type(form, "ёжик").Run();
    EXPECT_EQ(form->Seconds, 3);
    EXPECT_EQ(form->ClockLabel->Caption(), "3");
    EXPECT_EQ(form->Edit1->Text(), "ЁЖИК");
}

TEST_F(DescribedSampleTest, EscapeReachesTheFormFirstAndClosesIt) {
    kit.Key(form, VK_ESCAPE).ClickOn("Yes").Run();
    ASSERT_GE(form->Log.size(), 3u);
    EXPECT_EQ(form->Log[1], "formkey:27");
    EXPECT_EQ(form->Log[2], "closequery:0");
    EXPECT_TRUE(kit.App().Terminated());
}
