// TCanvas: fills, copies, lines, raster operations and text onto a bitmap, clipped and offset.
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/PixelAccess.h"
#include "platform/graphics/RowKernels.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace PixelAccess;

namespace {

// The result of a raster operation's truth table over pattern, source and destination bits.
std::uint32_t EvalRop(TRop rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // Bits 16 to 23 of the operation hold its eight-entry truth table. Each set bit i adds one
    // minterm, where bit 2 of i picks p or ~p, bit 1 picks s or ~s and bit 0 picks d or ~d. For
    // example, table 0xCC sets i = 2, 3, 6 and 7, all of which take s, so their union is s.
    const std::uint32_t table = (rop >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (std::uint32_t i = 0; i < 8; ++i) {
        if (((table >> i) & 1) == 0) continue;
        // The complements set bits above the format's raw width, so callers must mask the result.
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

// Fills `length` bytes (whole pixels) of one row with a raw value of the format.
void FillBytes(std::uint8_t* p, TPixelFormat format, std::uint32_t raw, std::size_t length) {
    // For 8 and 16-bit pixels the raw value is repeated across a 32-bit pattern: pf15bit 0x7C00
    // becomes 0x7C007C00, and 8-bit 0x12 becomes 0x12121212.
    switch (format) {
    case pf8bit:
        FillRow(p, (raw & 0xFF) * 0x01010101u, length);
        return;
    case pf15bit:
    case pf16bit:
        FillRow(p, (raw & 0xFFFF) * 0x00010001u, length);
        return;
    case pf32bit:
        FillRow(p, raw, length);
        return;
    default:
        // Of the formats FillRaw passes here, only 24-bit reaches this case, so length / 3 is the
        // pixel count.
        for (std::size_t i = 0, n = length / 3; i < n; ++i) {
            SetRaw(p, format, static_cast<int>(i), raw);
        }
        return;
    }
}

// Fills a device rectangle (already clipped to the bitmap) with one raw value.
void FillRaw(TBitmap& bitmap, const TRect& r, std::uint32_t raw) {
    const TPixelFormat format = bitmap.PixelFormat();
    const int bpp = BitsPerPixel(format);
    // Pixels smaller than a byte share bytes with their neighbours, so they are set one at a time.
    if (bpp < 8) {
        for (int y = r.Top; y < r.Bottom; ++y) {
            std::uint8_t* row = bitmap.ScanLine(y);
            for (int x = r.Left; x < r.Right; ++x) {
                SetRaw(row, format, x, raw);
            }
        }
        return;
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bpp / 8);
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * bytesPerPixel;
    // Whole rows that follow each other without a gap are filled as one long row.
    const bool contiguous = r.Left == 0 && bytes == static_cast<std::size_t>(bitmap.BytesPerLine());
    // Example: a full-width fill of 50 rows on a 32-bit bitmap 100 wide, with 400 bytes per line,
    // becomes one fill of 20000 bytes. With padded rows (24-bit, width 3: 9 bytes against a stride
    // of 12) the fill goes row by row.
    const int rows = contiguous ? 1 : r.Height();
    const std::size_t length = contiguous ? bytes * static_cast<std::size_t>(r.Height()) : bytes;
    for (int i = 0; i < rows; ++i) {
        std::uint8_t* p = bitmap.ScanLine(r.Top + i) + static_cast<std::size_t>(r.Left) * bytesPerPixel;
        FillBytes(p, format, raw, length);
    }
}

} // namespace

TCanvas::TCanvas(TBitmap& target) : FBitmap(&target) {
    Font.SetColor(clBlack);
}

void TCanvas::Changed(const TRect& deviceRect) {
    FBitmap->Changed();
    // The bitmap is always told; the listener hears only of a non-empty area.
    if (OnDrawn && !deviceRect.IsEmpty()) OnDrawn(deviceRect);
}

TRect TCanvas::DeviceClip() const {
    const TRect bounds{0, 0, FBitmap->Width(), FBitmap->Height()};
    // The clip is kept in device coordinates and may reach past the bitmap, so it is trimmed to
    // the bounds here.
    return FClipped ? bounds.Intersect(FClip) : bounds;
}

TRect TCanvas::ClipRect() const {
    // The logical clip is reported without trimming to the bitmap, and the whole bitmap when no
    // clip is set.
    const TRect device = FClipped ? FClip : TRect{0, 0, FBitmap->Width(), FBitmap->Height()};
    return device.Offset(-FOrigin.X, -FOrigin.Y);
}

void TCanvas::SetClipRect(const TRect& logical) {
    // The rectangle is fixed in device space with the current origin, so a later origin change
    // does not move it.
    FClip = logical.Offset(FOrigin.X, FOrigin.Y);
    FClipped = true;
}

void TCanvas::IntersectClipRect(const TRect& logical) {
    const TRect device = logical.Offset(FOrigin.X, FOrigin.Y);
    // The first call takes the rectangle as it is; later calls only narrow it.
    FClip = FClipped ? FClip.Intersect(device) : device;
    FClipped = true;
}

void TCanvas::RestoreState(const TState& state) {
    FOrigin = state.Origin;
    FClip = state.Clip;
    FClipped = state.Clipped;
}

TColor TCanvas::Pixels(int x, int y) const {
    const int dx = x + FOrigin.X, dy = y + FOrigin.Y;
    // Points outside the clip or the bitmap answer CLR_INVALID rather than reading memory.
    if (!DeviceClip().Contains(dx, dy)) return CLR_INVALID;
    return FBitmap->Pixels(dx, dy);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    const int dx = x + FOrigin.X, dy = y + FOrigin.Y;
    if (!DeviceClip().Contains(dx, dy)) return;
    FBitmap->SetRawPixel(dx, dy, FBitmap->ColorToRaw(color));
    Changed(TRect{dx, dy, dx + 1, dy + 1});
}

void TCanvas::FillRect(const TRect& rect) {
    // A clear brush paints nothing, and then no change is reported.
    if (Brush.Style == bsClear) return;
    const TRect r = rect.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip());
    if (r.IsEmpty()) return;
    FillRaw(*FBitmap, r, FBitmap->ColorToRaw(Brush.Color));
    Changed(r);
}

void TCanvas::FrameRect(const TRect& rect) {
    if (Brush.Style == bsClear || rect.IsEmpty()) return;
    const TRect clip = DeviceClip();
    const TRect d = rect.Offset(FOrigin.X, FOrigin.Y);
    const std::uint32_t raw = FBitmap->ColorToRaw(Brush.Color);
    // Each edge is one pixel thick and clipped on its own; the corners are filled twice with the
    // same value.
    const TRect edges[4] = {{d.Left, d.Top, d.Right, d.Top + 1},
                            {d.Left, d.Bottom - 1, d.Right, d.Bottom},
                            {d.Left, d.Top, d.Left + 1, d.Bottom},
                            {d.Right - 1, d.Top, d.Right, d.Bottom}};
    for (const TRect& e : edges) {
        const TRect r = e.Intersect(clip);
        if (!r.IsEmpty()) FillRaw(*FBitmap, r, raw);
    }
    // The whole clipped rectangle is reported, its untouched interior included.
    Changed(d.Intersect(clip));
}

void TCanvas::Rectangle(const TRect& rect) {
    if (rect.IsEmpty()) return;
    if (Pen.Style == psClear) {
        FillRect(rect);
        return;
    }
    // Example: rect (0,0,10,10) with width 2 fills the interior (2,2,8,8) with the brush, then
    // frames (0,0,10,10) and (1,1,9,9) in the pen colour.
    const int w = std::max(Pen.Width, 1);
    FillRect(TRect{rect.Left + w, rect.Top + w, rect.Right - w, rect.Bottom - w});
    const TBrush saved = Brush;
    // FrameRect draws with the brush, so the brush briefly becomes the solid pen colour and is
    // restored afterwards.
    Brush = TBrush{Pen.Color, bsSolid};
    for (int i = 0; i < w; ++i) {
        FrameRect(TRect{rect.Left + i, rect.Top + i, rect.Right - i, rect.Bottom - i});
    }
    Brush = saved;
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = FPenPos;
    // The pen moves even when nothing is drawn.
    FPenPos = TPoint{x, y};
    if (Pen.Style == psClear) return;
    const TRect clip = DeviceClip();
    const std::uint32_t raw = FBitmap->ColorToRaw(Pen.Color);
    const int w = std::max(Pen.Width, 1);
    // A wide pen plots a w by w square offset by half: w = 3 covers dx-1 to dx+1, and w = 4 covers
    // dx-2 to dx+1.
    const int half = w / 2;
    auto plot = [&](int px, int py) {
        const int dx = px + FOrigin.X, dy = py + FOrigin.Y;
        if (w == 1) {
            if (clip.Contains(dx, dy)) FBitmap->SetRawPixel(dx, dy, raw);
            return;
        }
        const TRect r = TRect{dx - half, dy - half, dx - half + w, dy - half + w}.Intersect(clip);
        if (!r.IsEmpty()) FillRaw(*FBitmap, r, raw);
    };
    // Bresenham, stopping before the end point.
    int cx = from.X, cy = from.Y;
    const int ax = std::abs(x - cx), ay = std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int err = ax - ay;
    // Example from (0,0) to (3,1): ax = 3, ay = 1 and err = 2. This plots (0,0), (1,0) and (2,1),
    // and stops on reaching (3,1) without plotting it. A line whose two ends are equal plots
    // nothing.
    while (cx != x || cy != y) {
        plot(cx, cy);
        const int e2 = 2 * err;
        if (e2 > -ay) {
            err -= ay;
            cx += sx;
        }
        if (e2 < ax) {
            err += ax;
            cy += sy;
        }
    }
    // Every plotted square lies within the two ends' squares' bounding box.
    const TRect span{std::min(from.X, x) + FOrigin.X - half, std::min(from.Y, y) + FOrigin.Y - half,
                     std::max(from.X, x) + FOrigin.X - half + w, std::max(from.Y, y) + FOrigin.Y - half + w};
    Changed(span.Intersect(clip));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    // Blit scales when the two rectangles differ in size. The source rectangle follows the source
    // canvas's origin but not its clip.
    Blit(*FBitmap, dest.Offset(FOrigin.X, FOrigin.Y), DeviceClip(), *source.FBitmap,
         sourceRect.Offset(source.FOrigin.X, source.FOrigin.Y), TBlitMode{});
    Changed(dest.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip()));
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
    // The destination has the picture's own size, so no scaling happens.
    StretchDraw(TRect{x, y, x + picture.Width(), y + picture.Height()}, picture);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
    if (dest.IsEmpty() || picture.Empty()) return;
    TBlitMode mode;
    if (picture.Transparent) {
        mode.Kind = TBlitMode::bmSkipKey;
        // Pixels of the picture's transparent colour are left out, which keeps the destination
        // under them.
        mode.Key = ColorToRGB(picture.TransparentColor());
    }
    Blit(*FBitmap, dest.Offset(FOrigin.X, FOrigin.Y), DeviceClip(), picture,
         TRect{0, 0, picture.Width(), picture.Height()}, mode);
    Changed(dest.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip()));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& source, const TRect& sourceRect, TColor color) {
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    TBlitMode mode;
    // With a clear brush, key-coloured pixels keep the destination. Otherwise they get the brush
    // colour, converted once to the destination's raw value.
    mode.Kind = Brush.Style == bsClear ? TBlitMode::bmSkipKey : TBlitMode::bmReplaceKey;
    mode.Key = ColorToRGB(color);
    mode.Replacement = FBitmap->ColorToRaw(Brush.Color);
    // The source here is a bitmap, so sourceRect is used without any origin offset.
    Blit(*FBitmap, dest.Offset(FOrigin.X, FOrigin.Y), DeviceClip(), source, sourceRect, mode);
    Changed(dest.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip()));
}

void TCanvas::PatBlt(int x, int y, int width, int height, TRop rop) {
    if (width <= 0 || height <= 0) return;
    const TRect r = TRect{x, y, x + width, y + height}.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip());
    if (r.IsEmpty()) return;
    const TPixelFormat f = FBitmap->PixelFormat();
    const std::uint32_t mask = RawMask(f);
    const std::uint32_t p = FBitmap->ColorToRaw(Brush.Color);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        std::uint8_t* row = FBitmap->ScanLine(dy);
        for (int dx = r.Left; dx < r.Right; ++dx) {
            // The pattern is the brush and the source is zero; the mask trims the bits the
            // complements set.
            SetRaw(row, f, dx, EvalRop(rop, p, 0, GetRaw(row, f, dx)) & mask);
        }
    }
    Changed(r);
}

void TCanvas::BitBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                     TRop rop) {
    if (width <= 0 || height <= 0) return;
    // A plain copy goes through Blit, which also scales and converts formats.
    if (rop == SRCCOPY) {
        CopyRect(TRect{x, y, x + width, y + height}, source,
                 TRect{sourceX, sourceY, sourceX + width, sourceY + height});
        return;
    }
    const TRect d = TRect{x, y, x + width, y + height}.Offset(FOrigin.X, FOrigin.Y);
    const TRect r = d.Intersect(DeviceClip());
    if (r.IsEmpty()) return;
    std::optional<TBitmap> snapshot;
    // A copy within one bitmap reads a snapshot, so that pixels written earlier are never read as
    // source.
    if (source.FBitmap == FBitmap) snapshot.emplace(*FBitmap);
    const TBitmap& src = snapshot ? *snapshot : *source.FBitmap;
    // Offsets map device destination to source bitmap coordinates and are taken from the unclipped
    // d, so clipping keeps the alignment. Example: x = 10 and sourceX = 2 with zero origins give
    // offX = -8, so dx = 10 reads sx = 2.
    const int offX = sourceX + source.FOrigin.X - d.Left;
    const int offY = sourceY + source.FOrigin.Y - d.Top;
    const TRawConverter convert(src, *FBitmap);
    const TPixelFormat f = FBitmap->PixelFormat();
    const std::uint32_t mask = RawMask(f);
    const std::uint32_t p = FBitmap->ColorToRaw(Brush.Color);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        const int sy = dy + offY;
        // Rows and columns with no source pixel keep the destination as it was.
        if (sy < 0 || sy >= src.Height()) continue;
        const std::uint8_t* srow = src.ScanLine(sy);
        std::uint8_t* row = FBitmap->ScanLine(dy);
        for (int dx = r.Left; dx < r.Right; ++dx) {
            const int sx = dx + offX;
            if (sx < 0 || sx >= src.Width()) continue;
            // The source is converted to the destination's raw value first, so that the
            // operation's bits line up with the pattern and the destination.
            const std::uint32_t s = convert(GetRaw(srow, src.PixelFormat(), sx));
            SetRaw(row, f, dx, EvalRop(rop, p, s, GetRaw(row, f, dx)) & mask);
        }
    }
    Changed(r);
}

int TCanvas::TextWidth(std::string_view text) const {
    return TFontEngine::Instance().Face(Font).TextWidth(text);
}

int TCanvas::TextHeight(std::string_view) const {
    // The answer is the font's cell height, whatever the text.
    return TFontEngine::Instance().Face(Font).CellHeight();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    TFontFace& face = TFontEngine::Instance().Face(Font);
    const int width = face.TextWidth(text);
    // The background box spans the advance width and the cell height. It is filled with the brush
    // (nothing for bsClear), and FillRect reports that change itself.
    FillRect(TRect{x, y, x + width, y + face.CellHeight()});
    const TRect inked = DrawText(x, y, text, DeviceClip());
    // The pen ends after the text, on the same top line.
    FPenPos = TPoint{x + width, y};
    Changed(inked);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    // Glyphs are clipped to the rectangle as well as to the canvas clip, yet they may start
    // anywhere.
    const TRect clip = rect.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip());
    if (clip.IsEmpty()) return;
    FillRect(rect);
    Changed(DrawText(x, y, text, clip));
}

namespace {
// The smallest rectangle holding both; an empty one adds nothing.
TRect Union(const TRect& a, const TRect& b) {
    if (b.IsEmpty()) return a;
    if (a.IsEmpty()) return b;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// Text's ink on a bitmap: a fully covered pixel takes the colour, a partly covered one the colour
// mixed with what lies under it, channel by channel, rounded.
struct TInk {
    TBitmap& Bitmap;
    TColor Color;
    std::uint32_t Solid; // the colour in the bitmap's raw pixels

    // a is coverage from 0 to 255. Full coverage writes the precomputed raw value and reads
    // nothing.
    void Blend(int px, int py, unsigned a) const {
        const TPixelFormat f = Bitmap.PixelFormat();
        std::uint8_t* row = Bitmap.ScanLine(py);
        if (a >= 255) {
            SetRaw(row, f, px, Solid);
            return;
        }
        const TColor under = Bitmap.RawToColor(GetRaw(row, f, px));
        TColor mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned c = (Color >> shift) & 0xFF, u = (under >> shift) & 0xFF;
            // Example: colour 255 over 0 at a = 128 gives (32640 + 0 + 127) / 255 = 128.
            mixed |= static_cast<TColor>((c * a + u * (255 - a) + 127) / 255) << shift;
        }
        SetRaw(row, f, px, Bitmap.ColorToRaw(mixed));
    }

    // The glyph's coverage with its top-left at device (gx, gy), within the clip; answers the box
    // drawn into.
    TRect DrawGlyph(const TGlyph& g, int gx, int gy, const TRect& clip) const {
        const TRect box = TRect{gx, gy, gx + g.Width, gy + g.Height}.Intersect(clip);
        for (int py = box.Top; py < box.Bottom; ++py) {
            // Coverage is stored row by row, g.Width bytes per row, and indexed from the glyph's
            // unclipped corner.
            const std::uint8_t* cov = g.Coverage.data() + static_cast<std::size_t>(py - gy) * g.Width;
            for (int px = box.Left; px < box.Right; ++px) {
                const unsigned a = cov[px - gx];
                // Zero coverage leaves the pixel untouched, yet the box still counts as drawn.
                if (a != 0) Blend(px, py, a);
            }
        }
        return box;
    }

    // Underline and strike-out, each across the text's whole advance width from left to right;
    // answers the box drawn into.
    TRect DrawLines(const TFontFace& face, TFontStyles style, int left, int right, int baseline,
                    const TRect& clip) const {
        // INT_MIN marks a line the style does not ask for. Example: with Ascent 12 the strike-out
        // starts 4 pixels above the baseline.
        const int lineTops[2] = {style.Contains(fsUnderline) ? baseline + face.UnderlineOffset() : INT_MIN,
                                 style.Contains(fsStrikeOut) ? baseline - face.Ascent() / 3 : INT_MIN};
        TRect inked;
        for (int top : lineTops) {
            if (top == INT_MIN) continue;
            // Each line is LineThickness pixels tall and solid, with no blending.
            const TRect line = TRect{left, top, right, top + face.LineThickness()}.Intersect(clip);
            if (!line.IsEmpty()) FillRaw(Bitmap, line, Solid);
            inked = Union(inked, line);
        }
        return inked;
    }
};
} // namespace

TRect TCanvas::DrawText(int x, int y, std::string_view text, const TRect& clip) {
    TFontFace& face = TFontEngine::Instance().Face(Font);
    const TColor color = ColorToRGB(Font.Color());
    const TInk ink{*FBitmap, color, FBitmap->ColorToRaw(color)};
    const int left = x + FOrigin.X;
    // y is the top of the text cell, so the baseline lies Ascent below it.
    const int baseline = y + FOrigin.Y + face.Ascent();
    TRect inked; // the union of the boxes drawn into
    int penX = left;
    std::string_view rest = text;
    while (!rest.empty()) {
        // NextCodePoint consumes characters from the front of rest, which is what ends the loop.
        const TGlyph& g = face.Glyph(NextCodePoint(rest));
        // The glyph's Left and Top place its box relative to the pen and the baseline.
        inked = Union(inked, ink.DrawGlyph(g, penX + g.Left, baseline - g.Top, clip));
        penX += g.Advance;
    }
    // The lines run from the text's start to the final pen position, the total advance.
    return Union(inked, ink.DrawLines(face, Font.Style(), left, penX, baseline, clip));
}
