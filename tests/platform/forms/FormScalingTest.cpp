// A form read on a screen of another density than its design's: every length, minimum size and
// font height scales by the ratio, aligned controls keep their places, and pictures come from the
// double-size source where there is one, resampled to the scaled size.
#include "tests/kit/UiKit.h"
#include "tests/platform/forms/TestClasses.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <gtest/gtest.h>

#include <set>

namespace {
constexpr const char* Description = R"(object Form1: TTestForm
  ClientHeight = 100
  ClientWidth = 201
  Font.Height = -11
  object Strip: TPanel
    Height = 41
    Align = alTop
    Font.Height = -16
    object Heading: TLabel
      Left = 7
      Top = 5
      Caption = 'Ёж'
    end
  end
  object Box: TEdit
    Left = 9
    Top = 51
    Width = 101
    Height = 25
  end
  object Picture: TImage
    Left = 120
    Top = 50
    Width = 4
    Height = 2
    Picture = 'tile.bmp'
  end
  object Button: TSpeedButton
    Left = 130
    Top = 50
    Width = 33
    Height = 33
    Glyph = 'glyph.bmp'
  end
end
)";

// A picture `width` x `height` of clOlive with a red band over the middle half of its columns.
TBitmap Banded(int width, int height) {
    TBitmap b(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            b.SetPixels(x, y, x >= width / 4 && x < width * 3 / 4 ? clRed : clOlive);
        }
    }
    return b;
}

std::set<TColor> Colours(const TBitmap& b) {
    std::set<TColor> colours;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x)
            colours.insert(b.Pixels(x, y));
    }
    return colours;
}
} // namespace

TEST(FormScaling, AFormDesignedAtNinetySixTakesTheScreensDensity) {
    for (const int ppi : {96, 120, 144, 192}) {
        TUiKit kit;
        kit.Backend().SetPixelsPerInch(ppi);
        TTestRegistry classes;
        // The double-size tile is all blue, the design-size one has a red corner: the corner
        // tells which source a picture came from.
        TBitmap blue(8, 4, pf24bit);
        blue.Canvas().Brush.Color = clBlue;
        blue.Canvas().FillRect(Rect(0, 0, 8, 4));
        classes.Files["tile@2x.bmp"] = WriteBmp(blue);
        classes.Files["glyph.bmp"] = WriteBmp(Banded(16, 8));
        classes.Files["glyph@2x.bmp"] = WriteBmp(Banded(32, 16));
        auto form = std::make_unique<TTestForm>(nullptr);
        form->SetMinClientSize(150, 80);
        classes.Reader().ReadText(*form, Description, "Test.dfm", form->Bindings);
        const auto s = [ppi](int length) { return MulDiv(length, ppi, 96); };
        SCOPED_TRACE(std::to_string(ppi) + " pixels per inch");

        EXPECT_EQ(form->PixelsPerInch(), ppi);
        EXPECT_EQ(form->ClientWidth(), s(201));
        EXPECT_EQ(form->ClientHeight(), s(100));
        EXPECT_EQ(form->MinClientWidth(), s(150));
        EXPECT_EQ(form->MinClientHeight(), s(80));
        EXPECT_EQ(form->ScaleValue(5), s(5));
        EXPECT_EQ(form->Font().Height(), s(-11));

        auto& strip = *dynamic_cast<TPanel*>(form->FindComponent("Strip"));
        EXPECT_EQ(strip.BoundsRect(), Rect(0, 0, s(201), s(41))) << "aligned to the top, full width";
        EXPECT_EQ(strip.Font().Height(), s(-16));
        auto& heading = *dynamic_cast<TLabel*>(form->FindComponent("Heading"));
        EXPECT_EQ(heading.Font().Height(), s(-16)) << "the parent's font";
        EXPECT_EQ(heading.Left(), s(7));
        EXPECT_EQ(heading.Top(), s(5));

        // Each edge scales by itself, so the right edge is the scaled design right edge.
        auto& box = *dynamic_cast<TEdit*>(form->FindComponent("Box"));
        EXPECT_EQ(box.BoundsRect(), Rect(s(9), s(51), s(110), s(76)));

        const TBitmap& tile = dynamic_cast<TImage*>(form->FindComponent("Picture"))->Picture();
        EXPECT_EQ(tile.Width(), s(4));
        EXPECT_EQ(tile.Height(), s(2));
        EXPECT_EQ(tile.Pixels(0, 0), ppi > 96 ? clBlue : clRed) << "the double-size source when enlarged";

        // The glyph's ground is its bottom-left colour: no blend of it with the red band remains.
        const TBitmap& glyph = dynamic_cast<TSpeedButton*>(form->FindComponent("Button"))->Glyph();
        EXPECT_EQ(glyph.Width(), s(16));
        EXPECT_EQ(Colours(glyph), (std::set<TColor>{clOlive, clRed}));
    }
}

TEST(FormScaling, AFormThatIsNotScaledKeepsItsDesignSizes) {
    TUiKit kit;
    kit.Backend().SetPixelsPerInch(192);
    TTestRegistry classes;
    auto form = std::make_unique<TTestForm>(nullptr);
    classes.Reader().ReadText(*form, R"(object Form1: TTestForm
  ClientHeight = 100
  ClientWidth = 201
  Scaled = False
  object Box: TEdit
    Left = 9
    Top = 51
    Width = 101
    Height = 25
  end
end
)",
                              "Test.dfm", form->Bindings);
    EXPECT_EQ(form->ClientWidth(), 201);
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(form->ScaleValue(5), 5);
    EXPECT_EQ(dynamic_cast<TEdit*>(form->FindComponent("Box"))->BoundsRect(), Rect(9, 51, 110, 76));
}
