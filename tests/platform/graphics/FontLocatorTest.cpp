// The packed faces against fontconfig's answers on this machine: the same files, the same metrics,
// the same glyphs, so a build that packs its fonts draws as one that finds them installed.
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/FontconfigLocator.h"
#include "platform/graphics/PackedFonts.h"
#include "platform/graphics/TableFontLocator.h"
#include "tests/kit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps one locator in the list the engine constructor takes, so each engine below searches that
// single source only.
TFontLocators Locators(std::unique_ptr<TFontLocator> locator) {
    TFontLocators locators;
    locators.push_back(std::move(locator));
    return locators;
}

// Sets name, height and style on a default TFont; the style defaults to none.
TFont MakeFont(const std::string& name, int height, TFontStyles style = {}) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}

} // namespace

TEST(FontLocators, PackedFacesMatchFontconfigsFiles) {
    // Two engines of their own, not the shared instance, so neither answer can come from a face
    // the other made.
    TFontEngine installed(Locators(std::make_unique<TFontconfigLocator>()));
    TFontEngine packed(
        Locators(std::make_unique<TTableFontLocator>(std::vector<std::string>{}, PackedFonts())));
    struct Case {
        const char* Family;
        TFontStyles Style;
    };
    const Case cases[] = {
        {"Arial Cyr", {}},     {"Arial Cyr", {fsBold}}, {"Arial Cyr", {fsBold, fsItalic}},
        {"Crystal", {fsBold}}, {"Crystal", {}},
    };
    // Mixes Cyrillic capitals, lower case, punctuation and Ё/ё, so one width depends on many glyph
    // advances.
    const std::string text = "Брумзики: Новая игра, ЁЖ ёж";
    for (const Case& c : cases) {
        // Resolve takes bold and italic as separate flags, so the style set is split into two
        // booleans.
        const bool bold = c.Style.Contains(fsBold), italic = c.Style.Contains(fsItalic);
        const auto fromFontconfig = installed.Resolve(c.Family, bold, italic);
        const auto fromPack = packed.Resolve(c.Family, bold, italic);
        const std::string label = std::string(c.Family) + (bold ? " bold" : "") + (italic ? " italic" : "");
        EXPECT_EQ(fromPack.Family, fromFontconfig.Family) << label;
        EXPECT_EQ(fromPack.Bold, fromFontconfig.Bold) << label;
        EXPECT_EQ(fromPack.Italic, fromFontconfig.Italic) << label;
        EXPECT_EQ(fromPack.CellAsCharacterHeight, fromFontconfig.CellAsCharacterHeight) << label;
        // Compared as a whole, not printed: a font's bytes would fill the log.
        const bool sameBytes =
            std::string(fromPack.Data.begin(), fromPack.Data.end()) == ReadBytes(fromFontconfig.File);
        EXPECT_TRUE(sameBytes) << label << ": packed is not " << fromFontconfig.File;

        // Negative heights ask by character height; four sizes from small to large check that the
        // two engines agree at more than one scale.
        for (const int height : {-11, -13, -16, -32}) {
            TFontFace& a = installed.Face(MakeFont(c.Family, height, c.Style));
            TFontFace& b = packed.Face(MakeFont(c.Family, height, c.Style));
            // Checked first so that two engines which both fail to measure cannot pass by agreeing
            // on zero.
            EXPECT_GT(b.TextWidth(text), 0) << label << " " << height;
            EXPECT_EQ(b.TextWidth(text), a.TextWidth(text)) << label << " " << height;
            EXPECT_EQ(b.Ascent(), a.Ascent()) << label << " " << height;
            EXPECT_EQ(b.Descent(), a.Descent()) << label << " " << height;
            // Ж's coverage bytes, compared whole, show that both faces render the same pixels, not
            // just the same metrics.
            const TGlyph& fromFile = a.Glyph(U'Ж');
            const std::vector<std::uint8_t> coverage = fromFile.Coverage;
            EXPECT_EQ(b.Glyph(U'Ж').Coverage, coverage) << label << " " << height;
        }
    }
}
