// Rectangle copies between bitmaps for the canvas: nearest-neighbour scaling, clipping, a key
// colour left out or replaced, and the conversion of raw pixels between formats.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <vector>

// How source pixels reach the destination.
struct TBlitMode {
    enum TKind { bmOpaque, bmSkipKey, bmReplaceKey } Kind = bmOpaque;
    TColor Key = clNone;           // source colour handled apart
    std::uint32_t Replacement = 0; // destination raw value for bmReplaceKey
};

// Converts raw source values into raw destination values: identity for equal formats, a table
// for palette sources, packing through the colour otherwise.
class TRawConverter {
public:
    TRawConverter(const TBitmap& source, const TBitmap& dest) : FSource(source), FDest(dest) {
        const TPixelFormat sf = source.PixelFormat();
        if (IsPaletteFormat(sf)) {
            const std::size_t n = std::size_t{1} << BitsPerPixel(sf);
            FTable.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                FTable[i] = dest.ColorToRaw(source.RawToColor(static_cast<std::uint32_t>(i)));
            }
        } else {
            FIdentity = sf == dest.PixelFormat() || (sf == pf24bit && dest.PixelFormat() == pf32bit) ||
                        (sf == pf32bit && dest.PixelFormat() == pf24bit);
        }
    }
    std::uint32_t operator()(std::uint32_t raw) const {
        if (!FTable.empty()) return FTable[raw];
        if (FIdentity) return raw;
        return FDest.ColorToRaw(FSource.RawToColor(raw));
    }
    const std::vector<std::uint32_t>& Table() const { return FTable; }

private:
    const TBitmap& FSource;
    const TBitmap& FDest;
    std::vector<std::uint32_t> FTable;
    bool FIdentity = false;
};

// Copies source rectangle s of `source` onto device rectangle d of `dest`, scaling by nearest
// neighbour when the sizes differ, within the device rectangle `clip`. Both rectangles are
// non-empty. Destination pixels whose source lies outside the source bitmap stay as they were.
// Source and destination may be one bitmap: the copy then reads the pixels as they were.
void Blit(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& source, const TRect& s,
          const TBlitMode& mode);

// The same copy through the general path alone, one pixel at a time: slow, obvious, and the
// reference every faster path of Blit must match pixel for pixel.
void BlitEachPixel(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& source, const TRect& s,
                   const TBlitMode& mode);
