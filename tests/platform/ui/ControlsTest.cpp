// The stock controls: speed button press, release and latching; label and image sizing.
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class ControlsTest : public ::testing::Test {
protected:
    // The form is shown and the kit run before each test, so that clicks at form coordinates reach
    // its controls.
    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(300);
        form->SetClientHeight(100);
        form->Show();
        kit.Run();
    }
    // The button spans left..left+40 across and 10..40 down, so clicks at y = 25 land inside it.
    // Each handler logs " captured" when some control holds the mouse capture as the event
    // arrives.
    TSpeedButton* MakeButton(const std::string& name, int left, int group) {
        auto* b = TComponent::Create<TSpeedButton>(form);
        b->SetName(name);
        b->SetParent(form);
        b->SetBounds(left, 10, 40, 30);
        b->SetGroupIndex(group);
        b->OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back(name + " down" + (kit.App().CaptureControl() != nullptr ? " captured" : ""));
        };
        b->OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back(name + " up" + (kit.App().CaptureControl() != nullptr ? " captured" : ""));
        };
        b->OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
        b->OnDblClick = [this, name](TObject*) { log.push_back(name + " dblclick"); };
        return b;
    }

    TUiKit kit;
    TForm* form = nullptr;
    std::vector<std::string> log;
};
} // namespace

TEST_F(ControlsTest, SpeedButtonPressCapturesAndReleaseInsideClicksAfterMouseUp) {
    MakeButton("B", 10, 0);
    kit.Click(form, 30, 25).Advance(1000).Run();
    EXPECT_EQ(log, (std::vector<std::string>{"B down captured", "B up", "B click"}));
    log.clear();
    // Released off the button: the capture still brings the release, but there is no click.
    kit.Press(form, 30, 25).Move(form, 200, 80).Release(form, 200, 80).Advance(1000).Run();
    EXPECT_EQ(log, (std::vector<std::string>{"B down captured", "B up"}));
}

TEST_F(ControlsTest, SpeedButtonDoubleClickTakesTheCaptureAndRaisesDblClick) {
    MakeButton("B", 10, 0);
    kit.DoubleClick(form, 30, 25).Run();
    // The second press raises DblClick right after the first click, before its own down, up and
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"B down captured", "B up", "B click", "B dblclick",
                                             "B down captured", "B up", "B click"}));
}

TEST_F(ControlsTest, GroupedSpeedButtonsLatchDownOneAtATime) {
    // A spans 10..50, B 60..100 and C 110..150. Clicks at 30 and 80 therefore hit A and B, and the
    // release at (250, 90) misses every button.
    TSpeedButton* a = MakeButton("A", 10, 1);
    TSpeedButton* b = MakeButton("B", 60, 1);
    TSpeedButton* loose = MakeButton("C", 110, 0);
    struct TStep {
        const char* Name;
        int X;
        bool Inside;
        bool ADown;
        bool BDown;
    };
    const TStep steps[] = {
        {"A released inside goes down", 30, true, true, false},
        {"B takes over", 80, true, false, true},
        {"B again stays down without AllowAllUp", 80, true, false, true},
        {"A released outside stays up", 30, false, false, true},
    };
    for (const TStep& s : steps) {
        if (s.Inside) {
            kit.Click(form, s.X, 25);
        } else {
            kit.Press(form, s.X, 25).Move(form, 250, 90).Release(form, 250, 90);
        }
        kit.Advance(1000).Run();
        EXPECT_EQ(a->Down(), s.ADown) << s.Name;
        EXPECT_EQ(b->Down(), s.BDown) << s.Name;
    }
    // With AllowAllUp, a click on the latched B lets it go up.
    b->SetAllowAllUp(true);
    kit.Click(form, 80, 25).Run();
    EXPECT_FALSE(b->Down());
    // A button outside any group never stays down.
    loose->SetDown(true);
    kit.Click(form, 130, 25).Run();
    EXPECT_FALSE(loose->Down());
}

TEST_F(ControlsTest, AutoSizedLabelFollowsItsTextAndKeepsItsAlignedEdge) {
    auto* label = TComponent::Create<TLabel>(form);
    label->SetParent(form);
    // With right justification the right edge stays at 100 + 50 = 150 while the caption grows.
    label->SetBounds(100, 10, 50, 20);
    label->SetAlignment(taRightJustify);
    label->SetCaption("Счёт");
    int right = label->Left() + label->Width();
    EXPECT_EQ(right, 150);
    int shortWidth = label->Width();
    label->SetCaption("Счёт и время");
    EXPECT_GT(label->Width(), shortWidth);
    EXPECT_EQ(label->Left() + label->Width(), 150);
    // A bigger font makes a taller label.
    int height = label->Height();
    label->Font().SetHeight(-32);
    EXPECT_GT(label->Height(), height);
    // Changing the label's own font clears ParentFont.
    EXPECT_FALSE(label->ParentFont());
}

TEST_F(ControlsTest, ImageSizesToItsPictureAndDrawsItUnscaledOrCentred) {
    auto* image = TComponent::Create<TImage>(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 100, 60);
    // The 20×10 picture is drawn unscaled at the top left. So (19, 9) is red and (20, 9) shows the
    // form's face.
    image->Picture().SetSize(20, 10);
    image->Picture().Canvas().Brush.Color = clRed;
    image->Picture().Canvas().FillRect(Rect(0, 0, 20, 10));
    kit.Run();
    EXPECT_EQ(kit.Pixel(*form, 0, 0), clRed);
    EXPECT_EQ(kit.Pixel(*form, 19, 9), clRed);
    EXPECT_EQ(kit.Pixel(*form, 20, 9), ColorToRGB(clBtnFace));
    // Centred in the 100×60 image, the picture starts at (100 - 20) / 2 = 40 and (60 - 10) / 2 =
    // 25.
    image->SetCenter(true);
    kit.Run();
    EXPECT_EQ(kit.Pixel(*form, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(kit.Pixel(*form, 40, 25), clRed);
    // AutoSize shrinks the image to the picture's 20×10.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 10);
}
