// The pictures as the program reads them: sizes, colour formats, palettes and the ground colours
// the drawing relies on, and piece shapes that tell the kinds apart without their colours.
#include "assets/Assets.h"
#include "game/Board.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

TBitmap Load(const std::string& name) {
    const auto bytes = FindAsset(name);
    EXPECT_TRUE(bytes.has_value()) << name;
    TBitmap bitmap;
    if (bytes) {
        bitmap.LoadFromBMP(*bytes);
    }
    return bitmap;
}

// Pixels of the outermost ring of a rectangle of the bitmap that are not `colour`.
int OffColourOnRing(const TBitmap& bitmap, int left, int top, int right, int bottom, TColor colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const bool onRing = x == left || x == right - 1 || y == top || y == bottom - 1;
            if (onRing && bitmap.Pixels(x, y) != colour) {
                ++count;
            }
        }
    }
    return count;
}

int Luma(TColor colour) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return (299 * r + 587 * g + 114 * b) / 1000;
}

bool IsGrey(TColor colour) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return r == g && g == b;
}

struct TPictureCase {
    std::string Name;
    int Width;
    int Height;
    TPixelFormat Format;
    std::size_t PaletteSize;
    // The colour all round the picture's edge (its ground), bottom-left pixel included; none when
    // the picture has no flat ground to meet its surroundings with.
    std::optional<TColor> Ground;
};

std::vector<TPictureCase> PictureCases() {
    constexpr TColor clFuchsia = 0x00FF00FF;
    std::vector<TPictureCase> cases = {
        {"emblem.bmp", 619, 594, pf8bit, 256, 0x00A0A0A0},
        {"banner.bmp", 541, 119, pf8bit, 256, std::nullopt},
        {"icon.bmp", 64, 64, pf8bit, 256, clFuchsia},
    };
    const std::array<std::array<int, 2>, 5> pieceSizes{
        {{95, 167}, {63, 123}, {95, 189}, {77, 78}, {81, 239}}};
    for (int kind = 1; kind <= 5; ++kind) {
        cases.push_back({"piece" + std::to_string(kind) + ".bmp", pieceSizes[kind - 1][0],
                         pieceSizes[kind - 1][1], pf8bit, 256, TColor{TBoard::KindColours[kind]}});
    }
    for (const char* glyph : {"newgame", "exit", "halloffame", "newplayer", "clear", "ok"}) {
        cases.push_back({std::string("glyph_") + glyph + ".bmp", 32, 16, pf4bit, 16, std::nullopt});
    }
    return cases;
}

} // namespace

TEST(PicturesTest, SizesFormatsPalettesAndGrounds) {
    for (const TPictureCase& c : PictureCases()) {
        SCOPED_TRACE(c.Name);
        const TBitmap picture = Load(c.Name);
        EXPECT_EQ(picture.Width(), c.Width);
        EXPECT_EQ(picture.Height(), c.Height);
        EXPECT_EQ(picture.PixelFormat(), c.Format);
        EXPECT_EQ(picture.Palette().size(), c.PaletteSize);
        if (c.Ground) {
            // The transparent colour of the picture is its ground: the board fills around the
            // emblem with it, a piece's ground must equal its cell's fill.
            EXPECT_EQ(picture.TransparentColor(), *c.Ground);
            EXPECT_EQ(OffColourOnRing(picture, 0, 0, picture.Width(), picture.Height(), *c.Ground), 0);
        }
    }
}

TEST(PicturesTest, GlyphCellsShareOneShapeOnClOliveAndTheDisabledOneIsGrey) {
    for (const char* glyph : {"newgame", "exit", "halloffame", "newplayer", "clear", "ok"}) {
        SCOPED_TRACE(glyph);
        const TBitmap picture = Load(std::string("glyph_") + glyph + ".bmp");
        ASSERT_EQ(picture.Width(), 32);
        ASSERT_EQ(picture.Height(), 16);
        // The button leaves out each cell's bottom-left colour when drawing over the banner, and
        // clOlive when drawing opaque: the two must agree.
        EXPECT_EQ(picture.Pixels(0, 15), clOlive);
        EXPECT_EQ(picture.Pixels(16, 15), clOlive);
        int shown = 0;
        bool colourful = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const TColor enabled = picture.Pixels(x, y);
                const TColor disabled = picture.Pixels(x + 16, y);
                EXPECT_EQ(enabled == clOlive, disabled == clOlive) << x << "," << y;
                if (disabled != clOlive) {
                    EXPECT_TRUE(IsGrey(disabled)) << x << "," << y;
                }
                shown += enabled != clOlive;
                colourful = colourful || (enabled != clOlive && !IsGrey(enabled));
            }
        }
        EXPECT_GT(shown, 40); // a real picture, not a speck
        EXPECT_TRUE(colourful);
    }
}

// Where dark text is drawn over a picture, the picture stays light: black 16-pixel captions over the
// banner under each button, the hall of fame's coloured rows over the middle of the emblem.
TEST(PicturesTest, LightWhereTextGoesOver) {
    struct TTextArea {
        const char* Picture;
        int Left, Top, Width, Height;
    };
    const std::array<TTextArea, 7> areas{{
        {"banner.bmp", 12, 12, 133, 32}, // the main window's buttons
        {"banner.bmp", 148, 12, 149, 32},
        {"banner.bmp", 300, 12, 141, 32},
        {"banner.bmp", 328, 52, 112, 32},
        {"banner.bmp", 16, 8, 120, 40}, // the hall of fame's buttons
        {"banner.bmp", 144, 8, 120, 40},
        // The table's texts (x 10 to 500 of its paint box at 16, 128) over the emblem shown centred
        // below the banner at (0, 121) in a 541 x 267 window.
        {"emblem.bmp", (619 - 541) / 2 + 16 + 10, (594 - 267) / 2 + 7, 490, 257},
    }};
    for (const TTextArea& area : areas) {
        const TBitmap picture = Load(area.Picture);
        int darkest = 255;
        for (int y = area.Top; y < std::min(area.Top + area.Height, picture.Height()); ++y) {
            for (int x = area.Left; x < area.Left + area.Width; ++x) {
                darkest = std::min(darkest, Luma(picture.Pixels(x, y)));
            }
        }
        EXPECT_GE(darkest, 200) << area.Picture << " at " << area.Left << "," << area.Top;
    }
}

// Each kind's figure, reduced to where it covers its ground on a common grid, must differ clearly
// from every other: colour-blind players tell the kinds apart by shape.
TEST(PicturesTest, PieceSilhouettesDifferPairwise) {
    constexpr int GridW = 24;
    constexpr int GridH = 40;
    std::array<std::array<bool, std::size_t{GridW} * GridH>, 5> masks{};
    for (int kind = 1; kind <= 5; ++kind) {
        const TBitmap piece = Load("piece" + std::to_string(kind) + ".bmp");
        ASSERT_FALSE(piece.Empty());
        const TColor ground = TBoard::KindColours[kind];
        for (int gy = 0; gy < GridH; ++gy) {
            for (int gx = 0; gx < GridW; ++gx) {
                const int x = (2 * gx + 1) * piece.Width() / (2 * GridW);
                const int y = (2 * gy + 1) * piece.Height() / (2 * GridH);
                masks[kind - 1][gy * GridW + gx] = piece.Pixels(x, y) != ground;
            }
        }
    }
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            int differing = 0;
            for (int i = 0; i < GridW * GridH; ++i) {
                differing += masks[a][i] != masks[b][i];
            }
            EXPECT_GE(differing * 100 / (GridW * GridH), 15) << "kinds " << a + 1 << " and " << b + 1;
        }
    }
}
