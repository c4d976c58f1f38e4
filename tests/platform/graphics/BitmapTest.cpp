// TBitmap: colour precision per pixel format, resizing, the transparent-colour rule, copies and
// the change notification.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Each format keeps only as many bits per channel as it stores. The pf16bit expectations match
// widening by repeating high bits: red and blue 0xA0 keep 5 bits (20), and 20<<3 | 20>>2 = 0xA5,
// while green keeps 6 bits (40), giving 0xA2. So 0x010203 falls to black, 0x080408 survives as the
// smallest steps, and pf1bit picks the nearer of black and white.
TEST(TBitmap, WrittenColoursKeepThePrecisionOfTheFormat) {
    struct Case {
        TPixelFormat Format;
        TColor Written;
        TColor Read;
    };
    const Case cases[] = {
        {pf16bit, clWhite, clWhite},       {pf16bit, clBlack, clBlack},
        {pf16bit, clRed, clRed},           {pf16bit, clLime, clLime},
        {pf16bit, clBlue, clBlue},         {pf16bit, 0x00A0A0A0, 0x00A5A2A5},
        {pf16bit, 0x00010203, clBlack},    {pf16bit, 0x00080408, 0x00080408},
        {pf16bit, 0x0024DCFD, 0x0021DFFF}, {pf15bit, 0x00A0A0A0, 0x00A5A5A5},
        {pf15bit, clWhite, clWhite},       {pf24bit, 0x00123456, 0x00123456},
        {pf32bit, 0x00123456, 0x00123456}, {pf4bit, clOlive, clOlive},
        {pf8bit, clPurple, clPurple},      {pf1bit, 0x00101010, clBlack},
        {pf1bit, 0x00E0E0E0, clWhite},     {pf32bit, clBtnFace, ColorToRGB(clBtnFace)},
    };
    for (const Case& c : cases) {
        TBitmap b(3, 2, c.Format);
        b.SetPixels(1, 1, c.Written);
        EXPECT_EQ(b.Pixels(1, 1), c.Read)
            << "format " << int(c.Format) << " colour " << std::hex << c.Written;
        // Pixel (0, 0) is never written, so it shows the fill of a new bitmap.
        EXPECT_EQ(b.Pixels(0, 0), clWhite) << "a new bitmap is white";
    }
}

// Red in the top 5 bits, green in the middle 6, blue in the low 5; two 2-byte pixels make a 4-byte
// row.
TEST(TBitmap, Stores565WithTheStandardMasks) {
    TBitmap b(2, 1, pf16bit);
    b.SetPixels(0, 0, clRed);
    b.SetPixels(1, 0, clBlue);
    EXPECT_EQ(b.RawPixel(0, 0), 0xF800u);
    EXPECT_EQ(b.RawPixel(1, 0), 0x001Fu);
    b.SetPixels(0, 0, clLime);
    EXPECT_EQ(b.RawPixel(0, 0), 0x07E0u);
    EXPECT_EQ(b.BytesPerLine(), 4);
}

TEST(TBitmap, PaletteFormatsStoreTheNearestEntry) {
    TBitmap b(4, 1, pf8bit);
    b.SetPalette({clBlack, 0x00101010, clWhite});
    // 0x0C0C0C is 4 per channel from 0x101010 and 12 from black, so entry 1 is chosen and reads
    // back as that entry, not as the written colour.
    b.SetPixels(0, 0, 0x000C0C0C);
    EXPECT_EQ(b.RawPixel(0, 0), 1u);
    EXPECT_EQ(b.Pixels(0, 0), 0x00101010u);
    // An index beyond the palette reads as black rather than past its end.
    b.SetRawPixel(1, 0, 200);
    EXPECT_EQ(b.Pixels(1, 0), clBlack);
}

// Each coordinate is one step outside a 2 x 2 bitmap on one side; the write is dropped and the
// read gives CLR_INVALID. A default bitmap has no pixels at all.
TEST(TBitmap, OutsidePixelsReadInvalidAndIgnoreWrites) {
    TBitmap b(2, 2, pf32bit);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        b.SetPixels(x, y, clRed);
        EXPECT_EQ(b.Pixels(x, y), CLR_INVALID);
    }
    TBitmap empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Pixels(0, 0), CLR_INVALID);
}

TEST(TBitmap, ResizingKeepsTheCommonPartAndWhitensTheRest) {
    for (TPixelFormat f : {pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap b(3, 3, f);
        b.SetPixels(0, 0, clRed);
        b.SetPixels(2, 2, clBlue);
        // Shrinking to a height of 2 drops the blue pixel at (2, 2); columns 3 and 4 are new and
        // white.
        b.SetSize(5, 2);
        EXPECT_EQ(b.Width(), 5);
        EXPECT_EQ(b.Height(), 2);
        EXPECT_EQ(b.Pixels(0, 0), clRed) << int(f);
        EXPECT_EQ(b.Pixels(4, 1), clWhite) << int(f);
        // A negative width leaves no pixels, whatever the height.
        b.SetSize(-4, 7);
        EXPECT_TRUE(b.Empty());
    }
}

TEST(TBitmap, ChangingTheFormatConvertsEveryPixel) {
    TBitmap b(2, 1, pf32bit);
    b.SetPixels(0, 0, 0x00A0A0A0);
    b.SetPixels(1, 0, clOlive);
    // Converts the stored pixels exactly as a write in pf16bit would: 0xA0A0A0 becomes 0xA5A2A5,
    // as in the first test.
    b.SetPixelFormat(pf16bit);
    EXPECT_EQ(b.Pixels(0, 0), 0x00A5A2A5u);
    b.SetPixelFormat(pf4bit);
    EXPECT_EQ(b.Pixels(1, 0), clOlive);
    EXPECT_EQ(b.Palette().size(), 16u);
}

TEST(TBitmap, TransparentColourRule) {
    TBitmap b(3, 4, pf8bit);
    b.SetPixels(0, 3, clOlive);
    b.SetPixels(0, 0, clRed);
    EXPECT_EQ(b.TransparentColor(), clOlive) << "bottom-left pixel";
    TBitmap mono(3, 4, pf1bit);
    mono.SetPixels(0, 3, clBlack);
    EXPECT_EQ(mono.TransparentColor(), clWhite) << "a two-colour picture is transparent in white";
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentColor(), clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clOlive);
}

TEST(TBitmap, CopiesAreIndependentAndHaveTheirOwnCanvas) {
    TBitmap a(2, 2, pf16bit);
    a.SetPixels(0, 0, clRed);
    TBitmap b(a);
    b.SetPixels(0, 0, clBlue);
    b.Canvas().Brush.Color = clLime;
    b.Canvas().FillRect(Rect(1, 1, 2, 2));
    EXPECT_EQ(a.Pixels(0, 0), clRed);
    EXPECT_EQ(a.Pixels(1, 1), clWhite);
    EXPECT_EQ(&b.Canvas().Bitmap(), &b);
    TBitmap c;
    c = b;
    EXPECT_EQ(c.PixelFormat(), pf16bit);
    EXPECT_EQ(c.Pixels(1, 1), clLime);
    EXPECT_EQ(&c.Canvas().Bitmap(), &c);
}

// A window's own buffer used as a bitmap: drawing lands in that memory, rows as far apart as its
// owner lays them; a resize or a copy moves to storage of the bitmap's own and leaves the memory be.
TEST(TBitmap, ForeignPixelsAreDrawnInPlaceUntilTheBitmapMovesToItsOwn) {
    // 16 bytes per row hold 4 pixels of 32 bits, of which the bitmap uses 3; memory holds 2 such
    // rows of 4 words.
    constexpr int stride = 4 * 4; // rows of 3 pixels, a pixel's room of padding each
    std::vector<std::uint32_t> memory(4 * 2, 0x00123456);
    TBitmap b;
    b.UsePixels(reinterpret_cast<std::uint8_t*>(memory.data()), 3, 2, stride);
    EXPECT_TRUE(b.UsesForeignPixels());
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(b.BytesPerLine(), stride);
    // The word 0x123456 reads as TColor 0x563412, and clRed lands as 0xFF0000, so channels sit in
    // opposite order in the memory word and in TColor.
    EXPECT_EQ(b.Pixels(2, 1), TColor(0x00563412)) << "the pixels are what the memory holds";
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect(Rect(1, 1, 3, 2));
    // The fill covers columns 1 and 2 of row 1, words 5 and 6; word 7 is the row's padding.
    EXPECT_EQ(memory, (std::vector<std::uint32_t>{0x123456, 0x123456, 0x123456, 0x123456, //
                                                  0x123456, 0xFF0000, 0xFF0000, 0x123456}))
        << "drawn in place, the padding untouched";

    // A copy gets storage of its own with rows of exactly 3 pixels, not the foreign 16-byte
    // stride.
    TBitmap copy(b);
    EXPECT_FALSE(copy.UsesForeignPixels());
    EXPECT_EQ(copy.BytesPerLine(), 3 * 4);
    EXPECT_EQ(copy.Pixels(1, 1), clRed);
    EXPECT_EQ(copy.Pixels(0, 1), TColor(0x00563412));

    // Keeps the common 3 x 2 part, so red drawn earlier survives and the new column is white.
    b.SetSize(4, 2);
    EXPECT_FALSE(b.UsesForeignPixels());
    EXPECT_EQ(b.Pixels(2, 1), clRed);
    EXPECT_EQ(b.Pixels(3, 0), clWhite);
    b.Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(memory[0], 0x123456u) << "after the resize the memory is no longer drawn on";
}

// What caches of converted pictures rely on: a serial no other bitmap shares (copies and
// assignments included), and a generation that moves with every way of changing the picture.
TEST(TBitmap, EveryChangeMovesTheGenerationAndCopiesGetTheirOwnSerial) {
    struct Case {
        const char* What;
        std::function<void(TBitmap&)> Change;
    };
    const TBitmap other(3, 2, pf8bit);
    const std::vector<std::uint8_t> file = TBitmap(4, 4, pf8bit).SaveToBMP();
    // Each entry changes the picture in a different way; every one must move the generation.
    const Case cases[] = {
        {"writable row", [](TBitmap& b) { b.ScanLine(1)[0] = 7; }},
        {"announced change", [](TBitmap& b) { b.Changed(); }},
        {"raw pixel", [](TBitmap& b) { b.SetRawPixel(1, 1, 9); }},
        {"pixel", [](TBitmap& b) { b.SetPixels(0, 0, clRed); }},
        {"size", [](TBitmap& b) { b.SetSize(6, 5); }},
        {"format", [](TBitmap& b) { b.SetPixelFormat(pf4bit); }},
        {"palette",
         [](TBitmap& b) {
             b.SetPalette({clRed, clBlue});
         }},
        {"canvas fill", [](TBitmap& b) { b.Canvas().FillRect(Rect(0, 0, 2, 2)); }},
        {"canvas pixel", [](TBitmap& b) { b.Canvas().SetPixels(1, 0, clLime); }},
        {"canvas copy", [&](TBitmap& b) { b.Canvas().Draw(0, 0, other); }},
        {"assignment", [&](TBitmap& b) { b = other; }},
        {"loading", [&](TBitmap& b) { b.LoadFromBMP(file); }},
    };
    for (const Case& c : cases) {
        TBitmap b(5, 4, pf8bit);
        const std::uint64_t serial = b.Serial(), generation = b.Generation();
        c.Change(b);
        EXPECT_NE(b.Generation(), generation) << c.What;
        // Assignment alone is let off the serial check, because an assigned bitmap takes a new
        // serial, checked below.
        if (std::string(c.What) != "assignment") {
            EXPECT_EQ(b.Serial(), serial) << c.What;
        }
    }

    TBitmap a(2, 2, pf8bit);
    const std::uint64_t generation = a.Generation();
    EXPECT_EQ(a.Pixels(1, 1), clWhite);
    // std::as_const picks the read-only ScanLine, the path that must leave the generation alone,
    // unlike the writable row case above.
    EXPECT_EQ(std::as_const(a).ScanLine(0)[0], a.RawPixel(0, 0));
    EXPECT_EQ(a.Generation(), generation) << "reading changes nothing";

    const TBitmap copy(a);
    TBitmap assigned;
    const std::uint64_t before = assigned.Serial();
    assigned = a;
    EXPECT_NE(copy.Serial(), a.Serial());
    EXPECT_NE(assigned.Serial(), a.Serial());
    EXPECT_NE(assigned.Serial(), before);
    EXPECT_NE(assigned.Serial(), copy.Serial());
}

TEST(TBitmap, ChangeNotificationReachesEveryListenerUntilItLeaves) {
    TBitmap b(4, 4, pf32bit);
    int first = 0, second = 0;
    auto s1 = b.OnChange.Subscribe([&] { ++first; });
    auto s2 = std::make_unique<TChangeNotifier::TSubscription>(b.OnChange.Subscribe([&] { ++second; }));
    b.SetPixels(0, 0, clRed);
    b.Canvas().FillRect(Rect(0, 0, 2, 2));
    b.SetSize(5, 5);
    // Pixel write, fill and resize each notify once, so both listeners count 3.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    // Destroying the subscription unsubscribes it, so only the first listener sees the next
    // change.
    s2.reset();
    b.SetPixels(1, 1, clRed);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 3);
    // Copies do not carry listeners along.
    TBitmap copy(b);
    copy.SetPixels(0, 0, clBlue);
    EXPECT_EQ(first, 4);
}

TEST(TBitmap, ListenersMayLeaveDuringANotificationAndOutliveTheBitmap) {
    auto b = std::make_unique<TBitmap>(2, 2, pf32bit);
    int calls = 0;
    TChangeNotifier::TSubscription self;
    TChangeNotifier::TSubscription other;
    // Subscribed before other, so it runs first and removes both listeners before other is
    // reached: one call in total and none left.
    self = b->OnChange.Subscribe([&] {
        ++calls;
        other.Reset(); // the later listener must not be called any more
        self.Reset();
    });
    other = b->OnChange.Subscribe([&] { ++calls; });
    b->Changed();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b->OnChange.ListenerCount(), 0);
    auto late = b->OnChange.Subscribe([&] { ++calls; });
    EXPECT_TRUE(late.Active());
    b.reset();
    // Once the bitmap is destroyed, its subscriptions report inactive, and resetting one
    // afterwards is allowed.
    EXPECT_FALSE(late.Active());
    late.Reset(); // harmless once the bitmap is gone
}
