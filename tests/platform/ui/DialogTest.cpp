// The message box and modal showing: answers, other windows ignored, focus back, unanswered loops.
#include "platform/ui/Dialogs.h"
#include "platform/ui/PaintBox.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Asks a question with these buttons from a fresh main window, answers it as `answer` does and
// gives the box's result.
TModalResult AskAndAnswer(const std::vector<TMsgDlgBtn>& buttons,
                          const std::function<void(TUiKit&)>& answer) {
    TUiKit local;
    TForm* main = nullptr;
    local.App().CreateForm(main);
    main->SetClientWidth(100);
    main->SetClientHeight(100);
    TModalResult result = mrNone;
    main->OnClick = [&](TObject*) { result = MessageDlg("Выйти?", mtConfirmation, buttons, 0); };
    main->Show();
    local.Click(main, 50, 50);
    answer(local);
    local.Run();
    return result;
}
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
        EXPECT_EQ(AskAndAnswer({mbYes, mbCancel}, c.Answer), c.Expected) << c.Name;
    }
}

TEST(MessageBoxTest, TheKeyboardMovesTheFocusAlongTheButtonsAndPressesTheFocusedOne) {
    struct TKey {
        WORD Key;
        TShiftState Shift = 0;
    };
    const TKey tab{VK_TAB}, backTab{VK_TAB, ssShift}, left{VK_LEFT}, right{VK_RIGHT}, up{VK_UP},
        down{VK_DOWN}, enter{VK_RETURN}, space{VK_SPACE}, escape{VK_ESCAPE};
    struct TCase {
        std::vector<TMsgDlgBtn> Buttons;
        std::vector<TKey> Keys;
        TModalResult Expected;
    };
    const TCase cases[] = {
        // The focus starts on the default button, OK or Yes, wherever it stands in the row.
        {{mbYes, mbCancel}, {space}, mrYes},
        {{mbYes, mbNo, mbCancel}, {enter}, mrYes},
        {{mbOK, mbCancel}, {space}, mrOk},
        {{mbAbort, mbRetry, mbIgnore}, {enter}, mrAbort},
        // Tab and Right and Down forward, Shift+Tab and Left and Up back, round at both ends.
        {{mbYes, mbCancel}, {tab, enter}, mrCancel},
        {{mbYes, mbCancel}, {tab, tab, space}, mrYes},
        {{mbYes, mbCancel}, {backTab, enter}, mrCancel},
        {{mbYes, mbNo, mbCancel}, {right, down, enter}, mrCancel},
        {{mbYes, mbNo, mbCancel}, {up, space}, mrCancel},
        {{mbYes, mbNo, mbCancel}, {left, left, enter}, mrNo},
        {{mbYes, mbNo, mbCancel}, {tab, tab, tab, right, backTab, tab, enter}, mrNo},
        // Escape answers with the cancelling button, wherever the focus is: Cancel, else No.
        {{mbYes, mbCancel}, {escape}, mrCancel},
        {{mbYes, mbNo, mbCancel}, {tab, escape}, mrCancel},
        {{mbYes, mbNo}, {escape}, mrNo},
        {{mbYes, mbNo}, {right, space}, mrNo},
    };
    for (const TCase& c : cases) {
        std::string keys;
        for (const TKey& key : c.Keys) {
            keys += std::to_string(key.Key) + (key.Shift != 0 ? "+shift " : " ");
        }
        const auto pressKeys = [&c](TUiKit& kit) {
            for (const TKey& key : c.Keys) {
                kit.Key(nullptr, key.Key, key.Shift);
            }
        };
        EXPECT_EQ(AskAndAnswer(c.Buttons, pressKeys), c.Expected)
            << "buttons " << c.Buttons.size() << ", keys " << keys;
    }
}

TEST_F(DialogTest, TheButtonWithTheFocusShowsADottedRectangleInsideItsEdge) {
    AskOnClick();
    // Whether the button's pixels show the focus: the dotted line along the top of the rectangle
    // three pixels inside the edge, and the face between its dots.
    const auto showsFocus = [this](const char* name) {
        TForm& box = *kit.App().ModalForm();
        const TControl& button = *TUiKit::Find(box, name);
        const int x = button.Left() + 3;
        const int y = button.Top() + 3;
        const TColor ink = ColorToRGB(clWindowText);
        const bool dotted = kit.Pixel(box, x, y) == ink && kit.Pixel(box, x + 2, y) == ink &&
                            kit.Pixel(box, x, y + 2) == ink && kit.Pixel(box, x + 1, y) != ink;
        const bool plain = kit.Pixel(box, x, y) != ink && kit.Pixel(box, x + 2, y) != ink;
        EXPECT_TRUE(dotted || plain) << name << " shows neither the focus nor a plain face";
        return dotted;
    };
    std::vector<std::pair<bool, bool>> seen; // (Yes, Cancel) after each step
    const auto look = [&] { seen.emplace_back(showsFocus("Yes"), showsFocus("Cancel")); };
    // Each look comes after a moment of time, by which the box has painted what the key changed.
    kit.Click(form, 10, 10).Advance(1).Then(look);
    kit.Key(nullptr, VK_TAB).Advance(1).Then(look);
    kit.Key(nullptr, VK_LEFT).Advance(1).Then(look);
    kit.Key(nullptr, VK_ESCAPE).Run();
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}, {true, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(answer, mrCancel);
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
