// The message box and modal showing: answers, other windows ignored, focus back, unanswered loops.
#include "platform/ui/Dialogs.h"
#include "platform/ui/PaintBox.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetName("Main");
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        form->Show();
        kit.Run();
    }
    // Asks the question when the next click on the main form comes.
    void AskOnClick(TMsgDlgType type = mtConfirmation) {
        form->OnClick = [this, type](TObject*) {
            answer = MessageDlg("Вы желаете выйти?", type, {mbYes, mbCancel}, 0);
        };
    }

    TUiKit kit;
    TForm* form = nullptr;
    TModalResult answer = mrNone;
};
} // namespace

TEST(MessageBoxTest, AnswersYesOnlyForYes) {
    struct TCase {
        const char* Name;
        std::function<void(TUiKit&)> Answer;
        TModalResult Expected;
    };
    const TCase cases[] = {
        {"click Yes", [](TUiKit& k) { k.ClickOn("Yes"); }, mrYes},
        {"click Cancel", [](TUiKit& k) { k.ClickOn("Cancel"); }, mrCancel},
        {"Enter", [](TUiKit& k) { k.Key(nullptr, VK_RETURN); }, mrYes},
        {"Escape", [](TUiKit& k) { k.Key(nullptr, VK_ESCAPE); }, mrCancel},
        {"close box", [](TUiKit& k) { k.CloseBox(nullptr); }, mrCancel},
        {"a termination request", [](TUiKit& k) { k.Quit(); }, mrCancel},
    };
    for (const TCase& c : cases) {
        TUiKit local;
        TForm* main = nullptr;
        local.App().CreateForm(main);
        main->SetClientWidth(100);
        main->SetClientHeight(100);
        TModalResult result = mrNone;
        main->OnClick = [&](TObject*) {
            result = MessageDlg("Выйти?", mtConfirmation, {mbYes, mbCancel}, 0);
        };
        main->Show();
        local.Click(main, 50, 50);
        c.Answer(local);
        local.Run();
        EXPECT_EQ(result, c.Expected) << c.Name;
    }
}

TEST_F(DialogTest, MessageBoxShowsTitleTextAndButtonsAsAModalWindowOfItsOwner) {
    AskOnClick(mtWarning);
    TForm* seen = nullptr;
    kit.Click(form, 10, 10)
        .Then([&] {
            seen = kit.App().ModalForm();
            ASSERT_NE(seen, nullptr);
            EXPECT_EQ(kit.Backend().WindowCaption(*seen), "Предупреждение");
            EXPECT_EQ(kit.Backend().TransientOwner(*seen), form);
            EXPECT_EQ(TUiKit::Find(*seen, "Message")->Caption(), "Вы желаете выйти?");
            EXPECT_EQ(TUiKit::Find(*seen, "Yes")->Caption(), "Да");
            EXPECT_EQ(TUiKit::Find(*seen, "Cancel")->Caption(), "Отмена");
        })
        .ClickOn("Cancel")
        .Run();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(answer, mrCancel);
    // The window below has the focus back, and the box is gone.
    EXPECT_EQ(kit.Backend().FocusedWindow(), form);
    EXPECT_EQ(kit.App().ActiveForm(), form);
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
}

TEST_F(DialogTest, WhileAModalFormIsOpenOtherWindowsIgnoreInput) {
    AskOnClick();
    int mainPresses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mainPresses; };
    kit.Click(form, 10, 10).Click(form, 20, 20).Key(form, VK_ESCAPE).Key(nullptr, VK_RETURN).Run();
    // Only the first press reached the main form; the second and the Escape aimed at it were dropped,
    // and Enter answered the box.
    EXPECT_EQ(mainPresses, 1);
    EXPECT_EQ(answer, mrYes);
}

TEST_F(DialogTest, AModalLoopLeftWaitingFailsAtOnceNamingTheDialog) {
    AskOnClick();
    kit.Click(form, 10, 10);
    try {
        kit.Run();
        FAIL() << "the unanswered message box did not stop the test";
    } catch (const EScriptExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("MessageDlg"), std::string::npos) << e.what();
    }
    // The loop was unwound cleanly: no modal form is left behind.
    EXPECT_EQ(kit.App().ModalForm(), nullptr);
    EXPECT_EQ(kit.App().ActiveForm(), form);
}

TEST(ScreenTest, MetricsAndCentringFollowTheScreen) {
    TUiKit kit;
    kit.Backend().SetScreen(Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 994));
    struct TCase {
        TSystemMetric Metric;
        int Expected;
    };
    const TCase cases[] = {
        {SM_CXSCREEN, 1280},    {SM_CYSCREEN, 1024}, {SM_CXMAXIMIZED, 1288},
        {SM_CYMAXIMIZED, 1002}, {SM_CXDLGFRAME, 3},  {SM_CYDLGFRAME, 3},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(kit.App().GetSystemMetrics(c.Metric), c.Expected) << int(c.Metric);
    }

    TForm* form = nullptr;
    kit.App().CreateForm(form);
    form->SetBorderStyle(bsDialog);
    form->SetClientWidth(541);
    form->SetClientHeight(388);
    form->SetPosition(poScreenCenter);
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    form->SetClientWidth(540);
    // No resize event before the window exists; the first one comes when it is shown.
    EXPECT_EQ(resizes, 0);
    form->Show();
    kit.Run();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form->Left(), (1280 - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (1024 - form->Height()) / 2);
    EXPECT_EQ(form->ClientWidth(), 540);
    EXPECT_EQ(form->Surface().Width(), 540);
    EXPECT_EQ(form->Surface().Height(), 388);
}
