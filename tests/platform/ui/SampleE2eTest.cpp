// The sample window end to end on the headless backend: timers across dialogs, activation, close
// query, drawing, typing and an orderly end on a termination signal.
#include "tests/kit/UiKit.h"
#include "tests/platform/ui/sample/SampleForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {
class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->OnDestroyed = [this](TSampleForm& f) {
            destroyedLog = f.Log;
            ++destroyed;
        };
        form->Show();
        kit.Run();
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(form->Log.begin(), form->Log.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    // Declared before the kit: the kit's end runs the destroy handler, which writes these.
    std::vector<std::string> destroyedLog;
    int destroyed = 0;
    TUiKit kit;
    TSampleForm* form = nullptr;
};
} // namespace

TEST_F(SampleTest, TheClockTicksWhileTheModalDialogIsOpenAndActivateIsRaisedOnce) {
    TSampleDialog* seen = nullptr;
    kit.Advance(2000)
        .Click(*form->DialogButton)
        .Advance(3000)
        .Then([&] {
            seen = dynamic_cast<TSampleDialog*>(kit.App().ModalForm());
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(form->Seconds, 5);
            EXPECT_EQ(form->ClockLabel->Caption(), "5");
            EXPECT_EQ(seen->Activations, 1);
            EXPECT_EQ(kit.Backend().TransientOwner(*seen), form);
        })
        .ClickOn("OkButton")
        .Advance(1000)
        .Run();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(form->LastDialogResult, mrOk);
    EXPECT_EQ(form->Seconds, 6);
    // The main form was activated when it was shown, not again when the dialog gave the focus back.
    EXPECT_EQ(Count("activate"), 1);
    EXPECT_EQ(kit.Backend().FocusedWindow(), form);
}

TEST_F(SampleTest, TheCloseQueryRefusesOnCancelWhileTheClockGoesOn) {
    kit.Key(form, VK_ESCAPE).Advance(2500).ClickOn("Cancel").Advance(500).Run();
    EXPECT_EQ(form->LastQueryAnswer, mrCancel);
    // Asked at 0 s, answered at 2 s: the clock went on behind the question.
    EXPECT_NE(std::find(form->Log.begin(), form->Log.end(), "answer:2:2"), form->Log.end());
    EXPECT_FALSE(kit.App().Terminated());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Seconds, 3);
    EXPECT_EQ(Count("activate"), 1);
}

TEST_F(SampleTest, TheCloseQueryAcceptsYesAndTheProgramEndsInOrder) {
    kit.CloseBox(form).Advance(1000).ClickOn("Yes").Run();
    EXPECT_EQ(form->LastQueryAnswer, mrYes);
    EXPECT_TRUE(kit.App().Terminated());
    EXPECT_EQ(destroyed, 0);
    kit.Finish();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyedLog.back(), "destroy");
}

TEST_F(SampleTest, ATerminationSignalEndsTheProgramWithoutTheQuestion) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sends a program no termination signals";
#endif
    kit.Advance(1500).Then([] { std::raise(SIGTERM); }).Advance(100).Run();
    EXPECT_TRUE(kit.App().Terminated());
    EXPECT_EQ(Count("closequery"), 0);
    kit.Finish();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyedLog, (std::vector<std::string>{"activate", "destroy"}));
}

TEST_F(SampleTest, APressDrawsAtOnceAndADoubleClickRunsDoubleClickThenPress) {
    TPoint pb = form->PB->FormOrigin();
    EXPECT_EQ(kit.Pixel(*form, pb.X + 50, pb.Y + 50), TSampleForm::BoardColor);
    kit.DoubleClick(form, pb.X + 50, pb.Y + 50).Run();
    EXPECT_EQ(kit.Pixel(*form, pb.X + 50, pb.Y + 50), TSampleForm::MarkColor);
    std::vector<std::string> tail(form->Log.end() - 7, form->Log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"activate", "down", "click", "up:inside", "dblclick",
                                              "down:double", "up:inside"}));
}

TEST_F(SampleTest, TheEditBoxHasTheFocusAndTypesInCapitals) {
    kit.Type(form, "Ёжик in").Run();
    EXPECT_EQ(form->Edit1->Text(), "ЁЖИК IN");
    // With key preview on, the form sees the keys first.
    kit.Key(form, VK_BACK).Run();
    EXPECT_EQ(form->Log.back(), "formkey:8");
    EXPECT_EQ(form->Edit1->Text(), "ЁЖИК I");
}

TEST_F(SampleTest, ThreeMinutesOfTheClockRunInAMoment) {
    kit.Advance(180000).Run();
    EXPECT_EQ(form->Seconds, 180);
    EXPECT_EQ(form->ClockLabel->Caption(), "180");
}
