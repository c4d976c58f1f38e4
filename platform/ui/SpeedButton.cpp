// Speed buttons: press, release and latching, and a plain face with glyph and caption.
#include "platform/ui/SpeedButton.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WinControl.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 23, 22);
    ControlStyle = csCaptureMouse | csDoubleClicks;
    // Any change of the glyph bitmap only repaints; the button's size does not follow it.
    FGlyphSubscription = FGlyph.OnChange.Subscribe([this] { Invalidate(); });
}

TSpeedButton::~TSpeedButton() {
    FGlyphSubscription.Reset();
}

void TSpeedButton::SetGlyph(const TBitmap* glyph) {
    if (glyph != nullptr) {
        FGlyph.Assign(*glyph);
    } else {
        FGlyph.SetSize(0, 0);
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int count) {
    // Example: 0 becomes 1 and 7 becomes 4, before comparing with the current count.
    count = std::clamp(count, 1, 4);
    if (count == FNumGlyphs) return;
    FNumGlyphs = count;
    Invalidate();
}

void TSpeedButton::SetDown(bool down) {
    // An ungrouped button never latches, so it is forced up before the comparison.
    if (FGroupIndex == 0) down = false;
    if (down == FDown) return;
    // The last one down of a group without AllowAllUp refuses to be raised.
    if (FDown && !FAllowAllUp) return;
    FDown = down;
    if (down) {
        if (FState == bsUp) Invalidate();
        FState = bsExclusive;
        UpdateExclusive();
    } else {
        FState = bsUp;
        Repaint();
    }
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || Parent() == nullptr) return;
    // Only siblings under the same parent with the same GroupIndex count; each gets this button's
    // AllowAllUp, so the whole group shares one setting.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other == nullptr || other == this || other->FGroupIndex != FGroupIndex) continue;
        if (FDown && other->FDown) {
            other->FDown = false;
            other->FState = bsUp;
            other->Invalidate();
        }
        other->FAllowAllUp = FAllowAllUp;
    }
}

void TSpeedButton::SetGroupIndex(int index) {
    if (index == FGroupIndex) return;
    FGroupIndex = index;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (value == FAllowAllUp) return;
    FAllowAllUp = value;
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
    SetLook(FFlat, value);
}

void TSpeedButton::EnabledChanged() {
    // The painted state is derived again from Down, so once enabled the face shows the latch and
    // not a stale press.
    FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
    Repaint();
}

void TSpeedButton::Click() {
    TControl::Click();
}

void TSpeedButton::WMLButtonDblClk(const TMouseInput& input) {
    SetMouseCapture(true);
    DblClick();
    // ssDouble is added so the press handling and OnMouseDown can tell the second click of a
    // double-click.
    MouseDown(mbLeft, input.Shift | ssDouble, input.X, input.Y);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button == mbLeft && Enabled()) {
        // A latched button keeps bsExclusive while pressed; only an up button shows bsDown.
        if (!FDown) {
            FState = bsDown;
            Invalidate();
        }
        // FDragging marks a press that started on this button; MouseMove, MouseUp and CancelMode
        // act only while it is set.
        FDragging = true;
    }
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TControl::MouseMove(shift, x, y);
    if (!FDragging) return;
    TButtonState state = bsUp;
    if (!FDown) state = bsUp;
    // Inside the button the face shows pushed; outside, an up button looks up again and a latched
    // one stays latched.
    if (ClientRect().Contains(x, y)) {
        state = FDown ? bsExclusive : bsDown;
    } else if (FDown) {
        state = bsExclusive;
    }
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseUp(button, shift, x, y);
    if (!FDragging) return;
    FDragging = false;
    bool inside = ClientRect().Contains(x, y);
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (inside) {
        // Toggles through SetDown, so the group rules apply: the last down button without
        // AllowAllUp stays down, and going down raises the others.
        SetDown(!FDown);
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // OnClick comes after Down and the look are settled, and only for a release over the button.
    if (inside) Click();
}

void TSpeedButton::CancelMode() {
    if (!FDragging) return;
    FDragging = false;
    // A cancelled press returns to the resting look without toggling or clicking.
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas& canvas = PaintCanvas();
    TRect r = ClientRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    bool pushed = FState == bsDown || FState == bsExclusive;
    if (!FFlat || pushed) {
        canvas.Brush.Color = pushed ? clBtnShadow : cl3DDkShadow;
        canvas.FrameRect(r);
        TRect inner = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        DrawBevel(canvas, inner, pushed ? bvLowered : bvRaised, 1);
    }
    int offset = pushed ? 1 : 0;

    // The glyph cell for the state, with its bottom-left colour left out.
    int glyphW = 0;
    int glyphH = 0;
    int cell = 0;
    if (!FGlyph.Empty()) {
        // Example: a 64-wide bitmap with NumGlyphs 4 gives 16-wide cells, and a latched button
        // takes cell 3, from x = 48; a state whose cell is missing falls back to cell 0.
        glyphW = FGlyph.Width() / FNumGlyphs;
        glyphH = FGlyph.Height();
        if (!Enabled() && FNumGlyphs >= 2) {
            cell = 1;
        } else if (FState == bsDown && FNumGlyphs >= 3) {
            cell = 2;
        } else if (FState == bsExclusive && FNumGlyphs >= 4) {
            cell = 3;
        }
    }
    canvas.Font.Assign(Font());
    if (!Enabled()) canvas.Font.SetColor(clGrayText);
    int textW = Caption().empty() ? 0 : canvas.TextWidth(Caption());
    int textH = Caption().empty() ? 0 : canvas.TextHeight(Caption());
    // The 4-pixel gap exists only when both glyph and caption are shown.
    int gap = glyphW > 0 && textW > 0 ? 4 : 0;
    int total = glyphW + gap + textW;
    // Glyph and text are centred as one block; a 16-wide glyph alone in a 23-wide button starts at
    // 3, or at 4 when pushed.
    int x = (r.Width() - total) / 2 + offset;
    if (glyphW > 0) {
        int y = (r.Height() - glyphH) / 2 + offset;
        canvas.Brush.Style = bsClear;
        canvas.BrushCopy(Bounds(x, y, glyphW, glyphH), FGlyph, Bounds(cell * glyphW, 0, glyphW, glyphH),
                         FGlyph.TransparentColor());
        x += glyphW + gap;
    }
    if (textW > 0) {
        canvas.Brush.Style = bsClear;
        canvas.TextRect(r, x, (r.Height() - textH) / 2 + offset, Caption());
    }
}
