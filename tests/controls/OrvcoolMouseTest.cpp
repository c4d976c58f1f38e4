// Mouse sequences on the picture button through the test kit: hot tracking, press, drag off and
// back, release and click, double click, and a disabled button holding the capture.
#include "tests/controls/ButtonFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The bevel's dark side is compared as a window pixel, so the system colour is turned into its RGB
// value once here.
const TColor Shadow = ColorToRGB(clBtnShadow);

// Every handler appends one word to log, so a test checks which events reached the handlers, and
// in what order, by comparing the list.
class ButtonMouseTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        SetGlyph();
        btn->SetCaption("Новая игра");
        btn->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, btn);
            log.push_back("click");
        };
        btn->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
        btn->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
        btn->OnMouseMove = [this](TObject*, TShiftState, int, int) { log.push_back("move"); };
        kit.Run();
    }
    // Window coordinates of a point of the button.
    int X(int x) const { return BtnLeft + x; }
    int Y(int y) const { return BtnTop + y; }

    std::vector<std::string> log;
};

TEST_F(ButtonMouseTest, PressDragOffAndReleaseGivesNoClickAndEndsNormal) {
    // The press at (30, 10) is inside the button and x = 200 is past its right edge, so the move
    // leaves the button neither hot nor pressed.
    kit.Press(form, X(30), Y(10)).Move(form, X(200), Y(10)).Run();
    EXPECT_FALSE(btn->Hot());
    EXPECT_FALSE(btn->Pressed());
    kit.Release(form, X(200), Y(10)).Run();
    // Only the press reached a handler: the release outside gives no up and no click, and the
    // moves give nothing either.
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(btn->Hot());
    EXPECT_FALSE(btn->Pressed());
    // Drawn normal: raised bevel.
    EXPECT_EQ(At(0, 0), clWhite);
    EXPECT_EQ(At(btn->Width() - 1, btn->Height() - 1), Shadow);
}

TEST_F(ButtonMouseTest, DraggingBackOnShowsHotNotPressedAndTheReleaseClicksOnce) {
    // Moving back inside at (40, 12) makes the button hot again but does not press it anew.
    kit.Press(form, X(30), Y(10)).Move(form, X(200), Y(10)).Move(form, X(40), Y(12)).Run();
    EXPECT_TRUE(btn->Hot());
    EXPECT_FALSE(btn->Pressed());
    EXPECT_EQ(At(0, 0), clWhite) << "a hot button is raised, not sunken";
    kit.Release(form, X(40), Y(12)).Run();
    // The release inside gives up and then click, after the down from the press.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(ButtonMouseTest, ADoubleClickClicksTwice) {
    kit.DoubleClick(form, X(30), Y(10)).Run();
    int clicks = 0;
    for (const std::string& entry : log) {
        clicks += entry == "click" ? 1 : 0;
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(btn->Pressed());
}

TEST_F(ButtonMouseTest, TheClickComesAfterTheReleasedLookIsPainted) {
    const TRect normalGlyph = BoxOf(GlyphColor);
    // Moving on first makes the button hot; the press then sinks the bevel, putting shadow at the
    // top-left, and shifts the glyph.
    kit.Move(form, X(30), Y(10)).Press(form, X(30), Y(10)).Run();
    ASSERT_TRUE(btn->Pressed());
    ASSERT_EQ(At(0, 0), Shadow);
    ASSERT_NE(BoxOf(GlyphColor), normalGlyph);

    bool looked = false;
    // The handler runs during the release, so the checks in it see the window as painted before
    // the click is raised.
    btn->OnClick = [&](TObject*) {
        looked = true;
        EXPECT_FALSE(btn->Pressed());
        EXPECT_FALSE(btn->Hot());
        EXPECT_EQ(At(0, 0), clWhite);
        // Neither offset nor bold (a bold caption is wider and moves the glyph beside it).
        EXPECT_EQ(BoxOf(GlyphColor), normalGlyph);
    };
    kit.Release(form, X(30), Y(10)).Run();
    EXPECT_TRUE(looked);
    // The pointer is still there: the next move makes it hot again.
    EXPECT_FALSE(btn->Hot());
    kit.Move(form, X(31), Y(10)).Run();
    EXPECT_TRUE(btn->Hot());
}

TEST_F(ButtonMouseTest, MovesNeverReachOnMouseMove) {
    kit.Move(form, X(30), Y(10)).Move(form, X(31), Y(11)).Move(form, X(300), Y(11)).Run();
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonMouseTest, InsideIncludesTheRightAndBottomEdges) {
    struct TCase {
        int X, Y;
        bool Inside;
    };
    const int w = btn->Width();
    const int h = btn->Height();
    // On the fixture's 133 x 32 button the cases probe the edges: (133, 32) and (133, 5) count as
    // inside, while (134, 5) and (-1, 5) do not.
    for (TCase c :
         {TCase{0, 0, true}, TCase{w, h, true}, TCase{w, 5, true}, TCase{5, h, true}, TCase{-1, 5, false},
          TCase{w + 1, 5, false}, TCase{5, -1, false}, TCase{5, h + 1, false}}) {
        // Start hot, then move to the point while holding the capture.
        kit.Move(form, X(5), Y(5)).Run();
        ASSERT_TRUE(btn->Hot());
        TMouseInput move;
        move.X = c.X;
        move.Y = c.Y;
        // The move goes straight to the button in its own coordinates, not through the window.
        btn->MouseInput(move);
        EXPECT_EQ(btn->Hot(), c.Inside) << c.X << "," << c.Y;
        // Dropping the capture lets the next case start again from a kit move.
        btn->SetMouseCapture(false);
    }
}

TEST_F(ButtonMouseTest, ADisabledButtonHoldingTheCaptureTakesNoPressAndGivesNoClick) {
    kit.Move(form, X(30), Y(10)).Run();
    ASSERT_TRUE(btn->Hot());
    // The button is disabled while hot, so it still holds the capture when the press comes.
    btn->SetEnabled(false);
    kit.Press(form, X(30), Y(10)).Run();
    EXPECT_FALSE(btn->Pressed());
    kit.Release(form, X(30), Y(10)).Run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 0);
    // Once the pointer has left, a disabled button hears nothing more.
    kit.Move(form, X(300), Y(10)).Move(form, X(30), Y(10)).Run();
    EXPECT_FALSE(btn->Hot());
}

TEST_F(ButtonMouseTest, AssigningPropertiesTheirCurrentValuesDoesNotRepaint) {
    kit.Move(form, X(30), Y(10)).Run();
    // The counter is reset only after the hot look from the move has been painted.
    btn->Paints = 0;
    btn->SetAlignment(btn->Alignment());
    btn->SetAlignmentVert(btn->AlignmentVert());
    btn->SetWordWarp(btn->WordWarp());
    btn->SetBorderStyle(btn->BorderStyle());
    btn->SetLayout(btn->Layout());
    btn->SetColor(btn->Color());
    btn->SetTransparent(btn->Transparent());
    btn->SetBorderVisible(btn->BorderVisible());
    btn->SetBorderActiveVisible(!btn->BorderActiveVisible());
    btn->SetDownNumGlyphs(btn->DownNumGlyphs());
    btn->SetCaption(btn->Caption());
    // A second move inside keeps the button hot, so any paint counted here would come from the
    // assignments above.
    kit.Move(form, X(31), Y(10)).Run();
    EXPECT_EQ(btn->Paints, 0);
}

} // namespace
