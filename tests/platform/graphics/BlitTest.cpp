// Blit's kernels against its general per-pixel path: every format pair, every mode, scaled,
// clipped and reaching past the source, compared pixel for pixel.
#include "platform/graphics/Blit.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const TPixelFormat AllFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// Stored values that differ from pixel to pixel in every bit a format keeps.
TBitmap Noise(int w, int h, TPixelFormat format, std::uint32_t seed) {
    TBitmap b(w, h, format);
    const std::uint32_t mask = PixelAccess::RawMask(format) & 0x00FFFFFF;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            b.SetRawPixel(x, y, (seed >> 7) & mask);
        }
    }
    return b;
}

// Where the first few pixels of two bitmaps of one size show different colours. Colours, not
// stored values: a palette with one colour twice may hold a copied pixel at either index.
std::string Differences(const TBitmap& a, const TBitmap& b) {
    std::string out;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixels(x, y) == b.Pixels(x, y)) continue;
            if (++count <= 3) out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, at" + out;
}

struct TGeometry {
    const char* What;
    TRect Dest, Source, Clip; // device rectangles; the destination is 37 x 23, the source 29 x 19
};

const TGeometry Geometries[] = {
    {"unscaled", Rect(3, 2, 23, 17), Rect(4, 1, 24, 16), Rect(0, 0, 37, 23)},
    {"enlarged", Rect(0, 0, 37, 23), Rect(2, 3, 13, 10), Rect(0, 0, 37, 23)},
    {"reduced", Rect(5, 4, 17, 12), Rect(0, 0, 29, 19), Rect(0, 0, 37, 23)},
    {"clipped on every side", Rect(-3, -2, 40, 25), Rect(0, 0, 29, 19), Rect(4, 3, 30, 21)},
    {"unscaled, clipped", Rect(1, 1, 30, 20), Rect(0, 0, 29, 19), Rect(6, 2, 19, 13)},
    {"rows past the source", Rect(0, 0, 20, 18), Rect(20, 12, 40, 30), Rect(0, 0, 37, 23)},
    {"columns past the source", Rect(2, 0, 22, 19), Rect(-5, 0, 15, 19), Rect(0, 0, 37, 23)},
};

// Opaque, a key colour left out, a key colour replaced: the key is a colour the source has.
std::vector<TBlitMode> Modes(const TBitmap& source, const TBitmap& dest) {
    const TColor key = source.Pixels(3, 2);
    return {TBlitMode{}, TBlitMode{TBlitMode::bmSkipKey, key, 0},
            TBlitMode{TBlitMode::bmReplaceKey, key, dest.ColorToRaw(clFuchsia)}};
}

// Blit and BlitEachPixel onto two copies of one destination; answers what differs.
std::string Compare(const TBitmap& start, const TBitmap& source, const TGeometry& g, const TBlitMode& mode) {
    TBitmap fast(start);
    TBitmap reference(start);
    Blit(fast, g.Dest, g.Clip, source, g.Source, mode);
    BlitEachPixel(reference, g.Dest, g.Clip, source, g.Source, mode);
    return Differences(fast, reference);
}

TEST(Blit, EveryPathMatchesThePixelByPixelOne) {
    for (const TPixelFormat from : AllFormats) {
        for (const TPixelFormat to : AllFormats) {
            const TBitmap source = Noise(29, 19, from, 7 + from);
            const TBitmap start = Noise(37, 23, to, 1000 + to);
            const std::vector<TBlitMode> modes = Modes(source, start);
            for (const TGeometry& g : Geometries) {
                for (std::size_t m = 0; m < modes.size(); ++m) {
                    EXPECT_EQ(Compare(start, source, g, modes[m]), "")
                        << "format " << int(from) << " onto " << int(to) << ", " << g.What << ", mode " << m;
                }
            }
        }
    }
}

TEST(Blit, PalettePicturesMatchWithTheirOwnPaletteOrAnother) {
    // A palette of its own (different layouts, through the colours) and a shared one (same
    // layout, indices copied as they are); and a picture too large to keep a 5-6-5 copy of.
    TBitmap picture = Noise(29, 19, pf8bit, 3);
    std::vector<TColor> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = RGB(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 101));
    }
    picture.SetPalette(palette);
    TBitmap shared = Noise(37, 23, pf8bit, 4);
    shared.SetPalette(palette);
    const TBitmap large = Noise(600, 500, pf8bit, 5);
    const TBitmap screen = Noise(37, 23, pf16bit, 6);
    struct TCase {
        const char* What;
        const TBitmap& Source;
        const TBitmap& Dest;
    };
    const TCase cases[] = {{"own palette onto the default one", picture, Noise(37, 23, pf8bit, 8)},
                           {"shared palette", picture, shared},
                           {"own palette onto 5-6-5", picture, screen},
                           {"too large to keep converted", large, screen}};
    for (const TCase& c : cases) {
        for (const TGeometry& g : Geometries) {
            EXPECT_EQ(Compare(c.Dest, c.Source, g, TBlitMode{}), "") << c.What << ", " << g.What;
        }
        // Reduced from the whole picture, whatever its size.
        const TGeometry whole{"whole picture", Rect(1, 2, 30, 21),
                              Rect(0, 0, c.Source.Width(), c.Source.Height()), Rect(0, 0, 37, 23)};
        EXPECT_EQ(Compare(c.Dest, c.Source, whole, TBlitMode{}), "") << c.What;
    }
}

TEST(Blit, ACopyWithinOneBitmapReadsThePixelsAsTheyWere) {
    for (const TPixelFormat format : {pf8bit, pf16bit, pf32bit}) {
        // Overlapping, shifted right and down, and enlarged.
        for (const auto& [dest, source] : {std::pair{Rect(4, 3, 30, 20), Rect(0, 0, 26, 17)},
                                           std::pair{Rect(0, 0, 37, 23), Rect(5, 5, 20, 15)}}) {
            TBitmap fast = Noise(37, 23, format, 9);
            TBitmap reference(fast);
            const TBitmap before(fast);
            Blit(fast, dest, Rect(0, 0, 37, 23), fast, source, TBlitMode{});
            BlitEachPixel(reference, dest, Rect(0, 0, 37, 23), before, source, TBlitMode{});
            EXPECT_EQ(Differences(fast, reference), "") << "format " << int(format);
        }
    }
}

} // namespace
