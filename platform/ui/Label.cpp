// Labels: measuring, sizing and drawing a caption.
#include "platform/ui/Label.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {
// Measuring needs a canvas even before the label is on a form.
TCanvas& MeasuringCanvas() {
    // One 1x1 bitmap for the whole program; only its canvas's font and text metrics are used.
    static TBitmap scratch(1, 1, pf32bit);
    return scratch.Canvas();
}
} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
}

void TLabel::SetAlignment(TAlignment alignment) {
    SetLook(FAlignment, alignment);
}

void TLabel::SetAutoSize(bool value) {
    // Only a real change re-measures; turning AutoSize off keeps the current bounds, since
    // AdjustBounds then returns at once.
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    SetLook(FTransparent, value);
}

void TLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::Loaded() {
    TControl::Loaded();
    // The measuring skipped while loading happens here, once every property has arrived.
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || Loading()) return;
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(Font());
    int w = canvas.TextWidth(Caption());
    // An empty caption is measured as "0", so the label keeps one line's height while its width
    // becomes 0.
    int h = canvas.TextHeight(Caption().empty() ? std::string_view("0") : std::string_view(Caption()));
    int left = Left();
    // Example: a right-aligned label 65 wide whose text measures 40 moves its left by 25, so its
    // right edge stays put; centred, it moves by 12.
    if (FAlignment == taRightJustify) left += Width() - w;
    if (FAlignment == taCenter) left += (Width() - w) / 2;
    SetBounds(left, Top(), w, h);
}

void TLabel::Paint() {
    TCanvas& canvas = PaintCanvas();
    if (!FTransparent) {
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = Color();
        canvas.FillRect(ClientRect());
    }
    if (Caption().empty()) return;
    canvas.Font.Assign(Font());
    canvas.Brush.Style = bsClear;
    int tw = canvas.TextWidth(Caption());
    int x = FAlignment == taLeftJustify    ? 0
            : FAlignment == taRightJustify ? Width() - tw
                                           : (Width() - tw) / 2;
    if (!Enabled()) {
        // The engraved look of disabled text: a light copy below right, the shadow on top.
        canvas.Font.SetColor(clBtnHighlight);
        // Drawn 1 pixel right and down in the highlight colour, then the shadow-coloured text
        // lands on top at the normal spot.
        canvas.TextRect(ClientRect(), x + 1, 1, Caption());
        canvas.Font.SetColor(clBtnShadow);
    }
    canvas.TextRect(ClientRect(), x, 0, Caption());
}
