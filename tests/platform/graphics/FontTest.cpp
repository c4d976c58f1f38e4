// Fonts: family lookup and substitution on a machine with Liberation, Play and DejaVu installed (or
// with the fonts packed into the program), heights and sizes, and the measurement and drawing of
// Cyrillic text.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Captures the engine's warnings for one test and restores standard error afterwards.
class FontLookup : public ::testing::Test {
protected:
    void SetUp() override {
        TFontEngine::Instance().SetWarningSink([this](const std::string& m) { Warnings.push_back(m); });
    }
    void TearDown() override { TFontEngine::Instance().SetWarningSink(nullptr); }
    std::vector<std::string> Warnings;
};

// A face found, whether in a file or packed into the program.
bool HasFace(const TFontEngine::TResolved& r) {
    return !r.File.empty() || !r.Data.empty();
}

bool SameFace(const TFontEngine::TResolved& a, const TFontEngine::TResolved& b) {
    return a.File == b.File && a.Data.data() == b.Data.data() && a.Index == b.Index;
}

TFont MakeFont(const std::string& name, int height, TFontStyles style = {}) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}

} // namespace

TEST_F(FontLookup, FamiliesAndTheirSubstitutes) {
    struct Case {
        const char* Asked;
        const char* Used;
    };
    const Case cases[] = {
        {"Arial Cyr", "Liberation Sans"},
        {"arial cyr", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Crystal", "Play"},
        {"Play", "Play"},
#if BRUM_FONTCONFIG
        {"DejaVu Sans", "DejaVu Sans"},
#endif
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        const TFontEngine::TResolved r = TFontEngine::Instance().Resolve(c.Asked, false, false);
        EXPECT_EQ(r.Family, c.Used) << c.Asked;
        EXPECT_TRUE(r.Exact) << c.Asked;
        EXPECT_TRUE(HasFace(r)) << c.Asked;
    }
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(FontLookup, BoldAndItalicUseTheRealFacesWhereTheFamilyHasThem) {
    TFontEngine& engine = TFontEngine::Instance();
    const auto regular = engine.Resolve("Arial Cyr", false, false);
    const auto bold = engine.Resolve("Arial Cyr", true, false);
    const auto boldItalic = engine.Resolve("Arial Cyr", true, true);
    EXPECT_TRUE(bold.Bold);
    EXPECT_FALSE(bold.Italic);
    EXPECT_TRUE(boldItalic.Bold && boldItalic.Italic);
    EXPECT_FALSE(SameFace(regular, bold));
    EXPECT_FALSE(SameFace(bold, boldItalic));
    // Play has a bold face but no italic one: italic is then synthesised from the upright face.
    const auto playBold = engine.Resolve("Crystal", true, false);
    EXPECT_EQ(playBold.Family, "Play");
    EXPECT_TRUE(playBold.Bold);
    EXPECT_FALSE(engine.Resolve("Crystal", false, true).Italic);
}

TEST_F(FontLookup, AMissingFamilyFallsBackWithOneMessage) {
    TFontEngine& engine = TFontEngine::Instance();
    const auto r = engine.Resolve("Brum Missing Family", false, false);
    EXPECT_FALSE(r.Exact);
    EXPECT_FALSE(r.Family.empty());
    EXPECT_TRUE(HasFace(r));
    (void)engine.Resolve("Brum Missing Family", true, false);
    TBitmap b(50, 20, pf16bit);
    b.Canvas().Font = MakeFont("Brum Missing Family", -12);
    EXPECT_GT(b.Canvas().TextWidth("Текст"), 0);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_NE(Warnings[0].find("Brum Missing Family"), std::string::npos);
    EXPECT_NE(Warnings[0].find(r.Family), std::string::npos);
}

TEST(TFont, SizeInPointsAtNinetySixPixelsPerInch) {
    struct Case {
        int Points;
        int Height;
    };
    for (const Case& c : {Case{72, -96}, Case{54, -72}, Case{8, -11}, Case{12, -16}, Case{10, -13}}) {
        TFont f;
        f.SetSize(c.Points);
        EXPECT_EQ(f.Height(), c.Height) << c.Points;
        EXPECT_EQ(f.Size(), c.Points);
    }
}

TEST(TFont, PointsGiveMorePixelsOnADenserScreen) {
    struct Case {
        int PixelsPerInch;
        int Points;
        int Height;
    };
    for (const Case& c : {Case{120, 72, -120}, Case{144, 54, -108}, Case{192, 72, -192}, Case{192, 8, -21},
                          Case{144, 8, -16}}) {
        SetScreenLogPixels(c.PixelsPerInch);
        TFont f;
        f.SetSize(c.Points);
        EXPECT_EQ(f.Height(), c.Height) << c.PixelsPerInch << " ppi, " << c.Points << " pt";
        EXPECT_EQ(f.Size(), c.Points);
    }
    SetScreenLogPixels(DesignPixelsPerInch);
}

TEST(TFont, HeightsBeyondTheLargestAreHeldAtIt) {
    struct Case {
        int Asked;
        int Held;
    };
    for (const Case& c : {Case{MaxFontHeight, MaxFontHeight}, Case{MaxFontHeight + 1, MaxFontHeight},
                          Case{-MaxFontHeight - 1, -MaxFontHeight}, Case{1 << 20, MaxFontHeight},
                          Case{INT_MAX, MaxFontHeight}, Case{INT_MIN, -MaxFontHeight}}) {
        TFont f;
        f.SetHeight(c.Asked);
        EXPECT_EQ(f.Height(), c.Held) << c.Asked;
    }
    for (const Case& c :
         {Case{100000, -MaxFontHeight}, Case{INT_MAX, -MaxFontHeight}, Case{INT_MIN, MaxFontHeight}}) {
        TFont f;
        f.SetSize(c.Asked);
        EXPECT_EQ(f.Height(), c.Held) << c.Asked << " points";
    }
    // The face the canvas draws with is the capped one.
    TBitmap b(10, 10, pf16bit);
    b.Canvas().Font = MakeFont("Arial Cyr", 100000);
    EXPECT_EQ(b.Canvas().TextHeight("Жё"), MaxFontHeight);
}

TEST(TFont, ChangesAreAnnouncedOnceAndOnlyWhenSomethingChanged) {
    TFont f;
    int changes = 0;
    auto sub = f.OnChange.Subscribe([&] { ++changes; });
    f.SetColor(clRed);
    f.SetColor(clRed);
    f.SetStyle({fsBold, fsItalic});
    f.SetName(f.Name());
    EXPECT_EQ(changes, 2);
    TFont g;
    g.Assign(f);
    EXPECT_TRUE(g.Style().Contains(fsItalic));
    f.Assign(g);
    EXPECT_EQ(changes, 2) << "assigning equal settings changes nothing";
}

// For a face used as itself (the display font's stand-in takes its cell from the character height
// instead: tests/platform/ui/DisplayFontTest.cpp).
TEST(TextMetrics, APositiveHeightIsTheCellHeightAndANegativeOneTheCharacterHeight) {
    TBitmap b(10, 10, pf16bit);
    TCanvas& canvas = b.Canvas();
    for (const char* family : {"Arial Cyr", "Play"}) {
        for (int height : {11, 20, 24, 26, 33, 96}) {
            canvas.Font = MakeFont(family, height);
            EXPECT_EQ(canvas.TextHeight("Жё"), height) << family;
        }
        for (int height : {11, 16, 32, 72}) {
            canvas.Font = MakeFont(family, -height);
            const int cell = canvas.TextHeight("Жё");
            EXPECT_GT(cell, height) << family << " cell of character height " << height;
            EXPECT_LE(cell, height * 14 / 10 + 1) << family;
        }
    }
}

TEST(TextMetrics, CyrillicIsMeasuredByItsOwnGlyphs) {
    TBitmap b(10, 10, pf16bit);
    TCanvas& canvas = b.Canvas();
    for (const char* family : {"Arial Cyr", "Crystal"}) {
        canvas.Font = MakeFont(family, -16);
        const std::string word = "Брумзики";
        int sum = 0;
        for (const char* letter : {"Б", "р", "у", "м", "з", "и", "к", "и"}) {
            const int w = canvas.TextWidth(letter);
            EXPECT_GT(w, 2) << family << " " << letter;
            sum += w;
        }
        EXPECT_EQ(canvas.TextWidth(word), sum) << family;
        EXPECT_EQ(canvas.TextWidth(""), 0);
        // A letter the font lacks is drawn as its missing-glyph box; Cyrillic letters are not.
        TFontFace& face = TFontEngine::Instance().Face(canvas.Font);
        const TGlyph& missing = face.Glyph(0xE000);
        for (char32_t letter : {U'Б', U'Ж', U'ё', U'Ю', U'я'}) {
            const TGlyph& g = face.Glyph(letter);
            EXPECT_FALSE(g.Coverage == missing.Coverage && g.Width == missing.Width)
                << family << " U+" << std::hex << static_cast<std::uint32_t>(letter);
        }
        // Bold is wider.
        const int regular = canvas.TextWidth("Доска почёта");
        canvas.Font.SetStyle({fsBold});
        EXPECT_GT(canvas.TextWidth("Доска почёта"), regular) << family;
    }
}

// Draws Russian text in both fonts on a 5-6-5 bitmap (the board's format) and keeps the picture
// as russian-text.bmp beside the test for people to look at.
TColor Stored565(TColor c) {
    TBitmap one(1, 1, pf16bit);
    one.SetPixels(0, 0, c);
    return one.Pixels(0, 0);
}

TEST(TextDrawing, RussianTextOnA565BitmapInBothFonts) {
    TBitmap b(560, 230, pf16bit);
    TCanvas& canvas = b.Canvas();
    canvas.Brush.Color = clBlack;
    canvas.FillRect(Rect(0, 0, 560, 230));
    canvas.Brush.Style = bsClear;
    struct Line {
        const char* Family;
        int Height;
        TFontStyles Style;
        TColor Color;
        const char* Text;
    };
    const Line lines[] = {
        {"Arial Cyr", -11, {}, clWhite, "Счёт Процент Время Игрок — Брумзики"},
        {"Arial Cyr", -16, {}, clYellow, "Новая игра  Выход  Доска почёта  Новый игрок"},
        {"Arial Cyr", -13, {fsBold, fsItalic}, 0x0024DCFD, "Введите Ваше имя: ЁЖИК ЩУКИН"},
        {"Crystal", -11, {fsBold}, clLime, "150 100% Счёт"},
        {"Crystal", -32, {fsBold}, clLime, "03:00 ВАСЯ"},
        {"Arial Cyr", -48, {fsBold}, clRed, "Игра окончена"},
    };
    int y = 4;
    for (const Line& line : lines) {
        TFont font = MakeFont(line.Family, line.Height, line.Style);
        font.SetColor(line.Color);
        canvas.Font = font;
        canvas.Font.SetColor(clGray);
        canvas.TextOut(10, y, line.Text);
        canvas.Font.SetColor(line.Color);
        canvas.TextOut(9, y - 1, line.Text);
        const int h = canvas.TextHeight(line.Text);
        int ink = 0;
        for (int yy = y - 1; yy < y + h; ++yy) {
            for (int x = 9; x < 10 + canvas.TextWidth(line.Text); ++x) {
                if (b.Pixels(x, yy) == Stored565(line.Color)) ++ink;
            }
        }
        // Anti-aliased edges blend, but every line has pixels wholly in its colour.
        EXPECT_GE(ink, 10) << line.Text;
        y += h + 6;
    }
    b.SaveToFile("russian-text.bmp");
}

namespace {

// Draws a text on white into a bitmap of its own and returns every pixel, so that two drawings
// can be compared exactly.
std::vector<TColor> DrawnPixels(const TFont& font, const std::string& text) {
    TBitmap b(200, 60, pf24bit);
    TCanvas& canvas = b.Canvas();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(Rect(0, 0, 200, 60));
    canvas.Font = font;
    canvas.TextOut(3, 2, text);
    std::vector<TColor> pixels;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            pixels.push_back(b.Pixels(x, y));
        }
    }
    return pixels;
}

} // namespace

// Form descriptions may name any height; the engine keeps only the faces used most recently,
// and a face it released and made again draws exactly as before.
TEST(FontCache, HundredsOfHeightsKeepTheEngineWithinItsCapacity) {
    TFontEngine& engine = TFontEngine::Instance();
    const std::string text = "Счёт 150 Время";
    const TFont steady = MakeFont("Arial Cyr", -16, {fsBold});
    const TFont released = MakeFont("Crystal", -20, {fsItalic});
    const std::vector<TColor> releasedBefore = DrawnPixels(released, text);
    TBitmap measure(1, 1, pf24bit);
    measure.Canvas().Font = released;
    const int widthBefore = measure.Canvas().TextWidth(text);
    const int heightBefore = measure.Canvas().TextHeight(text);

    // A font in steady use, as a running game's are, is never the one released: its face keeps
    // the glyphs it has made (a face made again would start with none) and stays where it was.
    TFontFace& held = engine.Face(steady);
    held.Glyph(U'Ж');
    const std::size_t heldGlyphs = held.GlyphCount();
    ASSERT_GT(heldGlyphs, 0u);
    TBitmap scratch(40, 40, pf16bit);
    for (int height = 1; height <= 300; ++height) {
        scratch.Canvas().Font = MakeFont(height % 2 == 0 ? "Arial Cyr" : "Crystal", height);
        scratch.Canvas().TextOut(0, 0, "Жё");
        ASSERT_LE(engine.FaceCount(), TFontEngine::FaceCapacity) << "at height " << height;
        engine.Face(steady);
    }
    EXPECT_EQ(engine.FaceCount(), TFontEngine::FaceCapacity);
    ASSERT_EQ(engine.Face(steady).GlyphCount(), heldGlyphs);
    ASSERT_EQ(&engine.Face(steady), &held);
    EXPECT_GT(held.TextWidth(text), 0);

    EXPECT_EQ(DrawnPixels(released, text), releasedBefore);
    EXPECT_EQ(measure.Canvas().TextWidth(text), widthBefore);
    EXPECT_EQ(measure.Canvas().TextHeight(text), heightBefore);
}

// One face asked for code point after code point holds a bounded number of glyphs (small ones)
// and a bounded amount of coverage (large ones); glyphs in steady use stay, and a released glyph
// comes back exactly as it was.
TEST(FontCache, AFaceKeepsItsGlyphsWithinBounds) {
    struct Case {
        int Height;
        char32_t First;
        char32_t Count;
    };
    // CJK code points the fonts lack (each still gets its missing-glyph box), and Cyrillic letters
    // large enough that a few dozen fill the coverage budget.
    for (const Case& c : {Case{-16, 0x4E00, 3000}, Case{-160, 0x400, 256}}) {
        TFontFace& face = TFontEngine::Instance().Face(MakeFont("Arial Cyr", c.Height));
        const TGlyph first = face.Glyph(U'Ж');
        const TGlyph& steady = face.Glyph(U'ё');
        for (char32_t ch = c.First; ch < c.First + c.Count; ++ch) {
            const TGlyph& g = face.Glyph(ch);
            ASSERT_LE(face.GlyphCount(), TFontFace::GlyphCapacity) << c.Height;
            ASSERT_LE(face.CoverageBytes(), std::max(TFontFace::GlyphBudget, g.Coverage.size())) << c.Height;
            ASSERT_EQ(&face.Glyph(U'ё'), &steady)
                << c.Height << " U+" << std::hex << static_cast<std::uint32_t>(ch);
        }
        const TGlyph& again = face.Glyph(U'Ж');
        EXPECT_EQ(again.Advance, first.Advance) << c.Height;
        EXPECT_EQ(again.Left, first.Left);
        EXPECT_EQ(again.Top, first.Top);
        EXPECT_EQ(again.Width, first.Width);
        EXPECT_EQ(again.Height, first.Height);
        EXPECT_EQ(again.Coverage, first.Coverage);
        EXPECT_GT(first.Width, 0);
    }
}
