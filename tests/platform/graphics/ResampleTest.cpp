// The area filter: shrinking averages what each pixel covers, enlarging blends only along edges, and
// a picture with a see-through ground keeps that ground exact and gets no fringe of it.
#include "platform/graphics/Resample.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// Vertical stripes of the given colours, each `width` pixels wide, `height` high.
TBitmap Stripes(std::initializer_list<TColor> colours, int width, int height) {
    TBitmap b(static_cast<int>(colours.size()) * width, height, pf24bit);
    int x = 0;
    for (TColor c : colours) {
        for (int i = 0; i < width; ++i, ++x) {
            for (int y = 0; y < height; ++y)
                b.SetPixels(x, y, c);
        }
    }
    return b;
}
} // namespace

TEST(ResampleArea, EachPixelIsTheAverageOfTheAreaItCovers) {
    const TBitmap source = Stripes({clBlack, clWhite, RGB(200, 100, 0), RGB(0, 100, 200)}, 1, 2);
    struct Case {
        int Width;
        std::vector<TColor> Row;
    };
    const Case cases[] = {
        // The same size: a plain copy.
        {4, {clBlack, clWhite, RGB(200, 100, 0), RGB(0, 100, 200)}},
        // Half: each pixel is two whole source pixels.
        {2, {RGB(128, 128, 128), RGB(100, 100, 100)}},
        // Three of four: the middle pixel is half white and half orange.
        {3, {RGB(64, 64, 64), RGB(228, 178, 128), RGB(50, 100, 150)}},
        // Double: every source pixel becomes two, none blended (the spans meet on pixel edges).
        {8,
         {clBlack, clBlack, clWhite, clWhite, RGB(200, 100, 0), RGB(200, 100, 0), RGB(0, 100, 200),
          RGB(0, 100, 200)}},
    };
    for (const Case& c : cases) {
        const TBitmap result = ResampleArea(source, c.Width, 1);
        ASSERT_EQ(result.Width(), c.Width);
        ASSERT_EQ(result.Height(), 1);
        for (int x = 0; x < c.Width; ++x) {
            EXPECT_EQ(result.Pixels(x, 0), c.Row[static_cast<std::size_t>(x)]) << c.Width << " wide, x " << x;
        }
    }
}

TEST(ResampleArea, AGroundColourStaysExactAndNeverBlendsIntoThePicture) {
    // An olive ground with a 4-pixel red bar and a lone blue pixel in it, shrunk to 5/8 and to 1/2.
    TBitmap glyph = Stripes({clOlive, clOlive, clRed, clOlive, clOlive}, 4, 8);
    glyph.SetPixels(1, 1, clBlue);
    for (const int width : {10, 13}) {
        const int height = width * 8 / 20;
        const TBitmap plain = ResampleArea(glyph, width, height);
        const TBitmap keyed = ResampleArea(glyph, width, height, clOlive);
        std::set<TColor> plainColours;
        std::set<TColor> keyedColours;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                plainColours.insert(plain.Pixels(x, y));
                keyedColours.insert(keyed.Pixels(x, y));
            }
        }
        // Without the ground rule the bar's edges are olive-red blends.
        EXPECT_GT(plainColours.size(), 2u) << width;
        // With it, only the ground and pure red remain: the lone blue pixel, a quarter of its new
        // pixel's area at most, goes under the ground; the bar's half-covered edges stay red.
        EXPECT_EQ(keyedColours, (std::set<TColor>{clOlive, clRed})) << width;
        EXPECT_EQ(keyed.Pixels(0, height - 1), clOlive) << width;
    }
}
