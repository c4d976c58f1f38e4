// A shown window with one picture button on it, and ways to find what the button drew.
#pragma once

#include "controls/Orvcool.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "tests/kit/UiKit.h"

#include <gtest/gtest.h>

#include <functional>

// Counts its paints, so tests can tell whether an assignment repainted.
class TCountingBtn : public TOrvCoolBtn {
public:
    using TOrvCoolBtn::TOrvCoolBtn;
    int Paints = 0;
    void Paint() override {
        ++Paints;
        TOrvCoolBtn::Paint();
    }
};

// A 32 x 16 glyph of two 16 x 16 cells, each filled with its colour on an olive ground that shows
// only in the cell's bottom-left pixel and in one pixel in the middle (8, 8).
inline TBitmap MakeGlyph(TColor enabled, TColor disabled) {
    TBitmap glyph(32, 16);
    TCanvas& c = glyph.Canvas();
    c.Brush.Color = enabled;
    c.FillRect(Rect(0, 0, 16, 16));
    c.Brush.Color = disabled;
    c.FillRect(Rect(16, 0, 32, 16));
    for (int cell = 0; cell < 2; ++cell) {
        glyph.SetPixels(cell * 16, 15, clOlive);
        glyph.SetPixels(cell * 16 + 8, 8, clOlive);
    }
    return glyph;
}

class ButtonFixture : public ::testing::Test {
protected:
    static constexpr int BtnLeft = 20;
    static constexpr int BtnTop = 30;
    static constexpr TColor Face = clYellow;
    static constexpr TColor GlyphColor = clRed;
    static constexpr TColor DisabledGlyphColor = clBlue;

    void SetUp() override {
        kit.App().CreateForm(form);
        form->SetClientWidth(320);
        form->SetClientHeight(160);
        form->SetColor(clNavy);
        btn = TComponent::Create<TCountingBtn>(form);
        btn->SetParent(form);
        btn->SetBounds(BtnLeft, BtnTop, 133, 32);
        btn->Font().SetHeight(-16);
        btn->Font().SetColor(clBlack);
        btn->SetColor(Face);
        form->Show();
        kit.Run();
    }

    void SetGlyph() {
        TBitmap glyph = MakeGlyph(GlyphColor, DisabledGlyphColor);
        btn->SetGlyph(&glyph);
        btn->SetNumGlyphs(2);
    }

    // A pixel of the window, in the button's coordinates.
    TColor At(int x, int y) { return form->Surface().Pixels(BtnLeft + x, BtnTop + y); }

    // The smallest rectangle (button coordinates) holding every pixel of `area` (default: the
    // whole button) that passes.
    TRect BoundingBox(const std::function<bool(TColor)>& pass, TRect area = {}) {
        if (area.IsEmpty()) area = Rect(0, 0, btn->Width(), btn->Height());
        TRect box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                if (pass(At(x, y))) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
            }
        }
        return box.IsEmpty() ? TRect{} : box;
    }
    TRect BoxOf(TColor colour) {
        return BoundingBox([colour](TColor c) { return c == colour; });
    }
    // The caption's ink: anything two pixels or more inside the edge that is neither the face nor
    // the glyph.
    TRect InkBox() {
        return BoundingBox(
            [](TColor c) { return c != Face && c != GlyphColor && c != DisabledGlyphColor && c != clOlive; },
            Rect(2, 2, btn->Width() - 2, btn->Height() - 2));
    }
    // Text width and height as the button measures them (regular weight).
    TPoint Measure(const std::string& text) {
        TBitmap scratch(1, 1);
        scratch.Canvas().Font.Assign(btn->Font());
        return Point(scratch.Canvas().TextWidth(text), scratch.Canvas().TextHeight(text));
    }

    TUiKit kit;
    TForm* form = nullptr;
    TCountingBtn* btn = nullptr;
};
