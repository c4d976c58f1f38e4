// Painting of the picture button, checked pixel by pixel on a shown window.
#include "tests/controls/ButtonFixture.h"

#include <string>
#include <vector>

namespace {

const TColor Shadow = ColorToRGB(clBtnShadow);

class ButtonPaintTest : public ButtonFixture {};

// ---- Bevel and frame ----

struct TBevelCase {
    const char* Name;
    TBorderStyle Style;
    bool Sunken;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TBevelCase& c, std::ostream* os) {
    *os << c.Name;
}

class BevelMapTest : public ButtonFixture, public ::testing::WithParamInterface<TBevelCase> {};

TEST_P(BevelMapTest, OnlyTheTopLeftCornerTakesTheFirstColour) {
    const TBevelCase& c = GetParam();
    btn->SetBorderStyle(c.Style);
    if (c.Sunken) {
        btn->SetGroupIndex(1);
        btn->SetDown(true);
    }
    btn->Repaint();
    const int w = btn->Width();
    const int h = btn->Height();
    const int o = c.Style == bsSingle ? 1 : 0;
    const TColor a = c.Sunken ? Shadow : clWhite;
    const TColor b = c.Sunken ? clWhite : Shadow;
    // Top row and left column in A, up to but not including the far corners.
    EXPECT_EQ(At(o, o), a);
    EXPECT_EQ(At(w - o - 2, o), a);
    EXPECT_EQ(At(o, h - o - 2), a);
    // Bottom row and right column in B, with the other three corners.
    EXPECT_EQ(At(w - o - 1, o), b);
    EXPECT_EQ(At(o, h - o - 1), b);
    EXPECT_EQ(At(w - o - 1, h - o - 1), b);
    EXPECT_EQ(At(w / 2, h - o - 1), b);
    EXPECT_EQ(At(w - o - 1, h / 2), b);
    // The background starts inside the rings.
    EXPECT_EQ(At(o + 1, o + 1), Face);
    EXPECT_EQ(At(w - o - 2, h - o - 2), Face);
    if (c.Style == bsSingle) {
        for (TPoint p :
             {Point(0, 0), Point(w - 1, 0), Point(0, h - 1), Point(w - 1, h - 1), Point(w / 2, 0)}) {
            EXPECT_EQ(At(p.X, p.Y), clBlack) << p.X << "," << p.Y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, BevelMapTest,
                         ::testing::Values(TBevelCase{"Raised", bsNone, false},
                                           TBevelCase{"Sunken", bsNone, true},
                                           TBevelCase{"RaisedInFrame", bsSingle, false},
                                           TBevelCase{"SunkenInFrame", bsSingle, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ButtonPaintTest, WithoutBordersTheBackgroundCoversTheWholeButtonUntilItIsHot) {
    btn->SetBorderVisible(false);
    btn->SetBorderActiveVisible(false);
    btn->Repaint();
    EXPECT_EQ(At(0, 0), Face);
    EXPECT_EQ(At(btn->Width() - 1, btn->Height() - 1), Face);

    // Hot with only the hot bevel: raised, and the background one pixel in from the edge.
    btn->SetBorderActiveVisible(true);
    kit.Move(form, BtnLeft + 3, BtnTop + 3).Run();
    ASSERT_TRUE(btn->Hot());
    EXPECT_EQ(At(0, 0), clWhite);
    EXPECT_EQ(At(btn->Width() - 1, btn->Height() - 1), Shadow);
    EXPECT_EQ(At(1, 1), Face);

    // Neither bevel: hot shows nothing, a press the sunken one.
    btn->SetBorderActiveVisible(false);
    btn->Repaint();
    EXPECT_EQ(At(0, 0), Face);
    kit.Press(form, BtnLeft + 3, BtnTop + 3).Run();
    EXPECT_EQ(At(0, 0), Shadow);
    EXPECT_EQ(At(btn->Width() - 1, btn->Height() - 1), clWhite);
}

// ---- Glyph placement ----

struct TLayoutCase {
    const char* Name;
    TButtonLayout Layout;
    // Expected top-left corner of the glyph for a caption tw wide and th high, on a 133 x 64
    // button with a raised bevel and a 16 x 16 glyph cell.
    std::function<TPoint(int tw, int th)> WithCaption;
    TPoint WithoutCaption;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TLayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

class GlyphLayoutTest : public ButtonFixture, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(GlyphLayoutTest, TheGlyphHugsTheTextBlock) {
    const TLayoutCase& c = GetParam();
    btn->SetHeight(64);
    SetGlyph();
    btn->SetLayout(c.Layout);
    const std::string caption = "Игра";
    const TPoint size = Measure(caption);

    btn->SetCaption(caption);
    btn->Repaint();
    const TPoint at = c.WithCaption(size.X, size.Y);
    EXPECT_EQ(BoxOf(GlyphColor), Bounds(at.X, at.Y, 16, 16)) << "caption " << size.X << "x" << size.Y;

    btn->SetCaption("");
    btn->Repaint();
    EXPECT_EQ(BoxOf(GlyphColor), Bounds(c.WithoutCaption.X, c.WithoutCaption.Y, 16, 16)) << "empty caption";
    EXPECT_EQ(BoxOf(clOlive), TRect{}) << "the olive ground is replaced by the button's colour";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GlyphLayoutTest,
    ::testing::Values(
        TLayoutCase{"Left", blGlyphLeft, [](int tw, int) { return Point(57 - tw / 2, 24); }, Point(57, 24)},
        TLayoutCase{"Right", blGlyphRight, [](int tw, int) { return Point(59 + tw - tw / 2, 24); },
                    Point(59, 24)},
        TLayoutCase{"Top", blGlyphTop, [](int, int th) { return Point(58, 23 - th / 2); }, Point(58, 23)},
        TLayoutCase{"Bottom", blGlyphBottom, [](int, int th) { return Point(58, 25 + th - th / 2); },
                    Point(58, 25)},
        TLayoutCase{"Center", blGlyphCenter, [](int, int) { return Point(58, 24); }, Point(58, 24)}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TEmptyCaptionCase {
    const char* Name;
    TButtonLayout Layout;
    TAlignment Alignment;
    // The glyph's left edge on the fixture's 133 x 32 button (text area 113 wide, from x = 19 for a
    // glyph on the left, from x = 1 for one on the right).
    int GlyphLeft;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TEmptyCaptionCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmptyCaptionGlyphTest : public ButtonFixture,
                              public ::testing::WithParamInterface<TEmptyCaptionCase> {};

// Without lines the text block sits where the alignment would start a line: at the text area's
// left edge, or at its right edge.
TEST_P(EmptyCaptionGlyphTest, TheGlyphHugsTheEdgeTheAlignmentNames) {
    const TEmptyCaptionCase& c = GetParam();
    SetGlyph();
    btn->SetLayout(c.Layout);
    btn->SetAlignment(c.Alignment);
    btn->SetCaption("");
    btn->Repaint();
    EXPECT_EQ(BoxOf(GlyphColor), Bounds(c.GlyphLeft, 8, 16, 16));
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, EmptyCaptionGlyphTest,
    ::testing::Values(
        TEmptyCaptionCase{"LeftGlyphLeftJustified", blGlyphLeft, taLeftJustify, 19 + 0 - 18},
        TEmptyCaptionCase{"LeftGlyphRightJustified", blGlyphLeft, taRightJustify, 19 + 113 - 18},
        TEmptyCaptionCase{"RightGlyphLeftJustified", blGlyphRight, taLeftJustify, 1 + 0 + 2},
        TEmptyCaptionCase{"RightGlyphRightJustified", blGlyphRight, taRightJustify, 1 + 113 + 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ButtonPaintTest, BesideTwoLinesTheGlyphHugsTheLeftmostAndTheWidestLine) {
    btn->SetBounds(BtnLeft, BtnTop, 90, 64);
    SetGlyph();
    btn->SetCaption("Новая игра");
    // Text area: 90 - 2 - 18 = 70 wide, which holds each word but not both.
    ASSERT_GT(Measure("Новая игра").X, 70);
    const int w1 = Measure("Новая").X;
    const int w2 = Measure("игра").X;
    const int minX = std::min(70 / 2 - w1 / 2, 70 / 2 - w2 / 2);
    btn->Repaint();
    EXPECT_EQ(BoxOf(GlyphColor), Bounds(19 + minX - 18, 24, 16, 16));
    btn->SetLayout(blGlyphRight);
    EXPECT_EQ(BoxOf(GlyphColor), Bounds(1 + minX + std::max(w1, w2) + 2, 24, 16, 16));
}

TEST_F(ButtonPaintTest, ACentredOneLineCaptionSitsTwoPixelsRightOfALeftGlyph) {
    SetGlyph();
    btn->SetCaption("Выход");
    btn->Repaint();
    const TPoint size = Measure("Выход");
    const TRect glyph = BoxOf(GlyphColor);
    // Centred vertically on the whole button.
    EXPECT_EQ(glyph.Top, btn->Height() / 2 - 8);
    // The text area starts after the glyph's cell and gap: 1 + 16 + 2, and is 133 - 2 - 18 wide.
    const int textLeft = 19 + 113 / 2 - size.X / 2;
    EXPECT_EQ(glyph.Right, textLeft - 2);
    const TRect ink = InkBox();
    EXPECT_GE(ink.Left, textLeft);
    EXPECT_LE(ink.Right, textLeft + size.X + 1);
    // The line is centred vertically in the text area (30 high from y = 1).
    EXPECT_GE(ink.Top, 1 + 15 - size.Y / 2);
    EXPECT_LE(ink.Bottom, 1 + 15 - size.Y / 2 + size.Y);
}

TEST_F(ButtonPaintTest, FillTilesTheEnabledCellWithWhiteForOlive) {
    SetGlyph();
    btn->SetLayout(blGlyphFill);
    ASSERT_EQ(btn->FillBitmap().Width(), 128);
    ASSERT_EQ(btn->FillBitmap().Height(), 27);
    btn->SetEnabled(false); // the fill keeps the cell it was built from
    // Tiles start at (2, 2) and cover 128 x 27 pixels; the key pixels of each tile are white.
    EXPECT_EQ(At(2, 2), GlyphColor);
    EXPECT_EQ(At(2, 2 + 15), clWhite);
    EXPECT_EQ(At(2 + 8, 2 + 8), clWhite);
    EXPECT_EQ(At(2 + 16, 2 + 15), clWhite);
    EXPECT_EQ(At(2 + 17, 2 + 15), GlyphColor);
    EXPECT_EQ(At(129, 12), GlyphColor);
    EXPECT_EQ(At(130, 12), Face);
    EXPECT_EQ(At(60, 28), GlyphColor);
    EXPECT_EQ(At(60, 29), Face);
}

TEST_F(ButtonPaintTest, ANoneLayoutDrawsNoGlyphButKeepsTheCaption) {
    SetGlyph();
    btn->SetLayout(blNone);
    btn->SetCaption("ОК");
    btn->Repaint();
    EXPECT_EQ(BoxOf(GlyphColor), TRect{});
    EXPECT_FALSE(InkBox().IsEmpty());
}

// ---- Transparency and the masked glyph ----

class TransparentPaintTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        image = TComponent::Create<TImage>(form);
        image->SetParent(form);
        image->SetBounds(0, 0, 320, 160);
        // Put the image under the button in stacking order.
        btn->SetParent(nullptr);
        btn->SetParent(form);
        TBitmap picture(320, 160);
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 320; ++x) {
                picture.SetPixels(x, y, Under(x, y));
            }
        }
        image->Picture().Assign(picture);
        btn->SetParentBackGround(image);
        btn->SetTransparent(true);
        kit.Run();
    }
    // The picture's pixel at a window position: every pixel different, none a glyph colour.
    static TColor Under(int x, int y) {
        return RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77);
    }
    TColor UnderButton(int x, int y) { return Under(BtnLeft + x, BtnTop + y); }

    TImage* image = nullptr;
};

TEST_F(ButtonPaintTest, AFailedCaptureIsTriedAgainAtEveryPaint) {
    // An image with no picture yet: every capture fails after filling the snapshot with Color.
    auto* image = TComponent::Create<TImage>(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 320, 160);
    btn->SetParent(nullptr); // back on top of the image
    btn->SetParent(form);
    btn->SetParentBackGround(image);
    btn->SetTransparent(true);
    btn->Repaint();
    ASSERT_EQ(At(50, 20), Face);
    // A new Color takes no snapshot by itself; the capture retried by the paint it causes refills
    // the snapshot with it, once per paint.
    for (TColor colour : {clAqua, clLime}) {
        btn->SetColor(colour);
        EXPECT_EQ(At(50, 20), colour);
        EXPECT_EQ(btn->SnapshotBitmap().Pixels(50, 20), colour);
    }
    EXPECT_EQ(btn->SnapshotRect(), TRect{});
}

TEST_F(TransparentPaintTest, TheBackgroundIsTheImageUnderTheButton) {
    EXPECT_EQ(btn->SnapshotRect(), Rect(BtnLeft, BtnTop, BtnLeft + 133, BtnTop + 32));
    for (TPoint p : {Point(1, 1), Point(70, 16), Point(131, 30)}) {
        EXPECT_EQ(At(p.X, p.Y), UnderButton(p.X, p.Y));
    }
    // The bevel still frames it.
    EXPECT_EQ(At(0, 0), clWhite);
}

TEST_F(TransparentPaintTest, MaskedGlyphLeavesTheKeyPixelsOfTheCellUntouched) {
    SetGlyph();
    btn->Repaint();
    // An empty caption puts the glyph at (57, 8) (see the layout table).
    const TPoint d = Point(57, 8);
    EXPECT_EQ(At(d.X + 1, d.Y), GlyphColor);
    EXPECT_EQ(At(d.X + 15, d.Y + 15), GlyphColor);
    EXPECT_EQ(At(d.X, d.Y + 15), UnderButton(d.X, d.Y + 15));
    EXPECT_EQ(At(d.X + 8, d.Y + 8), UnderButton(d.X + 8, d.Y + 8));
    EXPECT_EQ(At(d.X - 1, d.Y), UnderButton(d.X - 1, d.Y));
    EXPECT_EQ(At(d.X + 16, d.Y + 15), UnderButton(d.X + 16, d.Y + 15));
}

TEST_F(TransparentPaintTest, MaskedGlyphTakesItsKeyFromTheBottomLeftPixelNotFromOlive) {
    TBitmap glyph = MakeGlyph(GlyphColor, DisabledGlyphColor);
    glyph.SetPixels(0, 15, clLime);
    glyph.SetPixels(1, 15, clLime);
    btn->SetGlyph(&glyph);
    btn->SetNumGlyphs(2);
    btn->Repaint();
    const TPoint d = Point(57, 8);
    EXPECT_EQ(At(d.X, d.Y + 15), UnderButton(d.X, d.Y + 15));
    EXPECT_EQ(At(d.X + 1, d.Y + 15), UnderButton(d.X + 1, d.Y + 15));
    EXPECT_EQ(At(d.X + 8, d.Y + 8), clOlive);
}

TEST_F(TransparentPaintTest, StretchedGlyphShowsColorNotTheImageWhereItIsOlive) {
    SetGlyph();
    btn->SetLayout(blGlyphStretch);
    btn->SetColor(clAqua);
    int olive = 0;
    for (int y = 1; y < btn->Height() - 1; ++y) {
        for (int x = 1; x < btn->Width() - 1; ++x) {
            const TColor c = At(x, y);
            EXPECT_TRUE(c == GlyphColor || c == clAqua) << x << "," << y;
            olive += c == clAqua ? 1 : 0;
        }
    }
    // The two olive pixels of a 16 x 16 cell, scaled about 8 x 2 each.
    EXPECT_GT(olive, 8);
}

TEST_F(TransparentPaintTest, WithoutItsImageATransparentButtonFillsWithColorAndDrawsTheGlyphOpaquely) {
    SetGlyph();
    btn->SetParentBackGround(nullptr);
    EXPECT_FALSE(btn->Transparent());
    btn->SetTransparent(true);
    EXPECT_TRUE(btn->Transparent());
    btn->Repaint();
    const TPoint d = Point(57, 8);
    EXPECT_EQ(At(d.X + 1, d.Y), GlyphColor);
    EXPECT_EQ(At(d.X + 8, d.Y + 8), Face);
    EXPECT_EQ(At(d.X, d.Y + 15), Face);
    EXPECT_EQ(At(5, 5), Face);
}

// ---- States ----

TEST_F(ButtonPaintTest, DisabledCaptionIsEmbossedWhiteThenGreyAndTheGlyphShowsItsSecondCell) {
    SetGlyph();
    btn->SetCaption("Новая игра");
    btn->Repaint();
    // Fully covered pixels of the enabled caption.
    std::vector<TPoint> solid;
    std::vector<std::vector<TColor>> enabled(btn->Height(), std::vector<TColor>(btn->Width()));
    for (int y = 0; y < btn->Height(); ++y) {
        for (int x = 0; x < btn->Width(); ++x) {
            enabled[y][x] = At(x, y);
            if (enabled[y][x] == clBlack) solid.push_back(Point(x, y));
        }
    }
    ASSERT_GT(solid.size(), 20u);
    EXPECT_FALSE(BoxOf(GlyphColor).IsEmpty());

    btn->SetEnabled(false);
    EXPECT_EQ(BoxOf(GlyphColor), TRect{});
    EXPECT_EQ(BoxOf(DisabledGlyphColor).Width(), 16);
    int whiteChecked = 0;
    for (TPoint p : solid) {
        EXPECT_EQ(At(p.X - 2, p.Y - 2), clGray) << p.X << "," << p.Y;
        // The white copy shows where the grey one leaves it alone.
        if (p.X + 1 < btn->Width() && p.Y + 1 < btn->Height() && enabled[p.Y + 1][p.X + 1] == Face) {
            EXPECT_EQ(At(p.X - 1, p.Y - 1), clWhite) << p.X << "," << p.Y;
            ++whiteChecked;
        }
        EXPECT_NE(At(p.X, p.Y), clBlack);
    }
    EXPECT_GT(whiteChecked, 5);
}

TEST_F(ButtonPaintTest, AHotCaptionIsBold) {
    btn->SetCaption("Доска");
    btn->Repaint();
    const TRect normal = InkBox();
    kit.Move(form, BtnLeft + 3, BtnTop + 3).Run();
    ASSERT_TRUE(btn->Hot());
    const TRect hot = InkBox();
    TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(btn->Font());
    const int regular = scratch.Canvas().TextWidth("Доска");
    scratch.Canvas().Font.SetStyle(TFontStyles{fsBold});
    const int bold = scratch.Canvas().TextWidth("Доска");
    ASSERT_GT(bold, regular);
    EXPECT_GT(hot.Width(), normal.Width());
    // Centred both times: the bold line starts half the extra width further left.
    EXPECT_NEAR(normal.Left - hot.Left, (bold - regular) / 2, 1);
}

TEST_F(ButtonPaintTest, APressMovesGlyphAndCaptionOnePixelRightAndDown) {
    SetGlyph();
    btn->SetCaption("Новая игра");
    kit.Move(form, BtnLeft + 3, BtnTop + 3).Run();
    const TRect glyph = BoxOf(GlyphColor);
    const TRect ink = InkBox();
    kit.Press(form, BtnLeft + 3, BtnTop + 3).Run();
    ASSERT_TRUE(btn->Pressed());
    EXPECT_EQ(BoxOf(GlyphColor), glyph.Offset(1, 1));
    EXPECT_EQ(InkBox(), ink.Offset(1, 1));
}

TEST_F(ButtonPaintTest, ALatchedButtonShowsItsDownGlyph) {
    SetGlyph();
    TBitmap down = MakeGlyph(clFuchsia, clTeal);
    btn->SetDownGlyph(&down);
    btn->SetGroupIndex(1);
    btn->SetDown(true);
    btn->Repaint();
    EXPECT_EQ(BoxOf(GlyphColor), TRect{});
    EXPECT_EQ(BoxOf(clFuchsia), Bounds(58, 9, 16, 16)); // (57, 8) moved by the press offset
}

// ---- Caption lines ----

TEST_F(ButtonPaintTest, WithoutWordWrapTheCaptionIsDrawnWholeAndClippedToTheTextArea) {
    btn->SetWordWarp(false);
    btn->SetAlignment(taLeftJustify);
    btn->SetCaption("Игра");
    btn->Repaint();
    const TRect plain = InkBox();
    btn->SetCaption("  Игра");
    btn->Repaint();
    EXPECT_EQ(InkBox().Left - plain.Left, Measure("  ").X);

    btn->SetCaption("Доска почёта Доска почёта Доска почёта");
    btn->Repaint();
    const TRect ink = BoundingBox([](TColor c) { return c != Face && c != clWhite && c != Shadow; });
    EXPECT_EQ(ink.Right, btn->Width() - 1);
    EXPECT_EQ(ink.Top, InkBox().Top);
}

struct TPlacementCase {
    const char* Name;
    TAlignment Alignment;
    TVertAlignment AlignmentVert;
    // The top-left corner of a line's cell on a 90 x 64 button without glyph (text area (1, 1) to
    // (89, 63): 88 x 62), for a line tw wide in a block th high; later lines follow one cell lower.
    std::function<TPoint(int tw, int th)> Cell;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TPlacementCase& c, std::ostream* os) {
    *os << c.Name;
}

class CaptionPlacementTest : public ButtonFixture, public ::testing::WithParamInterface<TPlacementCase> {
protected:
    // The given lines drawn with the button's font over its face, each line's cell at its point.
    TBitmap Expected(const std::vector<std::pair<std::string, TPoint>>& lines) {
        TBitmap expected(btn->Width(), btn->Height());
        TCanvas& canvas = expected.Canvas();
        canvas.Brush.Color = Face;
        canvas.FillRect(Rect(0, 0, btn->Width(), btn->Height()));
        canvas.Brush.Style = bsClear;
        canvas.Font.Assign(btn->Font());
        for (const auto& [text, at] : lines) {
            canvas.TextOut(at.X, at.Y, text);
        }
        return expected;
    }
};

TEST_P(CaptionPlacementTest, EachLineSitsWhereItsAlignmentsPutIt) {
    const TPlacementCase& c = GetParam();
    btn->SetBounds(BtnLeft, BtnTop, 90, 64);
    btn->SetAlignment(c.Alignment);
    btn->SetAlignmentVert(c.AlignmentVert);
    btn->SetCaption("Доска почёта");
    // Two lines of different widths: the text area holds each word but not both.
    const TPoint first = Measure("Доска");
    const TPoint second = Measure("почёта");
    ASSERT_GT(Measure("Доска почёта").X, 88);
    ASSERT_NE(first.X, second.X);
    btn->Repaint();
    const int th = 2 * first.Y;
    const TPoint at1 = c.Cell(first.X, th);
    const TPoint at2 = c.Cell(second.X, th);
    const TBitmap expected = Expected({{"Доска", at1}, {"почёта", Point(at2.X, at2.Y + first.Y)}});
    // Every pixel inside the bevel, ink and face alike.
    int wrong = 0;
    for (int y = 1; y < 63; ++y) {
        for (int x = 1; x < 89; ++x) {
            if (At(x, y) == expected.Pixels(x, y)) continue;
            if (++wrong == 1) ADD_FAILURE() << "first difference at " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(InkBox().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, CaptionPlacementTest,
    ::testing::Values(
        // Top: two pixels below the text area's top; left: two pixels in from its left edge.
        TPlacementCase{"LeftTop", taLeftJustify, tvaTopJustify, [](int, int) { return Point(3, 3); }},
        // Right: two pixels in from the right edge; centred: half the block above the middle.
        TPlacementCase{"RightCenter", taRightJustify, tvaCenter,
                       [](int tw, int th) { return Point(87 - tw, 1 + 31 - th / 2); }},
        // Bottom: the block ends on the text area's bottom edge.
        TPlacementCase{"CenterBottom", taCenter, tvaBottomJustify,
                       [](int tw, int th) { return Point(1 + 44 - tw / 2, 63 - th); }},
        TPlacementCase{"RightBottom", taRightJustify, tvaBottomJustify,
                       [](int tw, int th) { return Point(87 - tw, 63 - th); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WordWrapTest, TrimSpacesRemovesOnlyLeadingAndTrailingSpaces) {
    EXPECT_EQ(TOrvCoolBtn::TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TOrvCoolBtn::TrimSpaces("    "), "");
    EXPECT_EQ(TOrvCoolBtn::TrimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(TOrvCoolBtn::TrimSpaces(""), "");
}

struct TWrapCase {
    const char* Name;
    std::string Text;
    // The width of the text area, from the widths of texts in the button's font.
    std::function<int(const TCanvas&)> Width;
    std::vector<std::string> Lines;
};
// Test lists name a case by its Name, not by its bytes.
void PrintTo(const TWrapCase& c, std::ostream* os) {
    *os << c.Name;
}

class WordWrapTableTest : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(WordWrapTableTest, BreaksAsExpected) {
    const TWrapCase& c = GetParam();
    TBitmap scratch(1, 1);
    TCanvas& canvas = scratch.Canvas();
    canvas.Font.SetName("Arial Cyr");
    canvas.Font.SetHeight(-16);
    EXPECT_EQ(TOrvCoolBtn::WrapCaption(canvas, c.Text, c.Width(canvas)), c.Lines);
}

int W(const TCanvas& c, const char* text) {
    return c.TextWidth(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordWrapTableTest,
    ::testing::Values(
        TWrapCase{
            "FitsExactly", "Новая игра", [](const TCanvas& c) { return W(c, "Новая игра"); }, {"Новая игра"}},
        TWrapCase{"TwoWordsOverTwoLines",
                  "Новая игра",
                  [](const TCanvas& c) { return W(c, "Новая игра") - 1; },
                  {"Новая", "игра"}},
        TWrapCase{"LongWordCutAtTheWidth",
                  "Брумзики",
                  [](const TCanvas& c) { return W(c, "Брум"); },
                  {"Брум", "зики"}},
        TWrapCase{"LongWordCutBeforeTheCharacterThatOverflows",
                  "Брумзики",
                  [](const TCanvas& c) { return W(c, "Брум") + 1; },
                  {"Брум", "зики"}},
        TWrapCase{
            "CharacterWiderThanTheArea", "ШШ", [](const TCanvas& c) { return W(c, "Ш") - 1; }, {"Ш", "Ш"}},
        TWrapCase{"SpacesTrimmedInsideKept",
                  "  Новая   игра  ",
                  [](const TCanvas& c) { return W(c, "  Новая   игра  "); },
                  {"Новая   игра"}},
        TWrapCase{"SpacesTrimmedAtTheBreak",
                  "Новая   игра",
                  [](const TCanvas& c) { return W(c, "Новая  "); },
                  {"Новая", "игра"}},
        // The scan stops at the first prefix that reaches the width, "Новая игра" here, and breaks at
        // the last space within it: the line that would fit exactly is not kept whole.
        TWrapCase{"PrefixExactlyTheWidthBreaksAtTheSpaceBefore",
                  "Новая игра да",
                  [](const TCanvas& c) { return W(c, "Новая игра"); },
                  {"Новая", "игра да"}},
        TWrapCase{"OnlySpaces", "     ", [](const TCanvas& c) { return W(c, "  "); }, {}},
        TWrapCase{"Empty", "", [](const TCanvas&) { return 100; }, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WordWrapTest, EveryPieceOfACutWordFitsAndTogetherTheyAreTheWord) {
    TBitmap scratch(1, 1);
    TCanvas& canvas = scratch.Canvas();
    canvas.Font.SetName("Arial Cyr");
    canvas.Font.SetHeight(-16);
    const std::string word = "Брумзикибрумзикибрумзики";
    for (int width = W(canvas, "Б"); width < W(canvas, word.c_str()); width += 7) {
        std::string joined;
        for (const std::string& line : TOrvCoolBtn::WrapCaption(canvas, word, width)) {
            EXPECT_LE(canvas.TextWidth(line), width) << line;
            joined += line;
        }
        EXPECT_EQ(joined, word) << "width " << width;
    }
}

} // namespace
