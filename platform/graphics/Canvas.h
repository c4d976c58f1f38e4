// TCanvas: drawing onto a TBitmap with pen, brush and font, through a clip rectangle and an origin.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <functional>
#include <string_view>

class TBitmap;

enum TPenStyle : std::uint8_t { psSolid, psClear };
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Raster operations: the low byte of the high word is the truth table of the result over the
// pattern (brush) P, the source S and the destination D, bit index P * 4 + S * 2 + D. Any such
// code works; these are the named ones.
using TRop = std::uint32_t;
constexpr TRop SRCCOPY = 0x00CC0020;    // S
constexpr TRop SRCPAINT = 0x00EE0086;   // S | D
constexpr TRop SRCAND = 0x008800C6;     // S & D
constexpr TRop SRCINVERT = 0x00660046;  // S ^ D
constexpr TRop SRCERASE = 0x00440328;   // S & ~D
constexpr TRop NOTSRCCOPY = 0x00330008; // ~S
constexpr TRop DSTINVERT = 0x00550009;  // ~D
constexpr TRop PATCOPY = 0x00F00021;    // P
constexpr TRop PATINVERT = 0x005A0049;  // P ^ D
constexpr TRop BLACKNESS = 0x00000042;  // 0
constexpr TRop WHITENESS = 0x00FF0062;  // 1

// Coordinates given to a canvas are logical: the device pixel is (x + Origin().X, y + Origin().Y)
// of the bitmap. Nothing is drawn outside the clip rectangle (kept in device pixels) or outside
// the bitmap. Every fill and copy of a rectangle covers exactly Left <= x < Right and
// Top <= y < Bottom; an empty or inverted rectangle draws nothing.
//
// Bitwise raster operations work on the stored bits of the destination's format (palette
// formats: on indices); a source or brush colour is first converted to that format.
class TCanvas {
public:
    explicit TCanvas(TBitmap& target);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBitmap& Bitmap() const { return *FBitmap; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Told, after each drawing operation, the device rectangle it may have changed (within the
    // clip; never empty); unset for nobody. A window's controls use it so that what is presented
    // after a batch is what was drawn, not the whole control.
    std::function<void(const TRect& deviceRect)> OnDrawn;

    // Origin: the device position of logical (0, 0).
    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint deviceOrigin) { FOrigin = deviceOrigin; }
    void MoveOrigin(int dx, int dy) { FOrigin = TPoint{FOrigin.X + dx, FOrigin.Y + dy}; }
    // The clip in logical coordinates; without a clip set, the whole bitmap.
    TRect ClipRect() const;
    // Replaces the clip by a logical rectangle (an empty one clips everything away).
    void SetClipRect(const TRect& logical);
    // Narrows the clip to its common part with a logical rectangle.
    void IntersectClipRect(const TRect& logical);
    // No clip but the bitmap's own bounds.
    void ResetClip() { FClipped = false; }

    struct TState {
        TPoint Origin;
        TRect Clip;
        bool Clipped = false;
    };
    TState SaveState() const { return TState{FOrigin, FClip, FClipped}; }
    void RestoreState(const TState& state);

    // A pixel read outside the bitmap or the clip gives CLR_INVALID; a write there does nothing.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // Fills with the brush colour; a clear brush fills nothing.
    void FillRect(const TRect& rect);
    // A one-pixel frame just inside the rectangle in the brush colour; a clear brush draws nothing.
    void FrameRect(const TRect& rect);
    // Outline with the pen (just inside the rectangle) and inside filled with the brush.
    void Rectangle(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(TRect{left, top, right, bottom}); }

    // Lines from the pen position; the end point is not drawn and becomes the pen position. A pen
    // of width w paints a w x w square at each point of the line, from (x - w / 2, y - w / 2).
    void MoveTo(int x, int y) { FPenPos = TPoint{x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return FPenPos; }

    // Copies a rectangle of another canvas (or of this one): pixel for pixel at equal sizes,
    // nearest-neighbour scaled otherwise. Destination pixels whose source lies outside the source
    // bitmap stay as they were.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    // The whole picture at (x, y), unscaled. Opaque, unless the picture is Transparent: then its
    // pixels of its transparent colour are left out.
    void Draw(int x, int y, const TBitmap& picture);
    // The whole picture scaled into the rectangle, nearest neighbour (no smoothing); opaque unless
    // the picture is Transparent, as Draw.
    void StretchDraw(const TRect& dest, const TBitmap& picture);
    // Copies (scaled as CopyRect) with every source pixel of the given colour replaced by the brush
    // colour (left out when the brush is clear).
    void BrushCopy(const TRect& dest, const TBitmap& source, const TRect& sourceRect, TColor color);

    // Text is UTF-8. TextHeight is the font's cell height (ascent plus descent), TextWidth the
    // sum of the advance widths.
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;
    // Text with its cell's top-left corner at (x, y); with a solid brush the cell gets the brush
    // colour first. Moves the pen position to the text's end.
    void TextOut(int x, int y, std::string_view text);
    // As TextOut, clipped to the rectangle; with a solid brush the whole rectangle is filled first.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);

    // Combines the brush with the rectangle (x, y, x + width, y + height).
    void PatBlt(int x, int y, int width, int height, TRop rop);
    // Combines the source canvas's rectangle at (sourceX, sourceY) with this one's at (x, y).
    void BitBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                TRop rop);

private:
    TRect DeviceClip() const;
    // After every drawing operation, with the device rectangle it may have changed.
    void Changed(const TRect& deviceRect);
    // Glyphs only, cell top-left at logical (x, y), within a device clip; answers the device
    // rectangle the glyphs and lines cover.
    TRect DrawText(int x, int y, std::string_view text, const TRect& deviceClip);

    TBitmap* FBitmap;
    TPoint FOrigin;
    TRect FClip;
    bool FClipped = false;
    TPoint FPenPos;
};
