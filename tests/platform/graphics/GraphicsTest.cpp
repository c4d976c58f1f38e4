// Colours and rectangles: the system colour table and rectangle arithmetic.
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

TEST(ColorToRGB, ResolvesSystemColoursThroughTheTableAndPassesOthers) {
    struct Case {
        TColor In;
        TColor Out;
    };
    const Case cases[] = {
        {clWindow, clWhite},
        {clWindowText, clBlack},
        {clBtnHighlight, clWhite},
        {clRed, clRed},
        {0x0024DCFD, 0x0024DCFD},
        {0x7F123456, 0x00123456}, // top byte of an ordinary colour is not part of the RGB value
        {clSystemColor | 200, clBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToRGB(c.In), c.Out) << std::hex << c.In;
    }
    // The face and shadow are real colours, and the shadow is the darker one.
    EXPECT_EQ(ColorToRGB(clBtnFace) & 0xFF000000u, 0u);
    EXPECT_LT(GetGValue(ColorToRGB(clBtnShadow)), GetGValue(ColorToRGB(clBtnFace)));
}

TEST(TRect, EmptyInvertedAndIntersection) {
    EXPECT_TRUE(Rect(5, 5, 5, 9).IsEmpty());
    EXPECT_TRUE(Rect(9, 5, 5, 9).IsEmpty());
    EXPECT_FALSE(Rect(0, 0, 1, 1).IsEmpty());
    EXPECT_EQ(Rect(0, 0, 10, 10).Intersect(Rect(5, -3, 20, 4)), Rect(5, 0, 10, 4));
    EXPECT_TRUE(Rect(0, 0, 10, 10).Intersect(Rect(10, 0, 20, 10)).IsEmpty());
    EXPECT_TRUE(Rect(2, 3, 4, 5).Contains(3, 4));
    EXPECT_FALSE(Rect(2, 3, 4, 5).Contains(4, 4));
    EXPECT_FALSE(Rect(2, 3, 4, 5).Contains(3, 5));
}
