// The picture button: properties, mouse states, background snapshot, tiled fill and painting.
#include "controls/Orvcool.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <exception>

namespace {

// Byte offsets of the code point starts of a UTF-8 text, plus its length: a prefix of n characters
// is text.substr(0, starts[n]). Wrapping and trimming never cut inside a character.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    starts.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

} // namespace

TOrvCoolBtn::TOrvCoolBtn(TComponent* owner) : TSpeedButton(owner) {
    ControlStyle |= csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
    FPressed = false;
    SetWidth(120);
    SetHeight(40);
    Font().SetName("Arial Cyr");
    Font().SetSize(8);
    SetAlignment(taCenter);
    SetAlignmentVert(tvaCenter);
    SetWordWarp(true);
    SetColor(clBtnFace);
    SetBorderVisible(true);
    SetBorderActiveVisible(true);
    // Placeholder sizes only: every use sizes these bitmaps again.
    try {
        FFillBitmap.SetSize(Width() - 2, Height() - 2);
        FMaskBitmap.SetSize(Width() - 2, Height() - 2);
        FCellBitmap.SetSize(Width() - 2, Height() - 2);
        FSnapshotBitmap.SetSize(Width(), Height());
    } catch (const std::exception&) {
    }
    SetTransparent(false);
    FGlyphSubscription = Glyph().OnChange.Subscribe([this] { BuildFillBitmap(); });
    FDownGlyph = TBitmap();
    SetDownNumGlyphs(2);
}

TOrvCoolBtn::~TOrvCoolBtn() {
    FGlyphSubscription.Reset();
    FPictureSubscription.Reset();
}

// ---- Properties ----

void TOrvCoolBtn::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Repaint();
}

void TOrvCoolBtn::SetAlignmentVert(TVertAlignment value) {
    if (value == FAlignmentVert) return;
    FAlignmentVert = value;
    Repaint();
}

void TOrvCoolBtn::SetWordWarp(bool value) {
    if (value == FWordWarp) return;
    FWordWarp = value;
    Repaint();
}

void TOrvCoolBtn::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    Repaint();
}

void TOrvCoolBtn::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    if (value == blGlyphFill && !Glyph().Empty()) BuildFillBitmap();
    Repaint();
}

void TOrvCoolBtn::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Repaint();
}

void TOrvCoolBtn::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    if (value && FParentBackGround != nullptr) CaptureBackground();
    Repaint();
}

void TOrvCoolBtn::SetBorderVisible(bool value) {
    if (value == FBorderVisible) return;
    FBorderVisible = value;
    Repaint();
}

void TOrvCoolBtn::SetDownGlyph(const TBitmap* glyph) {
    FDownGlyph = TBitmap();
    if (glyph == nullptr) return;
    try {
        FDownGlyph.Assign(*glyph);
    } catch (const std::exception&) {
    }
}

void TOrvCoolBtn::SetDownNumGlyphs(int value) {
    if (value <= 0 || value == FDownNumGlyphs) return;
    FDownNumGlyphs = value;
    Repaint();
}

// ---- The parent image ----

void TOrvCoolBtn::SetParentBackGround(TImage* image) {
    if (image == nullptr) {
        ForgetParentBackGround();
        SetTransparent(false);
        return;
    }
    if (image == FParentBackGround) return;
    ForgetParentBackGround();
    FParentBackGround = image;
    // Told when the image goes, whoever owns it, so the link never dangles.
    FreeNotification(image);
    FPictureSubscription = image->Picture().OnChange.Subscribe([this] { CaptureBackground(); });
    CaptureBackground();
}

void TOrvCoolBtn::ForgetParentBackGround() {
    FPictureSubscription.Reset();
    if (FParentBackGround != nullptr) RemoveFreeNotification(FParentBackGround);
    FParentBackGround = nullptr;
}

void TOrvCoolBtn::Notification(TComponent* component, TOperation operation) {
    TSpeedButton::Notification(component, operation);
    if (operation == opRemove && component != nullptr && component == FParentBackGround) {
        ForgetParentBackGround();
        SetTransparent(false);
    }
}

TRect TOrvCoolBtn::SourceRectInImage() const {
    const int dx = FParentBackGround->Left();
    const int dy = FParentBackGround->Top();
    return Rect(Left() - dx, Top() - dy, Left() + Width() - dx, Top() + Height() - dy);
}

void TOrvCoolBtn::CaptureBackground() {
    if (FParentBackGround == nullptr) {
        FSnapshotBitmap = TBitmap();
        return;
    }
    try {
        FSnapshotBitmap.SetSize(Width(), Height());
        TCanvas& canvas = FSnapshotBitmap.Canvas();
        canvas.Brush.Color = FColor;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(Rect(0, 0, Width(), Height()));
        const TRect source = SourceRectInImage();
        TBitmap& picture = FParentBackGround->Picture();
        // An image without a picture has nothing to read: the capture fails, the Color fill stays
        // and the next paint tries again.
        if (picture.Empty()) return;
        canvas.CopyRect(Rect(0, 0, Width(), Height()), picture.Canvas(), source);
        FSnapshotRect = source;
    } catch (const std::exception&) {
        return;
    }
    // A paint in progress draws the new snapshot itself; only a capture from outside repaints.
    if (!FInPaint) Repaint();
}

// ---- The tiled fill ----

TOrvCoolBtn::TGlyphCell TOrvCoolBtn::CellOf(TBitmap& picture, int count) const {
    TGlyphCell cell;
    cell.Picture = &picture;
    if (picture.Empty()) return cell;
    count = std::max(count, 1);
    cell.Width = picture.Width() / count;
    cell.Height = picture.Height();
    const int index = count >= 2 && !Enabled() ? 1 : 0;
    cell.Source = Rect(index * cell.Width, 0, (index + 1) * cell.Width, cell.Height);
    return cell;
}

TOrvCoolBtn::TGlyphCell TOrvCoolBtn::CurrentGlyph() {
    if (Down() && !FDownGlyph.Empty()) return CellOf(FDownGlyph, FDownNumGlyphs);
    return CellOf(Glyph(), NumGlyphs());
}

void TOrvCoolBtn::BuildFillBitmap() {
    if (FLayout != blGlyphFill || Glyph().Empty()) return;
    const TGlyphCell cell = CellOf(Glyph(), NumGlyphs());
    try {
        // A glyph narrower than its cell count has cells 0 pixels wide: nothing to tile.
        if (cell.Width <= 0) {
            FFillBitmap = TBitmap();
            return;
        }
        FFillBitmap = TBitmap(std::max(Width() - 5, 0), std::max(Height() - 5, 0));
        TCanvas& canvas = FFillBitmap.Canvas();
        // The tiles run to the button's size; those beyond the smaller bitmap are clipped.
        for (int y = 0; y < Height(); y += cell.Height) {
            for (int x = 0; x < Width(); x += cell.Width) {
                canvas.BrushCopy(Bounds(x, y, cell.Width, cell.Height), Glyph(), cell.Source, clOlive);
            }
        }
    } catch (const std::exception&) {
    }
}

// ---- Mouse ----

void TOrvCoolBtn::WMMouseMove(TWMMouse& message) {
    const bool inside =
        message.XPos >= 0 && message.XPos <= Width() && message.YPos >= 0 && message.YPos <= Height();
    const bool hot = MouseCapture();
    if (inside == hot) return;
    SetMouseCapture(inside);
    if (!inside) FPressed = false;
    Repaint();
    // Not passed on: the inherited mouse-move handling and OnMouseMove never run.
}

void TOrvCoolBtn::WMLButtonDown(TWMMouse& message) {
    // A button disabled while it holds the capture still receives the mouse until the pointer
    // leaves; it takes no press.
    if (!Enabled()) return;
    TSpeedButton::WMLButtonDown(message);
    FPressed = true;
    Repaint();
}

void TOrvCoolBtn::WMLButtonUp(TWMMouse& message) {
    TSpeedButton::WMLButtonUp(message);
    FPressed = false;
    Repaint();
    // A disabled button shows its release but clicks nothing.
    if (Enabled()) FireClick();
}

void TOrvCoolBtn::FireClick() {
    if (OnClick) OnClick(this);
}

// ---- Painting ----

std::string TOrvCoolBtn::TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::vector<std::string> TOrvCoolBtn::WrapCaption(const TCanvas& canvas, std::string_view text, int width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::vector<size_t> starts = CharacterStarts(text);
        const size_t length = starts.size() - 1;
        auto prefixWidth = [&](size_t n) { return canvas.TextWidth(text.substr(0, starts[n])); };
        // The shortest prefix that reaches the width, or the whole text.
        size_t n = 1;
        while (n < length && prefixWidth(n) < width) {
            ++n;
        }
        if (!(n == length && prefixWidth(n) <= width)) {
            size_t space = 0;
            for (size_t q = n; q >= 1; --q) {
                if (text[starts[q - 1]] == ' ') {
                    space = q;
                    break;
                }
            }
            if (space != 0) {
                n = space;
            } else if (prefixWidth(n) > width && n > 1) {
                --n;
            }
        }
        std::string line = TrimSpaces(text.substr(0, starts[n]));
        if (!line.empty()) lines.push_back(std::move(line));
        text.remove_prefix(starts[n]);
    }
    return lines;
}

void TOrvCoolBtn::DrawBevel(TCanvas& canvas, int style, int o) const {
    if (style != 1 && style != 2) return;
    const int w = Width();
    const int h = Height();
    const TColor a = style == 1 ? clBtnShadow : clWhite;
    const TColor b = style == 1 ? clWhite : clBtnShadow;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = a;
    canvas.MoveTo(o, o);
    canvas.LineTo(w - o - 1, o);
    canvas.MoveTo(o, o);
    canvas.LineTo(o, h - o - 1);
    canvas.Pen.Color = b;
    canvas.MoveTo(o, h - o - 1);
    canvas.LineTo(w - o - 1, h - o - 1);
    canvas.MoveTo(w - o - 1, o);
    canvas.LineTo(w - o - 1, h - o);
}

void TOrvCoolBtn::DrawGlyphMasked(TCanvas& canvas, const TRect& d) {
    const TGlyphCell cell = CurrentGlyph();
    const int gw = cell.Width;
    const int gh = cell.Height;
    try {
        FMaskBitmap.SetSize(gw, gh);
        FCellBitmap.SetSize(gw, gh);
        if (!cell.Empty()) {
            FMaskBitmap.Canvas().CopyRect(Rect(0, 0, gw, gh), cell.Picture->Canvas(), cell.Source);
            FCellBitmap.Canvas().CopyRect(Rect(0, 0, gw, gh), cell.Picture->Canvas(), cell.Source);
        }
    } catch (const std::exception&) {
    }
    TCanvas& mask = FMaskBitmap.Canvas();
    // The key: the cell's bottom-left pixel. XOR with it turns every key pixel to 0.
    const TColor key = FMaskBitmap.Pixels(0, gh - 1);
    mask.Brush.Color = key;
    mask.Brush.Style = bsSolid;
    mask.PatBlt(0, 0, gw, gh, PATINVERT);
    // White where the glyph shows, black where the cell has the key colour.
    const std::uint32_t white = FMaskBitmap.ColorToRaw(clWhite);
    for (int y = 0; y < FMaskBitmap.Height(); ++y) {
        for (int x = 0; x < FMaskBitmap.Width(); ++x) {
            if (FMaskBitmap.RawPixel(x, y) != 0) FMaskBitmap.SetRawPixel(x, y, white);
        }
    }
    FMaskBitmap.Changed();
    FCellBitmap.Canvas().BitBlt(0, 0, gw, gh, mask, 0, 0, SRCAND);
    mask.BitBlt(0, 0, gw, gh, canvas, d.Left, d.Top, SRCERASE);
    canvas.Draw(d.Left, d.Top, FMaskBitmap);
    canvas.BitBlt(d.Left, d.Top, gw, gh, FCellBitmap.Canvas(), 0, 0, SRCPAINT);
}

void TOrvCoolBtn::Paint() {
    struct TPaintGuard {
        bool& Flag;
        explicit TPaintGuard(bool& flag) : Flag(flag) { Flag = true; }
        ~TPaintGuard() { Flag = false; }
    } guard(FInPaint);

    const int w = Width();
    const int h = Height();
    const bool hot = MouseCapture();

    // 1. The off-screen bitmap; a hot button's caption is bold and nothing else.
    TBitmap offscreen(w, h);
    TCanvas& canvas = offscreen.Canvas();
    canvas.Font.Assign(Font());
    if (hot) canvas.Font.SetStyle(TFontStyles{fsBold});

    // 2-3. How many rings the bevel and frame take, and the background rectangle inside them.
    int b = FBorderStyle == bsSingle ? 2 : 1;
    if (!(FBorderVisible || (hot && FBorderActiveVisible))) --b;
    TRect r = Rect(b, b, w - b, h - b);
    canvas.Brush.Color = FColor;

    // 4. Background: the snapshot of the parent image, or Color.
    const bool overImage = FTransparent && FParentBackGround != nullptr;
    if (overImage) {
        if (SourceRectInImage() != FSnapshotRect) CaptureBackground();
        canvas.CopyRect(r, FSnapshotBitmap.Canvas(), r);
        canvas.Brush.Style = bsClear;
    } else {
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(r);
    }

    // 5-6. The text area, narrowed by a glyph beside, above or below it.
    int cw = r.Right - r.Left;
    int ch = r.Bottom - r.Top;
    const TGlyphCell glyph = CurrentGlyph();
    const int gw = glyph.Width;
    const int gh = glyph.Height;
    if (!Glyph().Empty() || !FDownGlyph.Empty()) {
        switch (FLayout) {
        case blGlyphLeft:
            cw -= gw + 2;
            r.Left += gw + 2;
            break;
        case blGlyphRight:
            cw -= gw + 2;
            r.Right -= gw + 2;
            break;
        case blGlyphTop:
            ch -= gh + 2;
            r.Top += gh + 2;
            break;
        case blGlyphBottom:
            ch -= gh + 2;
            r.Bottom -= gh + 2;
            break;
        default:
            break;
        }
    }

    // 7. Caption lines.
    const std::vector<std::string> lines =
        FWordWarp ? WrapCaption(canvas, Caption(), cw) : std::vector<std::string>{Caption()};

    // 8. The text block: height, widest line, leftmost line offset, vertical offset.
    int totalH = 0;
    int maxW = 0;
    int minX = 1000;
    for (const std::string& line : lines) {
        const int lineW = canvas.TextWidth(line);
        totalH += canvas.TextHeight(line);
        maxW = std::max(maxW, lineW);
        int offset = 0;
        if (FAlignment == taRightJustify) {
            offset = cw - lineW;
        } else if (FAlignment == taCenter) {
            offset = cw / 2 - lineW / 2;
        }
        minX = std::min(minX, offset);
    }
    if (lines.empty()) minX = FAlignment == taLeftJustify ? 0 : FAlignment == taRightJustify ? cw : cw / 2;
    int ty = 0;
    if (FAlignmentVert == tvaBottomJustify) {
        ty = ch - totalH;
    } else if (FAlignmentVert == tvaCenter) {
        ty = ch / 2 - totalH / 2;
    }

    // 9. The press offset.
    const int p = Down() || FPressed ? 1 : 0;

    // 10. Glyph.
    if (!glyph.Empty()) {
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = FColor;
        TRect d;
        bool placed = true;
        switch (FLayout) {
        case blGlyphLeft:
            d = Bounds(r.Left + minX - gw - 2 + p, h / 2 - gh / 2 + p, gw, gh);
            break;
        case blGlyphRight:
            d = Bounds(r.Left + minX + maxW + 2 + p, h / 2 - gh / 2 + p, gw, gh);
            break;
        case blGlyphTop:
            d = Bounds(w / 2 - gw / 2 + p, r.Top + ty - gh - 2 + p, gw, gh);
            break;
        case blGlyphBottom:
            d = Bounds(w / 2 - gw / 2 + p, r.Top + ty + totalH + 2 + p, gw, gh);
            break;
        case blGlyphCenter:
            d = Bounds(cw / 2 + 1 - gw / 2 + p, ch / 2 + 1 - gh / 2 + p, gw, gh);
            break;
        default:
            placed = false;
            break;
        }
        if (placed) {
            // Without an image to blend into, a transparent button draws its glyph opaquely too.
            if (overImage) {
                DrawGlyphMasked(canvas, d);
            } else {
                canvas.BrushCopy(d, *glyph.Picture, glyph.Source, clOlive);
            }
        } else if (FLayout == blGlyphFill) {
            if (!FFillBitmap.Empty()) {
                try {
                    canvas.Draw(2 + p, 2 + p, FFillBitmap);
                } catch (const std::exception&) {
                }
            }
        } else if (FLayout == blGlyphStretch) {
            canvas.BrushCopy(Rect(p, p, w, h), *glyph.Picture, glyph.Source, clOlive);
        }
        canvas.Brush.Style = bsClear;
    }

    // 11. Caption: once in the Font's colour, or embossed (white, then grey one pixel further up
    // and left) when disabled.
    const int passes = Enabled() ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        if (!Enabled()) {
            --r.Left;
            --r.Top;
            canvas.Font.SetColor(pass == 0 ? clWhite : clGray);
        }
        canvas.Brush.Style = bsClear;
        int y = 0;
        for (const std::string& line : lines) {
            const int lineW = canvas.TextWidth(line);
            int x = 2;
            if (FAlignment == taRightJustify) {
                x = cw - lineW - 2;
            } else if (FAlignment == taCenter) {
                x = cw / 2 - lineW / 2;
            }
            const int v = FAlignmentVert == tvaTopJustify ? 2 : 0;
            canvas.TextRect(r, r.Left + x + p, r.Top + ty + y + v + p, line);
            y += canvas.TextHeight(line);
        }
    }

    // 12. Bevel: sunken while pressed or latched, raised when shown at all otherwise.
    if (FBorderVisible || Down() || FPressed || (hot && FBorderActiveVisible)) {
        DrawBevel(canvas, Down() || FPressed ? 1 : 2, FBorderStyle == bsSingle ? 1 : 0);
    }

    // 13. Frame.
    if (FBorderStyle == bsSingle) {
        canvas.Brush.Color = clBlack;
        canvas.Brush.Style = bsSolid;
        canvas.FrameRect(Rect(0, 0, w, h));
    }

    // 14. One copy to the screen.
    PaintCanvas().Draw(0, 0, offscreen);
}
