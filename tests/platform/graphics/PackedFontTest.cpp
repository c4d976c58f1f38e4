// Fonts in a build without fontconfig: the program's engine finds the families the forms name among
// the faces packed into it, draws Cyrillic text with them as with the same files on disk, and prefers
// a platform's own font files where a folder of them is given.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/PackedFonts.h"
#include "platform/graphics/TableFontLocator.h"
#include "tests/kit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TFont MakeFont(const std::string& name, int height, TFontStyles style = {}) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    return f;
}

// Counts the pixels of a bitmap that are not the background colour.
int InkedPixels(const TBitmap& bitmap, TColor background) {
    int inked = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Pixels(x, y) != background) ++inked;
        }
    }
    return inked;
}

const std::string Text = "Брумзики: Новая игра, ЁЖ ёж";

} // namespace

TEST(PackedFonts, TheFormsFamiliesResolveToThePackedFaces) {
    struct Case {
        const char* Asked;
        bool Bold;
        bool Italic;
        const char* Used;
        bool FaceBold; // the face itself, the rest is synthesised
        bool FaceItalic;
        bool CellAsCharacterHeight;
    };
    const Case cases[] = {
        {"Arial Cyr", false, false, "Liberation Sans", false, false, false},
        {"Arial Cyr", true, false, "Liberation Sans", true, false, false},
        {"Arial Cyr", true, true, "Liberation Sans", true, true, false},
        {"ARIAL", false, true, "Liberation Sans", false, false, false}, // no italic face is packed
        {"Crystal", true, false, "Play", true, false, true},
        {"Crystal", false, false, "Play", false, false, true},
        {"Crystal", true, true, "Play", true, false, true},
        {"Play", false, false, "Play", false, false, false},
    };
    TFontEngine& engine = TFontEngine::Instance();
    for (const Case& c : cases) {
        const TFontEngine::TResolved r = engine.Resolve(c.Asked, c.Bold, c.Italic);
        const std::string label =
            std::string(c.Asked) + (c.Bold ? " bold" : "") + (c.Italic ? " italic" : "");
        EXPECT_EQ(r.Family, c.Used) << label;
        EXPECT_TRUE(r.Exact) << label;
        EXPECT_TRUE(r.File.empty()) << label;
        EXPECT_FALSE(r.Data.empty()) << label;
        EXPECT_EQ(r.Bold, c.FaceBold) << label;
        EXPECT_EQ(r.Italic, c.FaceItalic) << label;
        EXPECT_EQ(r.CellAsCharacterHeight, c.CellAsCharacterHeight) << label;
    }
}

// The table and the build agree: every packed face the table names is packed, and nothing is packed
// that the table never uses.
TEST(PackedFonts, TheTableNamesExactlyThePackedFiles) {
    std::vector<std::string> named;
    for (const TTableFontLocator::TFamilyFiles& row : TTableFontLocator::Table()) {
        for (const std::string_view name : row.PackedFiles) {
            if (!name.empty()) named.emplace_back(name);
        }
    }
    for (const TPackedFont& font : PackedFonts()) {
        EXPECT_NE(std::find(named.begin(), named.end(), font.Name), named.end()) << font.Name;
    }
    for (const std::string& name : named) {
        const auto found = std::find_if(PackedFonts().begin(), PackedFonts().end(),
                                        [&](const TPackedFont& f) { return f.Name == name; });
        ASSERT_NE(found, PackedFonts().end()) << name;
        EXPECT_GT(found->Size, 10000u) << name;
    }
}

TEST(PackedFonts, CyrillicTextIsDrawnAsWithTheSameFileOnDisk) {
    struct Case {
        const char* Family;
        int Height;
        TFontStyles Style;
        const char* File; // the file the packed face was made from
    };
    const Case cases[] = {
        {"Arial Cyr", -11, {}, BRUM_LIBERATION_DIR "/LiberationSans-Regular.ttf"},
        {"Arial Cyr", -16, {fsBold}, BRUM_LIBERATION_DIR "/LiberationSans-Bold.ttf"},
        {"Arial Cyr", -13, {fsBold, fsItalic}, BRUM_LIBERATION_DIR "/LiberationSans-BoldItalic.ttf"},
        {"Crystal", -32, {fsBold}, BRUM_PLAY_DIR "/Play-Bold.otf"},
        {"Crystal", -11, {}, BRUM_PLAY_DIR "/Play-Regular.otf"},
    };
    for (const Case& c : cases) {
        const TFont font = MakeFont(c.Family, c.Height, c.Style);
        const std::string label = std::string(c.Family) + " " + std::to_string(c.Height);
        TFontFace& packed = TFontEngine::Instance().Face(font);
        const int width = packed.TextWidth(Text);
        const int cell = packed.CellHeight();
        TFontFace::TSettings settings;
        settings.File = c.File;
        // The display font's stand-in takes the character height as its cell.
        settings.Height = std::string(c.Family) == "Crystal" ? -c.Height : c.Height;
        TFontFace onDisk(settings);
        EXPECT_GT(width, 0) << label;
        EXPECT_EQ(width, onDisk.TextWidth(Text)) << label;
        EXPECT_EQ(cell, onDisk.CellHeight()) << label;

        TBitmap bitmap(width + 4, cell + 4, pf24bit);
        bitmap.Canvas().Brush.Color = clWhite;
        bitmap.Canvas().FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
        bitmap.Canvas().Brush.Style = bsClear;
        bitmap.Canvas().Font = font;
        bitmap.Canvas().Font.SetColor(clBlack);
        EXPECT_EQ(bitmap.Canvas().TextWidth(Text), width) << label;
        bitmap.Canvas().TextOut(2, 2, Text);
        EXPECT_GT(InkedPixels(bitmap, clWhite), width) << label;
    }
}

TEST(PackedFonts, AnUnknownFamilyIsDrawnWithThePackedSansAndOneWarning) {
    std::vector<std::string> warnings;
    TFontEngine& engine = TFontEngine::Instance();
    engine.SetWarningSink([&](const std::string& m) { warnings.push_back(m); });
    const auto r = engine.Resolve("Brum Missing Family", false, false);
    (void)engine.Resolve("Brum Missing Family", true, false);
    engine.SetWarningSink(nullptr);
    EXPECT_FALSE(r.Exact);
    EXPECT_EQ(r.Family, "Liberation Sans");
    EXPECT_FALSE(r.Data.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Brum Missing Family"), std::string::npos);
}

// A platform's font folder, as the Windows build passes it: a file the table names wins over the
// packed face, style by style, unless the face in it is another family.
TEST(PackedFonts, ASystemFolderFileWinsOverThePackedFace) {
    TTempFolder folder;
    const auto copy = [&](const std::string& from, const std::string& as) {
        std::filesystem::copy_file(from, folder.File(as));
    };
    copy(BRUM_LIBERATION_DIR "/LiberationSans-Regular.ttf", "LiberationSans-Regular.ttf");
    copy(BRUM_PLAY_DIR "/Play-Bold.otf", "Play-Bold.ttf");
    // Named as Windows names Arial's bold face, but another family inside: passed over.
    copy(BRUM_PLAY_DIR "/Play-Regular.otf", "arialbd.ttf");

    TFontEngine& engine = TFontEngine::Instance();
    engine.UseLocators(MakeProgramFontLocators({folder.Path().string()}));
    struct Case {
        const char* Asked;
        bool Bold;
        const char* Used;
        std::string File; // empty: the packed face
    };
    const Case cases[] = {
        {"Arial Cyr", false, "Liberation Sans", folder.File("LiberationSans-Regular.ttf")},
        {"Arial Cyr", true, "Liberation Sans", ""}, // the packed bold face, not an emboldened file
        {"Arial", true, "Liberation Sans", ""},
        {"Crystal", true, "Play", folder.File("Play-Bold.ttf")},
        {"Crystal", false, "Play", ""},
    };
    for (const Case& c : cases) {
        const auto r = engine.Resolve(c.Asked, c.Bold, false);
        const std::string label = std::string(c.Asked) + (c.Bold ? " bold" : "");
        EXPECT_EQ(r.Family, c.Used) << label;
        EXPECT_EQ(r.File, c.File) << label;
        EXPECT_EQ(r.Data.empty(), !c.File.empty()) << label;
        EXPECT_EQ(r.Bold, c.Bold) << label;
    }
    EXPECT_GT(engine.Face(MakeFont("Arial Cyr", -11)).TextWidth(Text), 0);
    engine.UseLocators(MakeProgramFontLocators());
    EXPECT_FALSE(engine.Resolve("Arial Cyr", false, false).Data.empty());
}
