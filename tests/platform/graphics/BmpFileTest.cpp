// BMP files: round trips of every pixel format, the variants other writers produce, and damaged
// files that must fail with a message and never read past their end.
#include "platform/graphics/BmpFile.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits of v, low byte first as BMP fields are stored; the byte casts drop
// anything higher, so a wider value passed here keeps only bits 0 to 15.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Two little-endian halves, low half first: 0x12345678 becomes the bytes 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A BMP file as another program would write it. Rows are given as they lie in the file (the
// first is the bottom row unless the height is negative) and are padded here.
struct TBmpLayout {
    // 12 writes the short core header with 16-bit sizes and 3-byte palette entries; 40 writes the
    // common header with any masks after it; anything larger puts the three masks inside the
    // header from its byte 40 and zero-fills up to this size.
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 1;
    // Positive means the rows are stored bottom row first; negative means top row first.
    std::int32_t Height = 1;
    std::uint32_t BitCount = 24;
    // 3 is BI_BITFIELDS, the value the mask tests below set.
    std::uint32_t Compression = 0;
    // Written after the header in blue, green, red order, with a zero fourth byte except after a
    // core header.
    std::vector<TColor> Palette;
    std::vector<std::uint32_t> Masks; // BI_BITFIELDS masks
    std::vector<Bytes> Rows;
    // Written as given; nothing here checks it against the palette's length.
    std::uint32_t ColorsUsed = 0;
    std::uint32_t Planes = 1;
};

// Builds the info header and palette first, so that the 14-byte file header can state the file
// size (14 plus header, palette and pixels) and the pixel-data offset (14 plus header and
// palette).
Bytes MakeBmp(const TBmpLayout& s) {
    Bytes header;
    const bool core = s.HeaderSize == 12;
    Put32(header, s.HeaderSize);
    if (core) {
        // Core fields are 16 bits, so a negative height is kept in two's complement and a width
        // above 65535 loses its high bits.
        Put16(header, static_cast<std::uint32_t>(s.Width));
        Put16(header, static_cast<std::uint32_t>(s.Height));
        Put16(header, s.Planes);
        Put16(header, s.BitCount);
    } else {
        Put32(header, static_cast<std::uint32_t>(s.Width));
        Put32(header, static_cast<std::uint32_t>(s.Height));
        Put16(header, s.Planes);
        Put16(header, s.BitCount);
        Put32(header, s.Compression);
        // Image size left zero, then the two resolution fields, colours used and important
        // colours, completing the 40 bytes.
        Put32(header, 0);
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, s.ColorsUsed);
        Put32(header, 0);
        // Larger headers carry red, green and blue masks in place at bytes 40 to 51; masks not
        // given are written as zero.
        if (s.HeaderSize > 40) {
            for (std::size_t i = 0; i < 3; ++i) {
                Put32(header, i < s.Masks.size() ? s.Masks[i] : 0);
            }
        }
        // Pads a version 4 or 5 header to its declared length; a declared size below 40 gets no
        // padding, so the written header is longer than it claims.
        while (header.size() < s.HeaderSize) {
            header.push_back(0);
        }
        // A 40-byte header has no room for masks, so any given follow it directly, before the
        // palette.
        if (s.HeaderSize == 40) {
            for (std::uint32_t m : s.Masks) {
                Put32(header, m);
            }
        }
    }
    for (TColor c : s.Palette) {
        header.push_back(GetBValue(c));
        header.push_back(GetGValue(c));
        header.push_back(GetRValue(c));
        if (!core) header.push_back(0);
    }
    Bytes pixels;
    for (const Bytes& row : s.Rows) {
        Bytes padded = row;
        // Each row is padded to a multiple of four bytes: the 3 bytes of a one-pixel 24-bit row
        // become 4.
        while (padded.size() % 4 != 0) {
            padded.push_back(0);
        }
        pixels.insert(pixels.end(), padded.begin(), padded.end());
    }
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + header.size() + pixels.size()));
    // Two reserved 16-bit fields, both zero.
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + header.size()));
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Compares colours, not stored values, across row y; a width mismatch makes the ASSERT return from
// this helper alone, and the calling test goes on.
void ExpectRow(const TBitmap& b, int y, const std::vector<TColor>& colours) {
    ASSERT_EQ(b.Width(), static_cast<int>(colours.size()));
    for (int x = 0; x < b.Width(); ++x) {
        EXPECT_EQ(b.Pixels(x, y), colours[static_cast<std::size_t>(x)]) << "x " << x << " y " << y;
    }
}

} // namespace

TEST(BmpFile, EveryFormatSurvivesARoundTrip) {
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        // Odd sizes exercise sub-byte packing and row padding.
        TBitmap b(7, 5, f);
        // A five-colour palette for 4 bits and a full 256-entry ramp for 8; the palette read back
        // must equal the one the bitmap holds.
        if (f == pf4bit) b.SetPalette({clOlive, 0x00123456, clWhite, clBlack, 0x00A0A0A0});
        if (f == pf8bit) {
            std::vector<TColor> palette;
            for (int i = 0; i < 256; ++i) {
                palette.push_back(RGB(static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i)));
            }
            b.SetPalette(palette);
        }
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Palette formats store whatever index SetPixels picks for each colour, so both
                // raw values and colours are compared after the round trip.
                b.SetPixels(x, y,
                            RGB(static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 51),
                                static_cast<std::uint8_t>(x * y * 9)));
            }
        }
        // SaveToBMP writes the bitmap and ReadBmp parses those bytes into a new bitmap.
        const TBitmap back = ReadBmp(b.SaveToBMP());
        EXPECT_EQ(back.PixelFormat(), f);
        EXPECT_EQ(back.Width(), 7);
        EXPECT_EQ(back.Height(), 5);
        EXPECT_EQ(back.Palette(), b.Palette());
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(back.RawPixel(x, y), b.RawPixel(x, y)) << int(f) << " at " << x << "," << y;
                EXPECT_EQ(back.Pixels(x, y), b.Pixels(x, y));
            }
        }
    }
}

TEST(BmpFile, ReadsOneBitRowsAcrossBytesBottomUp) {
    TBmpLayout s;
    s.Width = 10;
    s.Height = 2;
    s.BitCount = 1;
    s.Palette = {clRed, clBlue};
    // Ten one-bit pixels take two bytes, most significant bit first: 0b10000000 and 0b01000000 set
    // pixels 0 and 9 to index 1, blue; that row is stored first, so it is the bottom one, y 1.
    s.Rows = {{0b10000000, 0b01000000}, {0b01010101, 0b10000000}}; // bottom row first
    const TBitmap b = ReadBmp(MakeBmp(s));
    EXPECT_EQ(b.PixelFormat(), pf1bit);
    ExpectRow(b, 1, {clBlue, clRed, clRed, clRed, clRed, clRed, clRed, clRed, clRed, clBlue});
    ExpectRow(b, 0, {clRed, clBlue, clRed, clBlue, clRed, clBlue, clRed, clBlue, clBlue, clRed});
}

TEST(BmpFile, ReadsFourBitWithAShortPalette) {
    TBmpLayout s;
    s.Width = 3;
    s.BitCount = 4;
    // ColorsUsed 3 says the palette written below has three entries, not the sixteen a 4-bit file
    // may hold.
    s.ColorsUsed = 3;
    s.Palette = {clOlive, clLime, clWhite};
    // Two pixels per byte, high nibble first: 0x21 gives indices 2 and 1, white then lime, and the
    // next byte's high nibble 0 gives olive.
    s.Rows = {{0x21, 0x00}};
    const TBitmap b = ReadBmp(MakeBmp(s));
    EXPECT_EQ(b.PixelFormat(), pf4bit);
    ExpectRow(b, 0, {clWhite, clLime, clOlive});
    EXPECT_EQ(b.TransparentColor(), clWhite);
}

TEST(BmpFile, ReadsSixteenBitLayouts) {
    TBmpLayout rgb555;
    rgb555.Width = 2;
    rgb555.BitCount = 16;
    // Without masks, 16 bits read as 5-5-5: the little-endian words 0x7C00 and 0x001F are full red
    // and full blue.
    rgb555.Rows = {{0x00, 0x7C, 0x1F, 0x00}};
    TBitmap b = ReadBmp(MakeBmp(rgb555));
    EXPECT_EQ(b.PixelFormat(), pf15bit);
    ExpectRow(b, 0, {clRed, clBlue});

    TBmpLayout rgb565 = rgb555;
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    // Under the 5-6-5 masks, 0xF800 is full red and 0x07E0 full green.
    rgb565.Rows = {{0x00, 0xF8, 0xE0, 0x07}};
    b = ReadBmp(MakeBmp(rgb565));
    EXPECT_EQ(b.PixelFormat(), pf16bit);
    ExpectRow(b, 0, {clRed, clLime});

    // Masks in a version 5 header, in an unusual order: blue high, red low.
    TBmpLayout odd = rgb565;
    odd.HeaderSize = 124;
    // With the red and blue masks exchanged, the same words 0xF800 and 0x07E0 now read as blue and
    // green.
    odd.Masks = {0x001F, 0x07E0, 0xF800};
    b = ReadBmp(MakeBmp(odd));
    ExpectRow(b, 0, {clBlue, clLime});
}

TEST(BmpFile, ReadsThirtyTwoBitWithAndWithoutMasks) {
    TBmpLayout plain;
    plain.Width = 1;
    plain.BitCount = 32;
    // The little-endian word is 0xFF123456; its top byte is dropped on reading, leaving raw
    // 0x00123456, while the colour keeps red in its low byte: 0x00563412.
    plain.Rows = {{0x56, 0x34, 0x12, 0xFF}}; // B, G, R, alpha
    TBitmap b = ReadBmp(MakeBmp(plain));
    EXPECT_EQ(b.Pixels(0, 0), 0x00563412u);
    EXPECT_EQ(b.RawPixel(0, 0), 0x00123456u) << "the unused byte is cleared";

    TBmpLayout masked = plain;
    masked.Compression = 3;
    masked.Masks = {0xFF000000, 0x00FF0000, 0x0000FF00}; // R, G, B in the top three bytes
    // Read as the word 0x12345600, whose top three bytes the masks give to red 0x12, green 0x34
    // and blue 0x56.
    masked.Rows = {{0x00, 0x56, 0x34, 0x12}};
    b = ReadBmp(MakeBmp(masked));
    EXPECT_EQ(b.Pixels(0, 0), RGB(0x12, 0x34, 0x56));
}

TEST(BmpFile, ReadsTopDownRowsAndCoreHeaders) {
    TBmpLayout topDown;
    topDown.Width = 1;
    topDown.Height = -2;
    // Each 3-byte row is padded to 4; with a negative height the first stored row is y 0.
    topDown.Rows = {{0x00, 0x00, 0xFF}, {0xFF, 0x00, 0x00}}; // top row red, then blue
    TBitmap b = ReadBmp(MakeBmp(topDown));
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixels(0, 0), clRed);
    EXPECT_EQ(b.Pixels(0, 1), clBlue);

    TBmpLayout core;
    core.HeaderSize = 12;
    core.Width = 2;
    core.BitCount = 8;
    // A core header's palette entries take three bytes each, as MakeBmp writes them.
    core.Palette.assign(256, clBlack);
    core.Palette[1] = clYellow;
    core.Rows = {{1, 0}};
    b = ReadBmp(MakeBmp(core));
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    ExpectRow(b, 0, {clYellow, clBlack});
}

TEST(BmpFile, EveryTruncationIsAnErrorWithAMessage) {
    TBitmap source(5, 3, pf8bit);
    const std::vector<std::uint8_t> whole = source.SaveToBMP();
    // Every prefix, from empty to one byte short of the whole file, must be refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        // Copy into a buffer of exactly n bytes so a read past its end is caught by the sanitizer.
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            (void)ReadBmp(part);
            ADD_FAILURE() << "a file cut to " << n << " bytes was accepted";
        } catch (const EInvalidGraphic& e) {
            // rfind at position 0 tests that the message begins with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("BMP: ", 0), 0u) << e.what();
        }
    }
}

TEST(BmpFile, DamagedHeadersAreRefused) {
    TBmpLayout good;
    good.Width = 2;
    good.BitCount = 8;
    good.Palette.assign(256, clGray);
    good.Rows = {{0, 0}};
    // The unchanged layout must load, so each variant below fails because of its one change.
    ASSERT_NO_THROW((void)ReadBmp(MakeBmp(good)));

    struct Case {
        const char* What;
        TBmpLayout Layout;
    };
    std::vector<Case> cases;
    // Each variant copies the good layout and applies a single change.
    auto variant = [&](const char* what, auto change) {
        TBmpLayout s = good;
        change(s);
        cases.push_back({what, s});
    };
    variant("bit count", [](TBmpLayout& s) { s.BitCount = 7; });
    variant("run-length compression", [](TBmpLayout& s) { s.Compression = 1; });
    variant("planes", [](TBmpLayout& s) { s.Planes = 2; });
    variant("palette larger than the format", [](TBmpLayout& s) { s.ColorsUsed = 300; });
    variant("zero width", [](TBmpLayout& s) { s.Width = 0; });
    variant("negative width", [](TBmpLayout& s) { s.Width = -2; });
    variant("huge size", [](TBmpLayout& s) { s.Width = 1 << 30; });
    variant("unknown header size", [](TBmpLayout& s) { s.HeaderSize = 20; });
    variant("masks on 8 bits", [](TBmpLayout& s) {
        s.Compression = 3;
        s.Masks = {0xE0, 0x1C, 0x03};
    });
    variant("scattered mask bits", [](TBmpLayout& s) {
        s.BitCount = 16;
        s.Palette.clear();
        s.Compression = 3;
        // The red mask's set bits are not contiguous.
        s.Masks = {0xF00F, 0x07E0, 0x0010};
        s.Rows = {{0, 0, 0, 0}};
    });
    for (const Case& c : cases) {
        EXPECT_THROW((void)ReadBmp(MakeBmp(c.Layout)), EInvalidGraphic) << c.What;
    }

    Bytes noSignature = MakeBmp(good);
    noSignature[0] = 'X';
    EXPECT_THROW((void)ReadBmp(noSignature), EInvalidGraphic);
    Bytes offsetPastEnd = MakeBmp(good);
    // Bytes 10 and 11 are the low half of the little-endian pixel-data offset; 0xFFF0 there points
    // past the end of this small file.
    offsetPastEnd[10] = 0xF0;
    offsetPastEnd[11] = 0xFF;
    EXPECT_THROW((void)ReadBmp(offsetPastEnd), EInvalidGraphic);
}

TEST(BmpFile, AFailedLoadLeavesTheBitmapAsItWas) {
    TBitmap b(2, 2, pf16bit);
    b.SetPixels(1, 1, clRed);
    const std::vector<std::uint8_t> junk = {'B', 'M', 1, 2, 3};
    // Five bytes with a valid signature but no header.
    EXPECT_THROW(b.LoadFromBMP(junk), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.PixelFormat(), pf16bit);
    EXPECT_EQ(b.Pixels(1, 1), clRed);
    // A path that cannot be opened is reported with the same exception type.
    EXPECT_THROW(b.LoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
}
