// TCanvas: exact rectangle coverage, clipping and origin, copies and scaling against an obvious
// reference, lines, raster operations and text placement, checked pixel by pixel.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CanvasState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Every format a TBitmap takes; results that must not depend on the format are checked in each.
const TPixelFormat AllFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// The colour a pixel of the given format shows after being set to c.
TColor Stored(TPixelFormat format, TColor c) {
    // Setting and reading back one pixel yields whatever this format makes of c, so expectations
    // compare against what the format can hold rather than the exact colour.
    TBitmap one(1, 1, format);
    one.SetPixels(0, 0, c);
    return one.Pixels(0, 0);
}

// A picture whose every pixel differs from its neighbours, so a wrong source pixel shows.
TBitmap Pattern(int w, int h, TPixelFormat format) {
    TBitmap b(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red steps by 40 per column and green by 24 per row; the byte casts wrap large
            // values, yet neighbouring pixels still differ.
            b.SetPixels(x, y,
                        RGB(static_cast<std::uint8_t>(x * 40 + 8), static_cast<std::uint8_t>(y * 24 + 8),
                            static_cast<std::uint8_t>((x * 7 + y * 13) * 8)));
        }
    }
    return b;
}

// Compares every pixel of a bitmap with what a function says it should be.
void ExpectPixels(const TBitmap& b, const std::function<TColor(int, int)>& expected, const char* what) {
    int failures = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            // Only the first five mismatches are reported, which keeps output short; any mismatch
            // still fails the test.
            if (b.Pixels(x, y) != expected(x, y) && ++failures <= 5) {
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << b.Pixels(x, y)
                              << " not " << expected(x, y);
            }
        }
    }
}

} // namespace

TEST(TCanvas, FillRectCoversExactlyTheRectangleInsideTheClip) {
    struct Case {
        const char* What;
        TRect Fill;
        std::optional<TRect> Clip; // logical
        TPoint Origin;
    };
    // Empty and inverted rectangles, rectangles reaching past or wholly outside the 11 x 8 bitmap,
    // clips, and origins that shift logical coordinates.
    const Case cases[] = {
        {"inside", Rect(2, 1, 5, 4), std::nullopt, {0, 0}},
        {"one pixel", Rect(3, 3, 4, 4), std::nullopt, {0, 0}},
        {"empty", Rect(3, 3, 3, 7), std::nullopt, {0, 0}},
        {"inverted", Rect(6, 5, 2, 1), std::nullopt, {0, 0}},
        {"past every edge", Rect(-4, -4, 40, 40), std::nullopt, {0, 0}},
        {"wholly outside", Rect(11, 0, 20, 8), std::nullopt, {0, 0}},
        {"negative corner", Rect(-3, -2, 2, 1), std::nullopt, {0, 0}},
        {"clipped", Rect(0, 0, 11, 9), Rect(1, 2, 4, 6), {0, 0}},
        {"clip disjoint", Rect(0, 0, 3, 3), Rect(5, 5, 8, 8), {0, 0}},
        {"origin moves it", Rect(0, 0, 2, 2), std::nullopt, {4, 3}},
        {"origin and clip", Rect(-9, -9, 99, 99), Rect(0, 0, 3, 2), {5, 4}},
        {"negative origin", Rect(1, 1, 4, 4), std::nullopt, {-2, -2}},
    };
    for (TPixelFormat f : AllFormats) {
        for (const Case& c : cases) {
            TBitmap b(11, 8, f);
            TCanvas& canvas = b.Canvas();
            // The clip is given in logical coordinates, so both it and the fill are offset by the
            // origin in the expectation below.
            canvas.SetOrigin(c.Origin);
            if (c.Clip) canvas.SetClipRect(*c.Clip);
            canvas.Brush.Color = clRed;
            canvas.FillRect(c.Fill);
            // Expected red pixels lie inside both the fill and the clip once shifted by the
            // origin: in the origin-and-clip case, clip 0,0 to 3,2 plus origin 5,4 leaves only
            // device pixels 5 to 7 across and 4 to 5 down.
            const TRect device = c.Fill.Offset(c.Origin.X, c.Origin.Y);
            const TRect clip = c.Clip ? c.Clip->Offset(c.Origin.X, c.Origin.Y) : Rect(0, 0, 11, 8);
            // A new bitmap reads as white wherever nothing was drawn, and red is compared in the
            // format's stored form.
            const TColor red = Stored(f, clRed);
            ExpectPixels(
                b, [&](int x, int y) { return device.Contains(x, y) && clip.Contains(x, y) ? red : clWhite; },
                c.What);
        }
    }
}

TEST(TCanvas, ClearBrushFillsNothingAndFrameRectDrawsTheInnerRing) {
    TBitmap b(8, 6, pf16bit);
    TCanvas& canvas = b.Canvas();
    // A clear brush must leave both the fill and the frame undrawn.
    canvas.Brush.Style = bsClear;
    canvas.FillRect(Rect(0, 0, 8, 6));
    canvas.FrameRect(Rect(0, 0, 8, 6));
    ExpectPixels(
        b, [](int, int) { return clWhite; }, "clear brush");

    // FrameRect draws with the brush, one pixel wide, along the inside of the rectangle: for 1,1
    // to 6,5 the ring is what remains after removing 2,2 to 5,4.
    canvas.Brush = TBrush{clBlack, bsSolid};
    canvas.FrameRect(Rect(1, 1, 6, 5));
    const TRect outer = Rect(1, 1, 6, 5), inner = Rect(2, 2, 5, 4);
    ExpectPixels(
        b, [&](int x, int y) { return outer.Contains(x, y) && !inner.Contains(x, y) ? clBlack : clWhite; },
        "frame");
}

TEST(TCanvas, CopyRectAtEqualSizeCopiesPixelForPixelBetweenFormats) {
    const std::pair<TPixelFormat, TPixelFormat> pairs[] = {
        {pf16bit, pf16bit}, {pf16bit, pf32bit}, {pf32bit, pf32bit}, {pf8bit, pf16bit},
        {pf24bit, pf32bit}, {pf32bit, pf24bit}, {pf32bit, pf4bit},  {pf4bit, pf4bit},
        {pf8bit, pf8bit},   {pf1bit, pf32bit},  {pf16bit, pf15bit}, {pf32bit, pf16bit},
    };
    for (const auto& formats : pairs) {
        // Pairs mix palette, 5-5-5, 5-6-5, 24- and 32-bit formats on either side.
        const TPixelFormat sf = formats.first, df = formats.second;
        const TBitmap source = Pattern(9, 7, sf);
        TBitmap dest(12, 10, df);
        // Canvas() is non-const, so the const source is cast to reach its canvas for reading.
        TBitmap& src = const_cast<TBitmap&>(source);
        // Both rectangles are 6 x 5, so no scaling happens: destination 3,2 takes source 1,1,
        // hence the offsets of 2 and 1 in the expectation.
        dest.Canvas().CopyRect(Rect(3, 2, 9, 7), src.Canvas(), Rect(1, 1, 7, 6));
        ExpectPixels(
            dest,
            [&](int x, int y) {
                return Rect(3, 2, 9, 7).Contains(x, y) ? Stored(df, source.Pixels(x - 2, y - 1)) : clWhite;
            },
            "equal-size copy");
    }
}

TEST(TCanvas, ScaledCopiesTakeTheNearestSourcePixel) {
    struct Case {
        TRect Dest;
        TRect Source;
    };
    const Case cases[] = {
        {Rect(0, 0, 8, 6), Rect(0, 0, 4, 3)},   // twice as large
        {Rect(1, 1, 4, 3), Rect(0, 0, 9, 7)},   // smaller
        {Rect(2, 0, 13, 5), Rect(2, 1, 5, 6)},  // wider, same height
        {Rect(0, 0, 1, 1), Rect(0, 0, 9, 7)},   // to one pixel
        {Rect(-3, -2, 6, 5), Rect(0, 0, 5, 4)}, // partly outside the destination
        {Rect(0, 0, 6, 6), Rect(6, 4, 12, 10)}, // source partly outside its bitmap
    };
    const TBitmap source = Pattern(9, 7, pf32bit);
    for (const Case& c : cases) {
        TBitmap dest(12, 8, pf32bit);
        dest.Canvas().CopyRect(c.Dest, const_cast<TBitmap&>(source).Canvas(), c.Source);
        // The obvious rule: the source pixel under the centre of each destination pixel.
        ExpectPixels(
            dest,
            [&](int x, int y) -> TColor {
                if (!c.Dest.Contains(x, y)) return clWhite;
                // Source position of the centre of destination pixel x: in the first case x 3
                // gives 3.5 times 4 over 8, 1.75, so source column 1.
                const double u = (x - c.Dest.Left + 0.5) * c.Source.Width() / c.Dest.Width();
                const double v = (y - c.Dest.Top + 0.5) * c.Source.Height() / c.Dest.Height();
                const int sx = c.Source.Left + static_cast<int>(std::floor(u));
                const int sy = c.Source.Top + static_cast<int>(std::floor(v));
                const TColor s = source.Pixels(sx, sy);
                // Pixels returns CLR_INVALID outside the bitmap; destination pixels whose centre
                // falls there must stay white.
                return s == CLR_INVALID ? clWhite : s;
            },
            "scaled copy");
    }
}

TEST(TCanvas, InvertedOrEmptyCopiesDrawNothing) {
    TBitmap source = Pattern(4, 4, pf16bit);
    TBitmap dest(6, 6, pf16bit);
    TCanvas& canvas = dest.Canvas();
    // Each call has an inverted or empty rectangle on one side, or an empty picture, and must
    // change nothing.
    canvas.CopyRect(Rect(4, 4, 0, 0), source.Canvas(), Rect(0, 0, 4, 4));
    canvas.CopyRect(Rect(0, 0, 4, 4), source.Canvas(), Rect(4, 0, 0, 4));
    canvas.CopyRect(Rect(0, 0, 4, 0), source.Canvas(), Rect(0, 0, 4, 4));
    canvas.StretchDraw(Rect(5, 5, 1, 1), source);
    canvas.StretchDraw(Rect(0, 0, 4, 4), TBitmap());
    canvas.BrushCopy(Rect(3, 0, 0, 3), source, Rect(0, 0, 4, 4), clRed);
    ExpectPixels(
        dest, [](int, int) { return clWhite; }, "nothing drawn");
}

TEST(TCanvas, StretchDrawOfAPalettePictureInto565MatchesTheReference) {
    // A piece picture in its cell: 95 x 167 at 8 bits, fitted to 32 x 52.
    TBitmap picture(95, 167, pf8bit);
    for (int y = 0; y < 167; ++y) {
        for (int x = 0; x < 95; ++x) {
            picture.SetRawPixel(x, y, static_cast<std::uint32_t>((x * 3 + y * 5) % 256));
        }
    }
    TBitmap work(66, 57, pf16bit);
    // The clip ends at row 40, so rows 40 and below must stay white.
    work.Canvas().SetClipRect(Rect(0, 0, 66, 40)); // the clip cuts the picture's lower part
    const TRect p = Rect(17, 2, 49, 54);
    work.Canvas().StretchDraw(p, picture);
    ExpectPixels(
        work,
        [&](int x, int y) {
            if (!p.Contains(x, y) || y >= 40) return clWhite;
            // Column of the source under the pixel's centre: at x 17, 0.5 times 95 over 32 is
            // about 1.48, so column 1.
            const int sx = static_cast<int>((x - p.Left + 0.5) * 95 / 32);
            const int sy = static_cast<int>((y - p.Top + 0.5) * 167 / 52);
            return Stored(pf16bit, picture.Pixels(sx, sy));
        },
        "stretched piece");
}

// The whole-row paths (palette pictures onto 5-6-5, 5-6-5 onto 32 bits) against a pixel-by-pixel
// reference: widths that are no multiple of the rows' step, row counts that are no multiple of
// their grouping, clips, origins and rectangles reaching past either bitmap. The cases run one
// after another on one thread, so a table left over from the previous call would show.
TEST(TCanvas, WholeRowCopiesMatchAPixelByPixelReference) {
    struct Case {
        const char* What;
        TPixelFormat From, To;
        TRect Dest, Source;
        std::optional<TRect> Clip; // logical
        TPoint Origin;
    };
    const Case cases[] = {
        {"piece in its cell", pf8bit, pf16bit, Rect(1, 0, 67, 57), Rect(0, 0, 95, 167), std::nullopt, {0, 0}},
        {"odd width, one row", pf8bit, pf16bit, Rect(3, 5, 16, 6), Rect(0, 0, 95, 167), std::nullopt, {0, 0}},
        {"seven rows", pf8bit, pf16bit, Rect(0, 0, 9, 7), Rect(10, 20, 40, 41), std::nullopt, {0, 0}},
        {"same size as the cell",
         pf8bit,
         pf16bit,
         Rect(1, 0, 67, 57),
         Rect(0, 0, 95, 167),
         std::nullopt,
         {0, 0}},
        {"enlarged", pf8bit, pf16bit, Rect(2, 2, 71, 60), Rect(5, 7, 16, 19), std::nullopt, {0, 0}},
        {"clipped on every side",
         pf8bit,
         pf16bit,
         Rect(-5, -3, 70, 60),
         Rect(0, 0, 95, 167),
         Rect(4, 6, 37, 51),
         {0, 0}},
        {"origin", pf8bit, pf16bit, Rect(0, 0, 33, 29), Rect(0, 0, 95, 167), std::nullopt, {9, 11}},
        {"source past its bitmap",
         pf8bit,
         pf16bit,
         Rect(0, 0, 40, 40),
         Rect(60, 140, 120, 200),
         std::nullopt,
         {0, 0}},
        {"source above and left",
         pf8bit,
         pf16bit,
         Rect(0, 0, 21, 23),
         Rect(-10, -8, 30, 30),
         std::nullopt,
         {0, 0}},
        {"screen copy", pf16bit, pf32bit, Rect(0, 0, 71, 62), Rect(0, 0, 71, 62), std::nullopt, {0, 0}},
        {"screen copy, odd width",
         pf16bit,
         pf32bit,
         Rect(3, 1, 26, 40),
         Rect(5, 2, 28, 41),
         std::nullopt,
         {0, 0}},
        {"screen copy, clipped",
         pf16bit,
         pf32bit,
         Rect(0, 0, 71, 62),
         Rect(0, 0, 71, 62),
         Rect(7, 3, 22, 50),
         {2, 1}},
        {"screen copy, past the source",
         pf16bit,
         pf32bit,
         Rect(0, 0, 30, 30),
         Rect(80, 150, 110, 180),
         std::nullopt,
         {0, 0}},
    };
    // Every index used, with neighbouring indices far apart in colour.
    TBitmap picture(95, 167, pf8bit);
    std::vector<TColor> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // The multipliers spread consecutive indices across the colour range, so taking a
        // neighbouring index shows as a wrong colour.
        palette[i] = RGB(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 101));
    }
    picture.SetPalette(palette);
    TBitmap screen(95, 167, pf16bit);
    for (int y = 0; y < 167; ++y) {
        for (int x = 0; x < 95; ++x) {
            picture.SetRawPixel(x, y, static_cast<std::uint32_t>((x * 7 + y * 31) % 256));
            // Raw 16-bit values from two large multipliers scatter across the whole 5-6-5 range.
            screen.SetRawPixel(x, y, static_cast<std::uint32_t>((x * 2027 + y * 7919) % 65536));
        }
    }

    for (const Case& c : cases) {
        // The same two source bitmaps serve every case in order; only the destination is new each
        // time.
        TBitmap& source = c.From == pf8bit ? picture : screen;
        TBitmap dest(75, 64, c.To);
        TCanvas& canvas = dest.Canvas();
        canvas.SetOrigin(c.Origin);
        if (c.Clip) canvas.SetClipRect(*c.Clip);
        canvas.CopyRect(c.Dest, source.Canvas(), c.Source);

        const TRect device = c.Dest.Offset(c.Origin.X, c.Origin.Y);
        // Without a clip, the whole 75 x 64 destination may be drawn.
        const TRect clip = c.Clip ? c.Clip->Offset(c.Origin.X, c.Origin.Y) : Rect(0, 0, 75, 64);
        // The source pixel under the centre of each destination pixel, in exact integers.
        const auto sample = [](int i, int destSize, int sourceStart, int sourceSize) {
            // Integer form of floor((i + 0.5) * sourceSize / destSize): for i 65, dest 66 and
            // source 95, 131 times 95 is 12445, and over 132 that gives 94, the last column; the
            // numerator is never negative, so division truncates like floor.
            const long long num = (2LL * i + 1) * sourceSize;
            return sourceStart + static_cast<int>(num / (2LL * destSize));
        };
        ExpectPixels(
            dest,
            [&](int x, int y) -> TColor {
                // Outside the drawn and clipped area the destination keeps its starting white, in
                // the destination format's stored form.
                if (!device.Contains(x, y) || !clip.Contains(x, y)) return Stored(c.To, clWhite);
                // Offsets are taken from device coordinates, because the origin moves the
                // destination rectangle but not the source one.
                const int sx = sample(x - device.Left, device.Width(), c.Source.Left, c.Source.Width());
                const int sy = sample(y - device.Top, device.Height(), c.Source.Top, c.Source.Height());
                const TColor s = source.Pixels(sx, sy);
                return s == CLR_INVALID ? Stored(c.To, clWhite) : Stored(c.To, s);
            },
            c.What);
    }

    // The same picture and cell once more after its palette changed: the new colours, not the old.
    std::vector<TColor> reversed(palette.rbegin(), palette.rend());
    // Only the palette changes; indices stay, so the expected colour is the reversed palette's
    // entry at the same raw index.
    picture.SetPalette(reversed);
    TBitmap again(75, 64, pf16bit);
    again.Canvas().StretchDraw(Rect(1, 0, 67, 57), picture);
    for (const TPoint at : {TPoint{1, 0}, TPoint{30, 20}, TPoint{66, 56}}) {
        // Same centre sampling for the cell 1,0 to 67,57: at 66,56 the column is 131*95/132 = 94
        // and the row 113*167/114 = 165.
        const int sx = static_cast<int>((2LL * (at.X - 1) + 1) * 95 / (2 * 66));
        const int sy = static_cast<int>((2LL * at.Y + 1) * 167 / (2 * 57));
        EXPECT_EQ(again.Pixels(at.X, at.Y), Stored(pf16bit, reversed[picture.RawPixel(sx, sy)]))
            << at.X << "," << at.Y;
    }
}

// A palette picture drawn into a cell, changed in every way a picture can change, and drawn
// again: each drawing shows the picture as it is now, pixel for pixel, never as it was when it
// was drawn before.
TEST(TCanvas, RedrawnPictureShowsItsLatestPixelsAndPalette) {
    // Draws into a fresh 16-bit destination each time and compares it with the picture's current
    // size, pixels and palette, sampled at pixel centres.
    const auto expectDrawn = [](const TBitmap& picture, const char* what) {
        TBitmap dest(70, 60, pf16bit);
        const TRect cell = Rect(1, 2, 67, 59);
        dest.Canvas().StretchDraw(cell, picture);
        ExpectPixels(
            dest,
            [&](int x, int y) -> TColor {
                if (!cell.Contains(x, y)) return Stored(pf16bit, clWhite);
                const int sx =
                    static_cast<int>((2LL * (x - cell.Left) + 1) * picture.Width() / (2LL * cell.Width()));
                const int sy =
                    static_cast<int>((2LL * (y - cell.Top) + 1) * picture.Height() / (2LL * cell.Height()));
                return Stored(pf16bit, picture.Pixels(sx, sy));
            },
            what);
    };
    TBitmap picture(95, 167, pf8bit);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            picture.SetRawPixel(x, y, static_cast<std::uint32_t>((x * 5 + y * 3) % 256));
        }
    }
    expectDrawn(picture, "first drawing");

    for (int y = 0; y < picture.Height(); ++y) {
        // Writes through the row pointer invert every index; Changed follows, and the next drawing
        // must show the inverted indices.
        std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            row[x] = static_cast<std::uint8_t>(255 - row[x]);
        }
    }
    picture.Changed();
    expectDrawn(picture, "after writing through its rows");

    // Drawing on the picture's own canvas (a fill, one pixel and a diagonal line) changes indices
    // without a call to Changed here.
    picture.Canvas().Brush.Color = clRed;
    picture.Canvas().FillRect(Rect(10, 20, 80, 120));
    picture.Canvas().SetPixels(50, 60, clLime);
    picture.Canvas().Pen.Color = clBlue;
    picture.Canvas().MoveTo(0, 0);
    picture.Canvas().LineTo(94, 166);
    expectDrawn(picture, "after drawing on its canvas");

    std::vector<TColor> palette = picture.Palette();
    std::reverse(palette.begin(), palette.end());
    // A reversed palette changes every colour while leaving every index in place.
    picture.SetPalette(palette);
    expectDrawn(picture, "after a new palette");

    // Resizing changes the sampling as well, which expectDrawn follows through Width and Height.
    picture.SetSize(40, 90);
    expectDrawn(picture, "after resizing");

    TBitmap other(95, 167, pf8bit);
    for (int y = 0; y < other.Height(); ++y) {
        for (int x = 0; x < other.Width(); ++x) {
            other.SetRawPixel(x, y, static_cast<std::uint32_t>((x * y) % 256));
        }
    }
    expectDrawn(other, "another picture");
    // Assignment replaces the contents of a picture already drawn, and loading a file replaces
    // them again.
    picture = other;
    expectDrawn(picture, "after assigning another picture to it");
    picture.LoadFromBMP(Pattern(95, 167, pf8bit).SaveToBMP());
    expectDrawn(picture, "after loading a file into it");
}

// Many pictures in turn, more than are remembered between drawings, and pictures made one after
// another in the same place in memory: each drawing shows its own picture.
TEST(TCanvas, ManyPicturesDrawnInTurnEachShowThemselves) {
    std::vector<TBitmap> pictures;
    // Twenty pictures whose indices are offset by 41 times their number, so no two draw alike.
    for (int i = 0; i < 20; ++i) {
        TBitmap& p = pictures.emplace_back(23, 17, pf8bit);
        for (int y = 0; y < p.Height(); ++y) {
            for (int x = 0; x < p.Width(); ++x) {
                p.SetRawPixel(x, y, static_cast<std::uint32_t>((x + y * 23 + i * 41) % 256));
            }
        }
    }
    const auto expectShows = [](const TBitmap& picture, const char* what) {
        TBitmap dest(11, 9, pf16bit);
        dest.Canvas().StretchDraw(Rect(0, 0, 11, 9), picture);
        ExpectPixels(
            dest,
            [&](int x, int y) -> TColor {
                // Centre sampling of 23 x 17 into 11 x 9: (2x + 1) times 23 over 22, so x 10 gives
                // 21*23/22 = 21.
                return Stored(pf16bit, picture.Pixels(static_cast<int>((2 * x + 1) * 23 / 22),
                                                      static_cast<int>((2 * y + 1) * 17 / 18)));
            },
            what);
    };
    // Drawing all twenty twice in turn means each picture is drawn again after nineteen others.
    for (int round = 0; round < 2; ++round) {
        for (const TBitmap& p : pictures) {
            expectShows(p, "one of many");
        }
    }

    std::optional<TBitmap> reused;
    for (int i = 0; i < 3; ++i) {
        // emplace destroys the previous picture and builds the new one in the optional's same
        // storage, so each picture occupies the last one's address.
        reused.emplace(23, 17, pf8bit);
        reused->Canvas().Brush.Color = i == 0 ? clRed : i == 1 ? clGreen : clBlue;
        reused->Canvas().FillRect(Rect(0, 0, 23, 17));
        // Each fill has a different colour, so showing the previous picture would fail.
        expectShows(*reused, "a new picture where the last one was");
    }
}

TEST(TCanvas, DrawIsOpaqueUnlessThePictureIsTransparent) {
    TBitmap glyph(3, 2, pf4bit);
    glyph.Canvas().Brush.Color = clOlive;
    glyph.Canvas().FillRect(Rect(0, 0, 3, 2));
    glyph.SetPixels(1, 0, clRed);
    TBitmap dest(5, 4, pf32bit);
    // Opaque: the whole 3 x 2 glyph lands at 1,1, olive with its red pixel at 2,1.
    dest.Canvas().Draw(1, 1, glyph);
    ExpectPixels(
        dest,
        [](int x, int y) {
            if (x == 2 && y == 1) return clRed;
            return Rect(1, 1, 4, 3).Contains(x, y) ? clOlive : clWhite;
        },
        "opaque draw");

    TBitmap dest2(5, 4, pf32bit);
    // With Transparent set, the olive pixels are left out and only the red one reaches the white
    // destination.
    glyph.Transparent = true;
    dest2.Canvas().Draw(1, 1, glyph);
    ExpectPixels(
        dest2, [](int x, int y) { return x == 2 && y == 1 ? clRed : clWhite; }, "transparent draw");
}

TEST(TCanvas, BrushCopyReplacesOneColourWithTheBrush) {
    TBitmap glyph(4, 2, pf4bit);
    glyph.Canvas().Brush.Color = clOlive;
    glyph.Canvas().FillRect(Rect(0, 0, 4, 2));
    glyph.SetPixels(0, 0, clBlue);
    TBitmap dest(8, 4, pf16bit);
    TCanvas& canvas = dest.Canvas();
    canvas.Brush.Color = clLime;
    // The 4 x 2 glyph is doubled to 8 x 4: its blue pixel covers 0,0 to 1,1, and every olive pixel
    // becomes the lime brush.
    canvas.BrushCopy(Rect(0, 0, 8, 4), glyph, Rect(0, 0, 4, 2), clOlive); // scaled twice
    ExpectPixels(
        dest, [](int x, int y) { return x < 2 && y < 2 ? clBlue : clLime; }, "solid brush");

    TBitmap dest2(8, 4, pf16bit);
    dest2.Canvas().Brush.Style = bsClear;
    // With a clear brush the olive pixels are left untouched instead of filled.
    dest2.Canvas().BrushCopy(Rect(0, 0, 4, 2), glyph, Rect(0, 0, 4, 2), clOlive);
    ExpectPixels(
        dest2, [](int x, int y) { return x == 0 && y == 0 ? clBlue : clWhite; }, "clear brush");
}

TEST(TCanvas, CopyWithinOneBitmapReadsTheOriginalPixels) {
    TBitmap b = Pattern(8, 3, pf16bit);
    const TBitmap before(b);
    // Shifted right by one within the same bitmap: each pixel takes its left neighbour as it was
    // before the copy, and column 0 keeps its own.
    b.Canvas().CopyRect(Rect(1, 0, 8, 3), b.Canvas(), Rect(0, 0, 7, 3));
    ExpectPixels(
        b, [&](int x, int y) { return before.Pixels(x == 0 ? 0 : x - 1, y); }, "overlapping copy");
}

TEST(TCanvas, LinesLeaveOutTheirEndPoint) {
    struct Case {
        const char* What;
        TPoint From, To;
        int Width;
        std::vector<TPoint> Pixels;
    };
    // As the expected pixels show, a two-pixel pen covers from one pixel left of and above the
    // path up to the pixel before the end point.
    const std::vector<Case> cases = {
        {"horizontal", {1, 1}, {5, 1}, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"leftward", {5, 2}, {2, 2}, 1, {{5, 2}, {4, 2}, {3, 2}}},
        {"vertical", {3, 0}, {3, 3}, 1, {{3, 0}, {3, 1}, {3, 2}}},
        {"diagonal", {0, 0}, {3, 3}, 1, {{0, 0}, {1, 1}, {2, 2}}},
        {"zero length", {2, 2}, {2, 2}, 1, {}},
        {"two wide, vertical", {3, 1}, {3, 3}, 2, {{2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}},
        {"two wide, horizontal", {1, 4}, {3, 4}, 2, {{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}}},
    };
    for (const Case& c : cases) {
        TBitmap b(7, 6, pf16bit);
        TCanvas& canvas = b.Canvas();
        canvas.Pen.Width = c.Width;
        canvas.MoveTo(c.From.X, c.From.Y);
        canvas.LineTo(c.To.X, c.To.Y);
        // The pen ends at the end point even though that pixel is not drawn.
        EXPECT_EQ(canvas.PenPos(), c.To);
        ExpectPixels(
            b,
            [&](int x, int y) {
                for (TPoint p : c.Pixels) {
                    if (p.X == x && p.Y == y) return clBlack;
                }
                return clWhite;
            },
            c.What);
    }
}

TEST(TCanvas, LinesAreClippedAndAClearPenOnlyMoves) {
    TBitmap b(6, 6, pf32bit);
    TCanvas& canvas = b.Canvas();
    // Only columns 0 to 2 are inside the clip, so the line from x -10 to 20 blackens just those
    // three pixels of row 2.
    canvas.SetClipRect(Rect(0, 0, 3, 6));
    canvas.MoveTo(-10, 2);
    canvas.LineTo(20, 2);
    // A clear pen draws nothing on row 4 but still moves the pen position.
    canvas.Pen.Style = psClear;
    canvas.MoveTo(0, 4);
    canvas.LineTo(5, 4);
    EXPECT_EQ(canvas.PenPos(), Point(5, 4));
    ExpectPixels(
        b, [](int x, int y) { return y == 2 && x < 3 ? clBlack : clWhite; }, "clipped line");
}

TEST(TCanvas, RasterOperationsCombineBitsAsTheirTruthTables) {
    // Three colours with different bit patterns in each channel, so each operation's combination
    // gives its own result.
    const TColor p = 0x00F0C30F, s = 0x00AA55CC, d = 0x00CC33AA;
    struct Case {
        const char* Name;
        TRop Rop;
        TColor Result;
    };
    // Each result is the bitwise combination of pattern p (the brush), source s and destination d;
    // inverted values are masked to 24 bits because ~ also sets the top byte.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCERASE", SRCERASE, s & ~d & 0xFFFFFF},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFF},
        {"PATCOPY", PATCOPY, p},
        {"PATINVERT", PATINVERT, p ^ d},
        {"BLACKNESS", BLACKNESS, clBlack},
        {"WHITENESS", WHITENESS, clWhite},
    };
    TBitmap source(2, 2, pf32bit);
    source.Canvas().Brush.Color = s;
    source.Canvas().FillRect(Rect(0, 0, 2, 2));
    for (const Case& c : cases) {
        TBitmap dest(3, 3, pf32bit);
        TCanvas& canvas = dest.Canvas();
        canvas.Brush.Color = d;
        canvas.FillRect(Rect(0, 0, 3, 3));
        canvas.Brush.Color = p;
        // The 2 x 2 source goes to 1,1 of the 3 x 3 destination, so row 0 and column 0 keep d.
        canvas.BitBlt(1, 1, 2, 2, source.Canvas(), 0, 0, c.Rop);
        ExpectPixels(
            dest, [&](int x, int y) { return x >= 1 && y >= 1 ? c.Result : d; }, c.Name);
    }
    TBitmap dest(2, 1, pf32bit);
    dest.Canvas().Brush.Color = p;
    // PatBlt takes no source: PATINVERT XORs the brush into the starting white at 0,0 and leaves
    // 1,0 alone.
    dest.Canvas().PatBlt(0, 0, 1, 1, PATINVERT);
    EXPECT_EQ(dest.Pixels(0, 0), p ^ clWhite);
    EXPECT_EQ(dest.Pixels(1, 0), clWhite);
}

TEST(TCanvas, PatInvertWithAPixelsOwnColourClearsItInEveryFormat) {
    for (TPixelFormat f : {pf8bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap b(2, 1, f);
        b.SetPixels(0, 0, 0x00A0A0A0);
        // The brush takes the pixel's colour as read back, so it is exactly what that pixel holds.
        b.Canvas().Brush.Color = b.Pixels(0, 0);
        b.Canvas().PatBlt(0, 0, 2, 1, PATINVERT);
        // XOR with its own value clears the stored value in every format; the second pixel held
        // another colour and must not clear.
        EXPECT_EQ(b.RawPixel(0, 0), 0u) << int(f);
        EXPECT_NE(b.RawPixel(1, 0), 0u) << int(f);
    }
}

// The masked glyph drawing of the picture button, step by step: only the glyph's pixels that
// differ from its bottom-left colour reach the canvas.
TEST(TCanvas, MaskedDrawingThroughRasterOperationsKeepsTheBackground) {
    TBitmap glyph(4, 3, pf4bit);
    glyph.Canvas().Brush.Color = clOlive;
    glyph.Canvas().FillRect(Rect(0, 0, 4, 3));
    glyph.SetPixels(1, 0, clRed);
    glyph.SetPixels(2, 1, clBlack);
    glyph.SetPixels(3, 1, clWhite);
    TBitmap screen = Pattern(8, 6, pf16bit);
    const TBitmap before(screen);
    const int dx = 3, dy = 2;

    TBitmap mask(4, 3, pf24bit), cell(4, 3, pf24bit);
    // Mask and cell both start as 24-bit copies of the glyph.
    mask.Canvas().Draw(0, 0, glyph);
    cell.Canvas().Draw(0, 0, glyph);
    // XOR with the bottom-left colour, olive, turns every background pixel black and leaves glyph
    // pixels nonzero; the loop then makes those white, so the mask is white over the glyph and
    // black elsewhere.
    mask.Canvas().Brush.Color = mask.Pixels(0, 2);
    mask.Canvas().PatBlt(0, 0, 4, 3, PATINVERT);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (mask.Pixels(x, y) != clBlack) mask.SetPixels(x, y, clWhite);
        }
    }
    // AND with the mask blackens the cell's background and keeps the glyph's own colours.
    cell.Canvas().BitBlt(0, 0, 4, 3, mask.Canvas(), 0, 0, SRCAND);
    // SRCERASE with the screen as source computes screen AND NOT mask: the screen's pixels where
    // the mask is black, black where it is white.
    mask.Canvas().BitBlt(0, 0, 4, 3, screen.Canvas(), dx, dy, SRCERASE);
    // Writing that back keeps the background and blackens the glyph's area; OR with the cell then
    // puts the glyph colours into that black.
    screen.Canvas().Draw(dx, dy, mask);
    screen.Canvas().BitBlt(dx, dy, 4, 3, cell.Canvas(), 0, 0, SRCPAINT);

    ExpectPixels(
        screen,
        [&](int x, int y) {
            const TColor g = glyph.Pixels(x - dx, y - dy);
            // Expected: the glyph colour where it is not olive, otherwise the screen's original
            // pixel, including outside the glyph, where Pixels gives CLR_INVALID.
            return g != CLR_INVALID && g != clOlive ? g : before.Pixels(x, y);
        },
        "masked glyph");
}

TEST(TCanvas, ClipAndOriginAreRestoredByTheScopeGuard) {
    TBitmap b(20, 10, pf32bit);
    TCanvas& canvas = b.Canvas();
    {
        // The guard records clip and origin when built and restores them when it leaves scope.
        TCanvasState guard(canvas);
        canvas.MoveOrigin(10, 5);
        // The clip is intersected in logical coordinates; with origin 10,5 it covers device pixels
        // 10 to 13 across and 5 to 7 down.
        canvas.IntersectClipRect(Rect(0, 0, 4, 3));
        EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 4, 3));
        canvas.Brush.Color = clRed;
        canvas.FillRect(Rect(-100, -100, 100, 100));
        EXPECT_EQ(canvas.Pixels(0, 0), clRed);
        // The canvas's Pixels takes logical coordinates and answers CLR_INVALID outside the clip.
        EXPECT_EQ(canvas.Pixels(4, 0), CLR_INVALID) << "outside the clip";
        {
            TCanvasState inner(canvas);
            // Intersecting 2,2 to 9,9 with 0,0 to 4,3 leaves 2,2 to 4,3; the inner guard then
            // restores the outer clip.
            canvas.IntersectClipRect(Rect(2, 2, 9, 9));
            EXPECT_EQ(canvas.ClipRect(), Rect(2, 2, 4, 3));
        }
        EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 4, 3));
    }
    EXPECT_EQ(canvas.Origin(), Point(0, 0));
    // With both guards gone, the clip is the whole bitmap again.
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 20, 10));
    ExpectPixels(
        b, [](int x, int y) { return Rect(10, 5, 14, 8).Contains(x, y) ? clRed : clWhite; }, "clip");
}

TEST(TCanvas, TextWithAClearBrushTouchesOnlyInkAndASolidBrushFillsTheCell) {
    for (TPixelFormat f : {pf4bit, pf8bit, pf16bit, pf32bit}) {
        TBitmap b(120, 40, f);
        TCanvas& canvas = b.Canvas();
        canvas.Font.SetName("Arial Cyr");
        canvas.Font.SetHeight(-16);
        canvas.Font.SetColor(clRed);
        // A clear brush lets only the glyphs' ink change pixels.
        canvas.Brush.Style = bsClear;
        canvas.TextOut(5, 4, "Выход");
        const int w = canvas.TextWidth("Выход"), h = canvas.TextHeight("Выход");
        int ink = 0;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                if (b.Pixels(x, y) == clWhite) continue;
                ++ink;
                // Ink must fall inside the text cell given by TextWidth and TextHeight, with one
                // column of slack on the right.
                EXPECT_TRUE(Rect(5, 4, 5 + w + 1, 4 + h).Contains(x, y))
                    << "ink outside the cell at " << x << "," << y;
            }
        }
        // More than 30 ink pixels shows the text was really drawn in each format.
        EXPECT_GT(ink, 30) << int(f);
        // TextOut leaves the pen position at the end of the text, on the same line.
        EXPECT_EQ(canvas.PenPos(), Point(5 + w, 4));

        TBitmap solid(120, 40, f);
        solid.Canvas().Font = canvas.Font;
        solid.Canvas().Brush.Color = clYellow;
        // With a solid brush the cell is filled: its first and last columns on the top row are
        // yellow, while the column after, the row below and the column before stay white.
        solid.Canvas().TextOut(5, 4, "Выход");
        EXPECT_EQ(solid.Pixels(5, 4), Stored(f, clYellow));
        EXPECT_EQ(solid.Pixels(5 + w - 1, 4), Stored(f, clYellow));
        EXPECT_EQ(solid.Pixels(5 + w, 4), clWhite);
        EXPECT_EQ(solid.Pixels(5, 4 + h), clWhite);
        EXPECT_EQ(solid.Pixels(4, 4), clWhite);
    }
}

TEST(TCanvas, TextRectClipsTheTextToItsRectangle) {
    TBitmap b(200, 40, pf16bit);
    TCanvas& canvas = b.Canvas();
    canvas.Font.SetName("Arial Cyr");
    canvas.Font.SetHeight(24);
    canvas.Brush.Style = bsClear;
    const TRect r = Rect(10, 5, 60, 30);
    // The text starts at the rectangle's corner and is far longer than its 50 pixels, so it must
    // be cut at the right edge.
    canvas.TextRect(r, 10, 5, "ОЧЕНЬ ДЛИННОЕ ИМЯ ИГРОКА");
    bool inkInside = false;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            if (b.Pixels(x, y) == clWhite) continue;
            EXPECT_TRUE(r.Contains(x, y)) << x << "," << y;
            inkInside = true;
        }
    }
    // Some ink must be drawn, or the bounds check above would pass with nothing on the bitmap.
    EXPECT_TRUE(inkInside);
}

// Every operation reports where it drew: each pixel it changed lies in a reported rectangle, and
// what it reports stays within the operation's own area and the clip, so a window presents no
// more than was drawn.
TEST(TCanvas, EachOperationReportsTheRectangleItChanged) {
    TBitmap picture = Pattern(6, 5, pf24bit);
    TBitmap other = Pattern(40, 30, pf32bit);
    struct Case {
        const char* What;
        std::function<void(TCanvas&)> Draw;
        TRect Area; // logical: nothing is reported outside it
    };
    // Each Area bounds the operation's own reach: the thin line's covers both ends, the wide
    // line's extends two pixels each way for a pen of 5, and the clear-brush text's is the whole
    // 40 x 30, so only the clip limits it.
    const Case cases[] = {
        {"pixel", [](TCanvas& c) { c.SetPixels(7, 9, clRed); }, Rect(7, 9, 8, 10)},
        {"fill", [](TCanvas& c) { c.FillRect(Rect(3, 4, 9, 6)); }, Rect(3, 4, 9, 6)},
        {"frame", [](TCanvas& c) { c.FrameRect(Rect(10, 2, 20, 12)); }, Rect(10, 2, 20, 12)},
        {"rectangle",
         [](TCanvas& c) {
             c.Pen.Width = 2;
             c.Rectangle(Rect(5, 5, 15, 12));
         },
         Rect(5, 5, 15, 12)},
        {"thin line",
         [](TCanvas& c) {
             c.MoveTo(30, 3);
             c.LineTo(12, 20);
         },
         Rect(12, 3, 31, 21)},
        {"wide line",
         [](TCanvas& c) {
             c.Pen.Width = 5;
             c.MoveTo(10, 10);
             c.LineTo(20, 14);
         },
         Rect(8, 8, 23, 17)},
        {"copy", [&](TCanvas& c) { c.CopyRect(Rect(2, 3, 12, 9), other.Canvas(), Rect(5, 5, 15, 11)); },
         Rect(2, 3, 12, 9)},
        {"draw", [&](TCanvas& c) { c.Draw(20, 10, picture); }, Rect(20, 10, 26, 15)},
        {"stretch", [&](TCanvas& c) { c.StretchDraw(Rect(1, 1, 13, 21), picture); }, Rect(1, 1, 13, 21)},
        {"brush copy",
         [&](TCanvas& c) { c.BrushCopy(Rect(4, 4, 10, 9), picture, Rect(0, 0, 6, 5), clBlack); },
         Rect(4, 4, 10, 9)},
        {"patblt", [](TCanvas& c) { c.PatBlt(6, 7, 5, 4, PATINVERT); }, Rect(6, 7, 11, 11)},
        {"bitblt", [&](TCanvas& c) { c.BitBlt(9, 2, 7, 6, other.Canvas(), 3, 3, SRCINVERT); },
         Rect(9, 2, 16, 8)},
        {"text, clear brush",
         [](TCanvas& c) {
             c.Brush.Style = bsClear;
             c.TextOut(3, 2, "Щёж");
         },
         Rect(0, 0, 40, 30)},
        {"text in a rectangle", [](TCanvas& c) { c.TextRect(Rect(4, 4, 16, 12), 2, 2, "ЖЖЖЖ"); },
         Rect(4, 4, 16, 12)},
    };
    // A second, partly negative origin checks that reports are given in device coordinates.
    for (const TPoint origin : {TPoint{0, 0}, TPoint{7, -3}}) {
        for (const Case& c : cases) {
            TBitmap target(48, 36, pf32bit);
            target.Canvas().Brush.Color = clWhite;
            target.Canvas().FillRect(Rect(0, 0, 48, 36));
            const TBitmap before(target);
            // A canvas of its own for each case, so origin, clip, brush, font and callback start
            // fresh after the setup fill.
            TCanvas canvas(target);
            canvas.SetOrigin(origin);
            canvas.Brush.Color = clBlue;
            canvas.Font.SetName("Arial Cyr");
            canvas.Font.SetHeight(-14);
            // A clip that cuts most of the operations.
            const TRect clip = Rect(4, 3, 24, 17);
            canvas.SetClipRect(clip);
            std::vector<TRect> reported;
            // OnDrawn collects every rectangle the operation reports.
            canvas.OnDrawn = [&](const TRect& r) { reported.push_back(r); };
            c.Draw(canvas);

            // Allowed area: the operation's area within the clip, both logical, moved to device
            // coordinates by the origin.
            const TRect allowed = c.Area.Intersect(clip).Offset(origin.X, origin.Y);
            bool changed = false;
            for (int y = 0; y < target.Height(); ++y) {
                for (int x = 0; x < target.Width(); ++x) {
                    if (target.Pixels(x, y) == before.Pixels(x, y)) continue;
                    changed = true;
                    // Each changed pixel must lie in at least one reported rectangle.
                    const bool covered = std::any_of(reported.begin(), reported.end(),
                                                     [&](const TRect& r) { return r.Contains(x, y); });
                    EXPECT_TRUE(covered) << c.What << ": pixel " << x << "," << y << " changed unreported";
                }
            }
            EXPECT_TRUE(changed) << c.What << ": the case must draw something";
            for (const TRect& r : reported) {
                EXPECT_FALSE(r.IsEmpty()) << c.What;
                // A report that survives intersection with the allowed area unchanged lies wholly
                // inside it.
                EXPECT_EQ(r.Intersect(allowed), r)
                    << c.What << ": reported beyond the operation and the clip";
            }
        }
    }
}
