// Panels: background, bevels and caption.
#include "platform/ui/Panel.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
    // Opaque because Paint fills its whole client area before drawing anything else.
    ControlStyle |= csOpaque;
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    SetLook(FBevelOuter, bevel);
}

void TPanel::SetBevelInner(TBevelCut bevel) {
    SetLook(FBevelInner, bevel);
}

void TPanel::SetBevelWidth(int width) {
    // Widths below 1 are ignored, so at least one ring is always kept.
    if (width == FBevelWidth || width < 1) return;
    FBevelWidth = width;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment alignment) {
    SetLook(FAlignment, alignment);
}

void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, int width) {
    if (cut == bvNone) return;
    // Each ring is one pixel: the top and left edges take one colour, the bottom and right edges
    // the other, then rect shrinks by 1 on every side.
    for (int i = 0; i < width; ++i) {
        if (cut != bvSpace) {
            TColor topLeft = cut == bvRaised ? clBtnHighlight : clBtnShadow;
            TColor bottomRight = cut == bvRaised ? clBtnShadow : clBtnHighlight;
            canvas.Brush.Style = bsSolid;
            canvas.Brush.Color = topLeft;
            canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
            canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
            canvas.Brush.Color = bottomRight;
            canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
            canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
        }
        // bvSpace reaches here too, so it shrinks rect by width without painting.
        rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    }
}

void TPanel::Paint() {
    TCanvas& canvas = PaintCanvas();
    TRect r = ClientRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    // Order matters: the outer bevel shrinks r first, so the inner one is drawn inside it and the
    // caption is centred in what remains; a 185x41 panel with one raised ring leaves r =
    // (1,1,184,40).
    DrawBevel(canvas, r, FBevelOuter, FBevelWidth);
    DrawBevel(canvas, r, FBevelInner, FBevelWidth);
    if (Caption().empty()) return;
    canvas.Font.Assign(Font());
    canvas.Brush.Style = bsClear;
    int tw = canvas.TextWidth(Caption());
    int th = canvas.TextHeight(Caption());
    int x = FAlignment == taLeftJustify    ? r.Left
            : FAlignment == taRightJustify ? r.Right - tw
                                           : (r.Left + r.Right - tw) / 2;
    canvas.TextRect(r, x, (r.Top + r.Bottom - th) / 2, Caption());
}
