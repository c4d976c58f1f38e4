// The picture button: properties, mouse states, background snapshot, tiled fill and painting.
//
// A paint first works out the whole face (rings, text area, lines, offsets) and then draws it in
// named steps into an off-screen bitmap, which reaches the window in one copy. The only failure
// the button meets in its bitmap work is memory it cannot have; that is ignored where the button
// can do without the picture concerned, and ends the paint anywhere else.
#include "controls/Orvcool.h"

#include "platform/graphics/Canvas.h"
#include "platform/system/RestoreOnExit.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <new>

namespace {

// Runs bitmap work the button can do without, and answers whether it ran to its end.
template <class TWork> bool IgnoringOutOfMemory(TWork&& work) {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        // A button without this picture still shows and clicks; it is no reason to stop the program.
        return false;
    }
}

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
    IgnoringOutOfMemory([this] {
        FFillBitmap.SetSize(Width() - 2, Height() - 2);
        FMaskBitmap.SetSize(Width() - 2, Height() - 2);
        FCellBitmap.SetSize(Width() - 2, Height() - 2);
        FSnapshotBitmap.SetSize(Width(), Height());
    });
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
    SetLookNow(FAlignment, value);
}

void TOrvCoolBtn::SetAlignmentVert(TVertAlignment value) {
    SetLookNow(FAlignmentVert, value);
}

void TOrvCoolBtn::SetWordWarp(bool value) {
    SetLookNow(FWordWarp, value);
}

void TOrvCoolBtn::SetBorderStyle(TBorderStyle value) {
    SetLookNow(FBorderStyle, value);
}

void TOrvCoolBtn::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    if (value == blGlyphFill && !Glyph().Empty()) BuildFillBitmap();
    Repaint();
}

void TOrvCoolBtn::SetColor(TColor value) {
    SetLookNow(FColor, value);
}

void TOrvCoolBtn::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    if (value && FParentBackGround != nullptr) CaptureBackground();
    Repaint();
}

void TOrvCoolBtn::SetBorderVisible(bool value) {
    SetLookNow(FBorderVisible, value);
}

void TOrvCoolBtn::SetDownGlyph(const TBitmap* glyph) {
    FDownGlyph = TBitmap();
    if (glyph == nullptr) return;
    IgnoringOutOfMemory([&] { FDownGlyph.Assign(*glyph); });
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
    bool captured = false;
    IgnoringOutOfMemory([&] { captured = CopyImageUnderButton(); });
    // A failed capture keeps the old SnapshotRect, so the next paint tries again.
    if (!captured) return;
    // A paint in progress draws the new snapshot itself; only a capture from outside repaints.
    if (!FInPaint) Repaint();
}

bool TOrvCoolBtn::CopyImageUnderButton() {
    FSnapshotBitmap.SetSize(Width(), Height());
    TCanvas& canvas = FSnapshotBitmap.Canvas();
    canvas.Brush.Color = FColor;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(0, 0, Width(), Height()));
    const TRect source = SourceRectInImage();
    TBitmap& picture = FParentBackGround->Picture();
    // An image without a picture has nothing to read: the Color fill stays.
    if (picture.Empty()) return false;
    canvas.CopyRect(Rect(0, 0, Width(), Height()), picture.Canvas(), source);
    FSnapshotRect = source;
    return true;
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
    IgnoringOutOfMemory([&] {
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
    });
}

// ---- Mouse ----

void TOrvCoolBtn::WMMouseMove(const TMouseInput& input) {
    const bool inside = input.X >= 0 && input.X <= Width() && input.Y >= 0 && input.Y <= Height();
    const bool hot = MouseCapture();
    if (inside == hot) return;
    SetMouseCapture(inside);
    if (!inside) FPressed = false;
    Repaint();
    // Not passed on: the inherited mouse-move handling and OnMouseMove never run.
}

void TOrvCoolBtn::WMLButtonDown(const TMouseInput& input) {
    // A button disabled while it holds the capture still receives the mouse until the pointer
    // leaves; it takes no press.
    if (!Enabled()) return;
    TSpeedButton::WMLButtonDown(input);
    FPressed = true;
    Repaint();
}

void TOrvCoolBtn::WMLButtonUp(const TMouseInput& input) {
    TSpeedButton::WMLButtonUp(input);
    FPressed = false;
    Repaint();
    // A disabled button shows its release but clicks nothing.
    if (Enabled()) FireClick();
}

void TOrvCoolBtn::CancelMode() {
    TSpeedButton::CancelMode();
    FPressed = false;
    Repaint();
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
    // Without its work bitmaps the drawing goes on with whatever they hold.
    IgnoringOutOfMemory([&] {
        FMaskBitmap.SetSize(gw, gh);
        FCellBitmap.SetSize(gw, gh);
        if (!cell.Empty()) {
            FMaskBitmap.Canvas().CopyRect(Rect(0, 0, gw, gh), cell.Picture->Canvas(), cell.Source);
            FCellBitmap.Canvas().CopyRect(Rect(0, 0, gw, gh), cell.Picture->Canvas(), cell.Source);
        }
    });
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
    // A capture this paint runs draws nothing itself: the paint shows the new snapshot.
    TRestoreOnExit<bool> painting(FInPaint, true);
    const bool hot = MouseCapture();
    TBitmap offscreen(Width(), Height());
    TCanvas& canvas = offscreen.Canvas();
    canvas.Font.Assign(Font());
    if (hot) canvas.Font.SetStyle(TFontStyles{fsBold}); // 1: a hot caption is bold and nothing else
    const TFaceLayout face = LayOutFace(canvas, hot);   // 2-3, 5-9
    PaintBackground(canvas, face);                      // 4
    PaintGlyph(canvas, face);                           // 10
    PaintCaption(canvas, face);                         // 11
    PaintBevelAndFrame(canvas, face);                   // 12-13
    PaintCanvas().Draw(0, 0, offscreen);                // 14: one copy to the window
}

TOrvCoolBtn::TFaceLayout TOrvCoolBtn::LayOutFace(const TCanvas& canvas, bool hot) {
    TFaceLayout face;
    face.Width = Width();
    face.Height = Height();
    face.Hot = hot;
    const int b = RingCount(hot);
    face.Background = Rect(b, b, face.Width - b, face.Height - b);
    face.Glyph = CurrentGlyph();
    face.Text = TextArea(face.Background, face.Glyph);
    face.TextWidth = face.Text.Width();
    face.TextHeight = face.Text.Height();
    face.Lines =
        FWordWarp ? WrapCaption(canvas, Caption(), face.TextWidth) : std::vector<std::string>{Caption()};
    MeasureTextBlock(canvas, face);
    face.Press = Down() || FPressed ? 1 : 0;
    return face;
}

int TOrvCoolBtn::RingCount(bool hot) const {
    // The frame's ring, and the bevel's while it shows without a press; a press only draws its
    // sunken bevel over the background.
    int b = FBorderStyle == bsSingle ? 2 : 1;
    if (!(FBorderVisible || (hot && FBorderActiveVisible))) --b;
    return b;
}

TRect TOrvCoolBtn::TextArea(const TRect& background, const TGlyphCell& glyph) const {
    TRect r = background;
    // Either picture takes its room, even when the one shown is the empty Glyph (gw = gh = 0).
    if (Glyph().Empty() && FDownGlyph.Empty()) return r;
    switch (FLayout) {
    case blGlyphLeft:
        r.Left += glyph.Width + 2;
        break;
    case blGlyphRight:
        r.Right -= glyph.Width + 2;
        break;
    case blGlyphTop:
        r.Top += glyph.Height + 2;
        break;
    case blGlyphBottom:
        r.Bottom -= glyph.Height + 2;
        break;
    default:
        break;
    }
    return r;
}

int TOrvCoolBtn::LineOffset(int areaWidth, int lineWidth) const {
    if (FAlignment == taRightJustify) return areaWidth - lineWidth;
    if (FAlignment == taCenter) return areaWidth / 2 - lineWidth / 2;
    return 0;
}

void TOrvCoolBtn::MeasureTextBlock(const TCanvas& canvas, TFaceLayout& face) const {
    face.TotalHeight = 0;
    face.MaxWidth = 0;
    // From 1000, not from the largest integer: the glyph beside a very wide text area keeps to it.
    face.MinX = 1000;
    for (const std::string& line : face.Lines) {
        const int lineWidth = canvas.TextWidth(line);
        face.TotalHeight += canvas.TextHeight(line);
        face.MaxWidth = std::max(face.MaxWidth, lineWidth);
        face.MinX = std::min(face.MinX, LineOffset(face.TextWidth, lineWidth));
    }
    // Without lines the block is where a line would start: left edge, right edge or middle.
    if (face.Lines.empty()) face.MinX = LineOffset(face.TextWidth, 0);
    face.Top = 0;
    if (FAlignmentVert == tvaBottomJustify) {
        face.Top = face.TextHeight - face.TotalHeight;
    } else if (FAlignmentVert == tvaCenter) {
        face.Top = face.TextHeight / 2 - face.TotalHeight / 2;
    }
}

bool TOrvCoolBtn::OverImage() const {
    return FTransparent && FParentBackGround != nullptr;
}

void TOrvCoolBtn::PaintBackground(TCanvas& canvas, const TFaceLayout& face) {
    canvas.Brush.Color = FColor;
    if (!OverImage()) {
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(face.Background);
        return;
    }
    // Moved or resized over the image since the last capture, or that capture failed.
    if (SourceRectInImage() != FSnapshotRect) CaptureBackground();
    canvas.CopyRect(face.Background, FSnapshotBitmap.Canvas(), face.Background);
    canvas.Brush.Style = bsClear;
}

std::optional<TRect> TOrvCoolBtn::GlyphRect(const TFaceLayout& face) const {
    const int gw = face.Glyph.Width;
    const int gh = face.Glyph.Height;
    const int p = face.Press;
    const TRect& r = face.Text;
    // Beside or above the text block, and centred on the whole button across the other axis.
    switch (FLayout) {
    case blGlyphLeft:
        return Bounds(r.Left + face.MinX - gw - 2 + p, face.Height / 2 - gh / 2 + p, gw, gh);
    case blGlyphRight:
        return Bounds(r.Left + face.MinX + face.MaxWidth + 2 + p, face.Height / 2 - gh / 2 + p, gw, gh);
    case blGlyphTop:
        return Bounds(face.Width / 2 - gw / 2 + p, r.Top + face.Top - gh - 2 + p, gw, gh);
    case blGlyphBottom:
        return Bounds(face.Width / 2 - gw / 2 + p, r.Top + face.Top + face.TotalHeight + 2 + p, gw, gh);
    case blGlyphCenter:
        return Bounds(face.TextWidth / 2 + 1 - gw / 2 + p, face.TextHeight / 2 + 1 - gh / 2 + p, gw, gh);
    default:
        return std::nullopt;
    }
}

void TOrvCoolBtn::PaintGlyph(TCanvas& canvas, const TFaceLayout& face) {
    const TGlyphCell& glyph = face.Glyph;
    if (glyph.Empty()) return;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FColor;
    const int p = face.Press;
    if (const std::optional<TRect> d = GlyphRect(face)) {
        // Without an image to blend into, a transparent button draws its glyph opaquely too.
        if (OverImage()) {
            DrawGlyphMasked(canvas, *d);
        } else {
            canvas.BrushCopy(*d, *glyph.Picture, glyph.Source, clOlive);
        }
    } else if (FLayout == blGlyphFill) {
        // The fill is made from Glyph even while a DownGlyph shows.
        if (!FFillBitmap.Empty()) IgnoringOutOfMemory([&] { canvas.Draw(2 + p, 2 + p, FFillBitmap); });
    } else if (FLayout == blGlyphStretch) {
        canvas.BrushCopy(Rect(p, p, face.Width, face.Height), *glyph.Picture, glyph.Source, clOlive);
    }
    canvas.Brush.Style = bsClear;
}

void TOrvCoolBtn::PaintCaption(TCanvas& canvas, const TFaceLayout& face) const {
    canvas.Brush.Style = bsClear;
    if (Enabled()) {
        PaintCaptionLines(canvas, face, face.Text);
        return;
    }
    // Embossed: a white copy one pixel up and left, then a grey one a pixel further.
    TRect r = face.Text;
    for (const TColor colour : {clWhite, clGray}) {
        --r.Left;
        --r.Top;
        canvas.Font.SetColor(colour);
        PaintCaptionLines(canvas, face, r);
    }
}

void TOrvCoolBtn::PaintCaptionLines(TCanvas& canvas, const TFaceLayout& face, const TRect& r) const {
    // A line sits 2 pixels inside the edge it is justified to (left, right or top); the glyph
    // placement measured it without that inset.
    const int inset = FAlignment == taLeftJustify ? 2 : FAlignment == taRightJustify ? -2 : 0;
    const int v = FAlignmentVert == tvaTopJustify ? 2 : 0;
    const int p = face.Press;
    int y = 0;
    for (const std::string& line : face.Lines) {
        const int x = LineOffset(face.TextWidth, canvas.TextWidth(line)) + inset;
        canvas.TextRect(r, r.Left + x + p, r.Top + face.Top + y + v + p, line);
        y += canvas.TextHeight(line);
    }
}

void TOrvCoolBtn::PaintBevelAndFrame(TCanvas& canvas, const TFaceLayout& face) const {
    // Sunken while pressed or latched (always shown then), raised otherwise.
    const bool pushed = face.Press != 0;
    if (FBorderVisible || pushed || (face.Hot && FBorderActiveVisible)) {
        DrawBevel(canvas, pushed ? 1 : 2, FBorderStyle == bsSingle ? 1 : 0);
    }
    if (FBorderStyle == bsSingle) {
        canvas.Brush.Color = clBlack;
        canvas.Brush.Style = bsSolid;
        canvas.FrameRect(Rect(0, 0, face.Width, face.Height));
    }
}
