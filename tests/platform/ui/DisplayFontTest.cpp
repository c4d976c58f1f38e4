// The display font's stand-in: "Crystal" resolves to Play with its cell at the character height.
// (The windows' own boxes for it are tested with the windows: the indicators with the main window,
// the name box with the name dialog.)
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontEngine.h"

#include <gtest/gtest.h>

namespace {
TFont MakeFont(const char* name, int height, TFontStyles style, TColor color) {
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetStyle(style);
    f.SetColor(color);
    return f;
}
} // namespace

TEST(DisplayFont, ItsStandInIsDrawnWithItsCellAtTheCharacterHeight) {
    TFontEngine& engine = TFontEngine::Instance();
    const auto crystal = engine.Resolve("Crystal", true, false);
    EXPECT_EQ(crystal.Family, "Play");
    EXPECT_TRUE(crystal.CellAsCharacterHeight);
    EXPECT_FALSE(engine.Resolve("Arial Cyr", false, false).CellAsCharacterHeight);
    EXPECT_FALSE(engine.Resolve("Play", true, false).CellAsCharacterHeight);

    TBitmap b(1, 1, pf32bit);
    TCanvas& canvas = b.Canvas();
    for (int height : {11, 32}) {
        canvas.Font = MakeFont("Crystal", -height, {fsBold}, clLime);
        EXPECT_EQ(canvas.TextHeight("03:00"), height);
        canvas.Font.SetHeight(height);
        EXPECT_EQ(canvas.TextHeight("03:00"), height);
        // Play under its own name keeps its own proportions, and so does the stand-in for Arial.
        canvas.Font = MakeFont("Play", -height, {fsBold}, clLime);
        EXPECT_GT(canvas.TextHeight("03:00"), height);
        canvas.Font = MakeFont("Arial Cyr", -height, {}, clWhite);
        EXPECT_GT(canvas.TextHeight("Счёт"), height);
    }
}
