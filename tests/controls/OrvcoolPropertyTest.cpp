// The picture button's properties: defaults, repaint on change only, the parent image link, the
// down glyph and the tiled fill.
#include "tests/controls/ButtonFixture.h"

#include <string>

namespace {

// An empty subclass so these tests run under their own suite name. They use the fixture's form,
// btn, kit and helpers unchanged.
class ButtonPropertyTest : public ButtonFixture {};

TEST_F(ButtonPropertyTest, ANewButtonHasItsDocumentedDefaults) {
    // A separate button is created instead of using btn, so every value checked here comes
    // straight from construction, with no fixture setup applied.
    auto* fresh = TComponent::Create<TOrvCoolBtn>(form);
    EXPECT_EQ(fresh->Width(), 120);
    EXPECT_EQ(fresh->Height(), 40);
    EXPECT_EQ(fresh->Font().Name(), "Arial Cyr");
    EXPECT_EQ(fresh->Font().Size(), 8);
    EXPECT_EQ(fresh->Alignment(), taCenter);
    EXPECT_EQ(fresh->AlignmentVert(), tvaCenter);
    EXPECT_TRUE(fresh->WordWarp());
    EXPECT_EQ(fresh->BorderStyle(), bsNone);
    EXPECT_EQ(fresh->Layout(), blGlyphLeft);
    EXPECT_EQ(fresh->Color(), clBtnFace);
    EXPECT_EQ(fresh->ParentBackGround(), nullptr);
    EXPECT_FALSE(fresh->Transparent());
    EXPECT_TRUE(fresh->BorderVisible());
    EXPECT_TRUE(fresh->BorderActiveVisible());
    EXPECT_TRUE(fresh->DownGlyph().Empty());
    EXPECT_EQ(fresh->DownNumGlyphs(), 2);
    EXPECT_EQ(fresh->SnapshotRect(), TRect{});
    EXPECT_FALSE(fresh->Pressed());
    // Only these four flags are required. Masking means other ControlStyle bits may also be set
    // without failing the test.
    const TControlStyle flags = csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
    EXPECT_EQ(fresh->ControlStyle & flags, flags);
    // Placed on a parent, it keeps its own font rather than taking the form's.
    fresh->SetParent(form);
    EXPECT_EQ(fresh->Font().Name(), "Arial Cyr");
}

// One row of the parameterised repaint test. Same must pass exactly the value btn holds when the
// test starts. For Color that is clYellow, not the clBtnFace constructor default.
struct TAssignCase {
    const char* Name;
    // Assigns the property its current value, then a new one.
    std::function<void(TOrvCoolBtn&)> Same;
    // Must differ from the value Same assigns, because the test expects exactly one repaint after
    // it.
    std::function<void(TOrvCoolBtn&)> Change;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TAssignCase& c, std::ostream* os) {
    *os << c.Name;
}

class RepaintOnChangeTest : public ButtonFixture, public ::testing::WithParamInterface<TAssignCase> {};

// Paints is reset first so that paints from fixture setup are not counted. No kit.Run comes
// between Change and the check, so the single repaint must happen inside the setter itself.
TEST_P(RepaintOnChangeTest, OnlyANewValueRepaintsAndAtOnce) {
    const TAssignCase& c = GetParam();
    btn->Paints = 0;
    c.Same(*btn);
    EXPECT_EQ(btn->Paints, 0) << "the current value repainted";
    c.Change(*btn);
    EXPECT_EQ(btn->Paints, 1) << "a new value did not repaint at once";
}

// The generator makes each Name the test's suffix, as in
// Properties/RepaintOnChangeTest.OnlyANewValueRepaintsAndAtOnce/Color. Names must therefore stay
// unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Properties, RepaintOnChangeTest,
    ::testing::Values(TAssignCase{"Alignment", [](TOrvCoolBtn& b) { b.SetAlignment(taCenter); },
                                  [](TOrvCoolBtn& b) { b.SetAlignment(taRightJustify); }},
                      TAssignCase{"AlignmentVert", [](TOrvCoolBtn& b) { b.SetAlignmentVert(tvaCenter); },
                                  [](TOrvCoolBtn& b) { b.SetAlignmentVert(tvaTopJustify); }},
                      TAssignCase{"WordWarp", [](TOrvCoolBtn& b) { b.SetWordWarp(true); },
                                  [](TOrvCoolBtn& b) { b.SetWordWarp(false); }},
                      TAssignCase{"BorderStyle", [](TOrvCoolBtn& b) { b.SetBorderStyle(bsNone); },
                                  [](TOrvCoolBtn& b) { b.SetBorderStyle(bsSingle); }},
                      TAssignCase{"Layout", [](TOrvCoolBtn& b) { b.SetLayout(blGlyphLeft); },
                                  [](TOrvCoolBtn& b) { b.SetLayout(blGlyphFill); }},
                      TAssignCase{"Color", [](TOrvCoolBtn& b) { b.SetColor(clYellow); },
                                  [](TOrvCoolBtn& b) { b.SetColor(clLime); }},
                      TAssignCase{"Transparent", [](TOrvCoolBtn& b) { b.SetTransparent(false); },
                                  [](TOrvCoolBtn& b) { b.SetTransparent(true); }},
                      TAssignCase{"BorderVisible", [](TOrvCoolBtn& b) { b.SetBorderVisible(true); },
                                  [](TOrvCoolBtn& b) { b.SetBorderVisible(false); }},
                      TAssignCase{"DownNumGlyphs", [](TOrvCoolBtn& b) { b.SetDownNumGlyphs(2); },
                                  [](TOrvCoolBtn& b) { b.SetDownNumGlyphs(3); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each setter is called twice so that both a new value and a return to the old one are covered.
// Any repaint from any of the four calls would show in Paints. The final check confirms that the
// last call took effect.
TEST_F(ButtonPropertyTest, BorderActiveVisibleAndDownGlyphNeverRepaint) {
    btn->Paints = 0;
    btn->SetBorderActiveVisible(false);
    btn->SetBorderActiveVisible(true);
    TBitmap glyph = MakeGlyph(clRed, clBlue);
    btn->SetDownGlyph(&glyph);
    btn->SetDownGlyph(nullptr);
    EXPECT_EQ(btn->Paints, 0);
    EXPECT_TRUE(btn->BorderActiveVisible());
}

TEST_F(ButtonPropertyTest, DownNumGlyphsRefusesZeroAndBelow) {
    // Both zero and a negative value must leave the default of 2 untouched, so the setter ignores
    // them rather than clamping. Then 1 is shown to be accepted as the lowest allowed count.
    for (int refused : {0, -3}) {
        btn->SetDownNumGlyphs(refused);
        EXPECT_EQ(btn->DownNumGlyphs(), 2) << refused;
    }
    btn->SetDownNumGlyphs(1);
    EXPECT_EQ(btn->DownNumGlyphs(), 1);
}

TEST_F(ButtonPropertyTest, DownGlyphIsACopyThatTheCallerMayChange) {
    // The source is repainted and shrunk after assignment. The button's glyph still measuring 32
    // by 16 with red at (3,3) shows it kept its own copy. ASSERT stops before reading pixels if
    // the width already differs.
    TBitmap glyph = MakeGlyph(clRed, clBlue);
    btn->SetDownGlyph(&glyph);
    glyph.SetPixels(3, 3, clLime);
    glyph.SetSize(5, 5);
    ASSERT_EQ(btn->DownGlyph().Width(), 32);
    EXPECT_EQ(btn->DownGlyph().Height(), 16);
    EXPECT_EQ(btn->DownGlyph().Pixels(3, 3), clRed);
    // Passing nullptr empties the down glyph rather than keeping the previous one.
    btn->SetDownGlyph(nullptr);
    EXPECT_TRUE(btn->DownGlyph().Empty());
}

// ---- Tiled fill ----

TEST_F(ButtonPropertyTest, TheFillIsBuiltWhenLayoutBecomesFillAndWhenTheGlyphChanges) {
    // This is the fixture's SetGlyph helper, not the button's setter. The fill is first built when
    // the layout switches to blGlyphFill afterwards.
    SetGlyph();
    btn->SetLayout(blGlyphFill);
    EXPECT_EQ(btn->FillBitmap().Pixels(0, 0), GlyphColor);
    EXPECT_EQ(btn->FillBitmap().Pixels(16, 15), clWhite);
    TBitmap other = MakeGlyph(clFuchsia, clBlue);
    // The layout is already blGlyphFill here, so replacing the glyph must rebuild the fill, which
    // is seen as (0,0) turning fuchsia.
    btn->SetGlyph(&other);
    EXPECT_EQ(btn->FillBitmap().Pixels(0, 0), clFuchsia);
    // Not rebuilt for a new size: it keeps the size it was built for.
    btn->SetWidth(60);
    // The width the fill was built at survives the resize to 60.
    EXPECT_EQ(btn->FillBitmap().Width(), 128);
}

TEST_F(ButtonPropertyTest, AGlyphNarrowerThanItsCellCountLeavesTheFillEmpty) {
    btn->SetLayout(blGlyphFill);
    TBitmap narrow(1, 16);
    narrow.SetPixels(0, 0, clRed);
    // NumGlyphs is set before the glyph so that the rebuild triggered by SetGlyph divides the
    // 1-pixel width by 2.
    btn->SetNumGlyphs(2);
    btn->SetGlyph(&narrow); // cells of width 1 / 2 = 0
    EXPECT_TRUE(btn->FillBitmap().Empty());
    btn->Repaint();
    // With an empty fill, painting falls back to the face colour instead of the red pixel.
    EXPECT_EQ(At(10, 10), Face);
}

// ---- The parent image ----

class ParentImageTest : public ButtonFixture {
protected:
    // Makes a 300 by 150 image at (left, top), filled with one colour. Each other picture button
    // is then detached and reattached, which puts it above the new image. btn goes last so it ends
    // topmost. kit.Run lets the pending painting finish before the caller reads pixels.
    TImage* MakeImage(TColor colour, int left = 0, int top = 0) {
        auto* image = TComponent::Create<TImage>(form);
        image->SetParent(form);
        image->SetBounds(left, top, 300, 150);
        Fill(*image, colour);
        // Images go beneath the buttons in stacking order.
        for (int i = form->ControlCount() - 1; i >= 0; --i) {
            if (auto* b = dynamic_cast<TOrvCoolBtn*>(form->Controls(i)); b != nullptr && b != btn) {
                b->SetParent(nullptr);
                b->SetParent(form);
            }
        }
        // btn can be null once a test has freed it.
        if (btn != nullptr) {
            btn->SetParent(nullptr);
            btn->SetParent(form);
        }
        kit.Run();
        return image;
    }
    // Replaces the whole picture via Assign. The linked-button tests rely on this assignment
    // reaching every button whose parent image it is.
    static void Fill(TImage& image, TColor colour) {
        TBitmap picture(300, 150);
        picture.Canvas().Brush.Color = colour;
        picture.Canvas().FillRect(Rect(0, 0, 300, 150));
        image.Picture().Assign(picture);
    }
};

TEST_F(ParentImageTest, AssigningAnImageTakesASnapshotButLeavesTransparentAlone) {
    TImage* image = MakeImage(clTeal, 5, 10);
    btn->SetParentBackGround(image);
    EXPECT_FALSE(btn->Transparent());
    // The image sits at (5,10), so the snapshot is the button's 133 by 32 bounds expressed
    // relative to the image. Assigning the image alone still paints the face colour until
    // Transparent is set.
    EXPECT_EQ(btn->SnapshotRect(), Rect(BtnLeft - 5, BtnTop - 10, BtnLeft - 5 + 133, BtnTop - 10 + 32));
    EXPECT_EQ(btn->SnapshotBitmap().Pixels(50, 20), clTeal);
    EXPECT_EQ(At(50, 20), Face);
    btn->SetTransparent(true);
    EXPECT_EQ(At(50, 20), clTeal);
    // The same image again changes nothing; no image turns transparency off and forgets it.
    btn->Paints = 0;
    btn->SetParentBackGround(image);
    EXPECT_EQ(btn->Paints, 0);
    btn->SetParentBackGround(nullptr);
    EXPECT_EQ(btn->ParentBackGround(), nullptr);
    EXPECT_FALSE(btn->Transparent());
    EXPECT_EQ(At(50, 20), Face);
}

// Two buttons share one image, and refilling its picture repaints both with no kit.Run. The second
// button sits at (170,30), so its point (50,20) is form pixel (220,50).
TEST_F(ParentImageTest, EveryButtonOverAnImageFollowsItsPictureAndAForgottenImageReachesNone) {
    TImage* image = MakeImage(clTeal);
    auto* second = TComponent::Create<TOrvCoolBtn>(form);
    second->SetParent(form);
    second->SetBounds(170, 30, 100, 32);
    // The cast gives the initializer list a single element type.
    for (TOrvCoolBtn* b : {static_cast<TOrvCoolBtn*>(btn), second}) {
        b->SetParentBackGround(image);
        b->SetTransparent(true);
    }
    Fill(*image, clPurple);
    EXPECT_EQ(At(50, 20), clPurple);
    EXPECT_EQ(form->Surface().Pixels(170 + 50, 30 + 20), clPurple);

    // The first button moves to another image: the old one's changes no longer reach it.
    TImage* other = MakeImage(clMaroon);
    // After relinking to the other image, refilling the old one must not reach btn. Its Paints
    // stays 0 and its snapshot stays maroon, while the second button takes green.
    btn->SetParentBackGround(other);
    btn->Paints = 0;
    Fill(*image, clGreen);
    EXPECT_EQ(btn->Paints, 0);
    EXPECT_EQ(btn->SnapshotBitmap().Pixels(50, 20), clMaroon);
    EXPECT_EQ(second->SnapshotBitmap().Pixels(50, 20), clGreen);
}

TEST_F(ParentImageTest, TheImageGoingFirstLeavesTheButtonFilledWithColor) {
    TImage* image = MakeImage(clTeal);
    btn->SetParentBackGround(image);
    btn->SetTransparent(true);
    ASSERT_EQ(At(50, 20), clTeal);
    // Freeing the image clears the link and Transparent. A later Repaint shows the face colour,
    // not the stale teal snapshot.
    image->Free();
    EXPECT_EQ(btn->ParentBackGround(), nullptr);
    EXPECT_FALSE(btn->Transparent());
    EXPECT_EQ(At(50, 20), Face);
    btn->Repaint();
    EXPECT_EQ(At(50, 20), Face);
}

TEST_F(ParentImageTest, TheButtonGoingFirstIsNeverCalledByItsImage) {
    TImage* image = MakeImage(clTeal);
    btn->SetParentBackGround(image);
    btn->Free();
    // Cleared so that MakeImage and the rest of the fixture never use the freed pointer.
    btn = nullptr;
    // Under the sanitizers a call into the freed button would fail here.
    Fill(*image, clPurple);
    EXPECT_EQ(image->Picture().Pixels(0, 0), clPurple);
}

TEST_F(ParentImageTest, AMovedOrResizedButtonTakesANewSnapshotAtItsNextPaint) {
    TImage* image = MakeImage(clTeal);
    // A yellow column at image x = BtnLeft + 60 appears at button x 60 while the button sits at
    // BtnLeft. After moving right by 10, form pixel BtnLeft + 60 stays yellow and BtnLeft + 70 is
    // teal, so the snapshot was retaken at the new place, not shifted.
    for (int y = 0; y < 150; ++y) {
        image->Picture().SetPixels(BtnLeft + 60, y, clYellow);
    }
    btn->SetParentBackGround(image);
    btn->SetTransparent(true);
    EXPECT_EQ(At(60, 10), clYellow);
    btn->SetBounds(BtnLeft + 10, BtnTop + 5, 133, 32);
    kit.Run();
    EXPECT_EQ(btn->SnapshotRect(), Rect(BtnLeft + 10, BtnTop + 5, BtnLeft + 143, BtnTop + 37));
    EXPECT_EQ(form->Surface().Pixels(BtnLeft + 60, BtnTop + 10), clYellow);
    EXPECT_EQ(form->Surface().Pixels(BtnLeft + 70, BtnTop + 10), clTeal);
    btn->SetWidth(140);
    kit.Run();
    // Left BtnLeft + 10 plus the new width of 140 gives a right edge of BtnLeft + 150.
    EXPECT_EQ(btn->SnapshotRect().Right, BtnLeft + 150);
}

TEST_F(ParentImageTest, AnImageWithoutAPictureLeavesColorAndIsTriedAgainAtEveryPaint) {
    // Built by hand so the image has no picture. btn is reattached so it stacks above the image.
    auto* image = TComponent::Create<TImage>(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 300, 150);
    btn->SetParent(nullptr);
    btn->SetParent(form);
    btn->SetParentBackGround(image);
    btn->SetTransparent(true);
    btn->Repaint();
    EXPECT_EQ(btn->SnapshotRect(), TRect{});
    EXPECT_EQ(At(50, 20), Face);
    // A picture put in place: its change notice takes the snapshot.
    Fill(*image, clTeal);
    // The image is at the origin, so the snapshot equals the button's own bounds.
    EXPECT_EQ(btn->SnapshotRect(), Rect(BtnLeft, BtnTop, BtnLeft + 133, BtnTop + 32));
    EXPECT_EQ(At(50, 20), clTeal);
}

} // namespace
