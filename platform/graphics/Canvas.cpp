// TCanvas: fills, copies, lines, raster operations and text onto a bitmap, clipped and offset.
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/PixelAccess.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace PixelAccess;

namespace {

// The result of a raster operation's truth table over pattern, source and destination bits.
std::uint32_t EvalRop(TRop rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t table = (rop >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (std::uint32_t i = 0; i < 8; ++i) {
        if (((table >> i) & 1) == 0) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

// Nearest-neighbour sampling: destination pixel i of destSize takes the source pixel under its
// centre, sourceStart + (2i + 1) * sourceSize / (2 * destSize). Successive indices come by
// adding quotient and remainder, so a row costs no division per pixel.
class TSampler {
public:
    TSampler(int first, int destSize, int sourceStart, int sourceSize)
        : FDen(2LL * destSize), FStepQ(2LL * sourceSize / FDen), FStepR(2LL * sourceSize % FDen) {
        const long long num = (2LL * first + 1) * sourceSize;
        FQ = sourceStart + num / FDen;
        FR = num % FDen;
    }
    int Current() const { return static_cast<int>(FQ); }
    void Next() {
        FQ += FStepQ;
        FR += FStepR;
        if (FR >= FDen) {
            FR -= FDen;
            ++FQ;
        }
    }

private:
    long long FDen, FStepQ, FStepR, FQ = 0, FR = 0;
};

static_assert(sizeof(wchar_t) == 4, "pixel fills use 32-bit wide characters");

// Fills `length` bytes (whole pixels) of one row with a raw value of the format.
void FillBytes(std::uint8_t* p, TPixelFormat format, std::uint32_t raw, std::size_t length) {
    switch (format) {
    case pf8bit:
        std::memset(p, static_cast<int>(raw), length);
        return;
    case pf15bit:
    case pf16bit: {
        // Two pixels make one 32-bit unit, which the C library fills as fast as memset fills bytes.
        const auto v = static_cast<std::uint16_t>(raw);
        if (reinterpret_cast<std::uintptr_t>(p) % 4 != 0 && length >= 2) {
            Store16(p, v);
            p += 2;
            length -= 2;
        }
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(v | (std::uint32_t{v} << 16)),
                     length / 4);
        if (length % 4 != 0) Store16(p + length - 2, v);
        return;
    }
    case pf32bit:
        if (reinterpret_cast<std::uintptr_t>(p) % 4 == 0) {
            std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(raw), length / 4);
        } else {
            for (std::size_t i = 0; i < length; i += 4) {
                Store32(p + i, raw);
            }
        }
        return;
    default:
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
    const int rows = contiguous ? 1 : r.Height();
    const std::size_t length = contiguous ? bytes * static_cast<std::size_t>(r.Height()) : bytes;
    for (int i = 0; i < rows; ++i) {
        std::uint8_t* p = bitmap.ScanLine(r.Top + i) + static_cast<std::size_t>(r.Left) * bytesPerPixel;
        FillBytes(p, format, raw, length);
    }
}

// One 5-6-5 pixel as 0x00RRGGBB, each channel widened by repeating its top bits.
inline std::uint32_t Expand565(std::uint32_t p) {
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// A row of 5-6-5 pixels onto a 32-bit row. With SSE2 (always there on x86-64) eight pixels at a
// time: each channel is widened inside its own 16-bit lane, blue and green are joined into the
// low half of the result and red into the high half, and one interleave makes the 32-bit pixels.
// Left to itself the compiler widens to 32 bits first and does twice the work. (Stores that
// bypass the cache were tried for whole screens and were slower.)
void Row565To32(const TAlias16* sp, TAlias32* dp, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lowRed = _mm_set1_epi16(0x00F8);
    const __m128i lowBlue = _mm_set1_epi16(0x0007);
    const __m128i greenHigh = _mm_set1_epi16(static_cast<short>(0xFC00));
    const __m128i greenLow = _mm_set1_epi16(0x0300);
    for (const std::size_t whole = n & ~std::size_t{7}; i < whole; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i));
        // r8 = r5 << 3 | r5 >> 2, with r5 the top five bits.
        const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), lowRed), _mm_srli_epi16(p, 13));
        // g8 << 8 = g6 << 10 | (g6 >> 4) << 8, with g6 at bit 5.
        const __m128i g = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 5), greenHigh),
                                       _mm_and_si128(_mm_srli_epi16(p, 1), greenLow));
        // b8 = b5 << 3 | b5 >> 2, with b5 the low five bits.
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), lowRed),
                                       _mm_and_si128(_mm_srli_epi16(p, 2), lowBlue));
        const __m128i greenBlue = _mm_or_si128(g, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + i), _mm_unpacklo_epi16(greenBlue, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + i + 4), _mm_unpackhi_epi16(greenBlue, r));
    }
#endif
    for (; i < n; ++i) {
        dp[i] = Expand565(sp[i]);
    }
}

// 5-6-5 pixels sampled at the given columns, for a group of rows that share the column offsets:
// each offset is loaded once for the whole group, and Fetch(row, column) gives the pixel (a
// palette index through a 5-6-5 table, or a 5-6-5 pixel as it stands). With SSE2 each pixel is
// loaded straight into its lane of an eight-pixel register, which is stored whole. No clipping or
// bounds checks here: the caller has clipped the rows and checked that every offset lies inside
// them.
template <int Rows, class TPixel, class TFetch>
void SampleRows565(const TPixel* const* sourceRows, std::uint8_t* const* destRows, const int* x,
                   std::size_t n, TFetch fetch) {
    // Local copies, so stores into the rows cannot make the compiler reload them.
    std::array<const TPixel*, Rows> s;
    std::array<std::uint8_t*, Rows> d;
    for (int r = 0; r < Rows; ++r) {
        s[r] = sourceRows[r];
        d[r] = destRows[r];
    }
    std::size_t i = 0;
#if defined(__SSE2__)
    for (const std::size_t whole = n & ~std::size_t{7}; i < whole; i += 8) {
        __m128i eight[Rows];
        for (int r = 0; r < Rows; ++r) {
            eight[r] = _mm_setzero_si128();
        }
        // The lane number must be a constant, hence one step per lane.
        const auto lane = [&]<int K>(std::integral_constant<int, K>) {
            const auto a = static_cast<std::size_t>(x[i + K]);
            for (int r = 0; r < Rows; ++r) {
                eight[r] = _mm_insert_epi16(eight[r], fetch(s[r], a), K);
            }
        };
        [&]<int... K>(std::integer_sequence<int, K...>) {
            (lane(std::integral_constant<int, K>{}), ...);
        }
        (std::make_integer_sequence<int, 8>{});
        for (int r = 0; r < Rows; ++r) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d[r] + 2 * i), eight[r]);
        }
    }
#endif
    for (; i < n; ++i) {
        const auto a = static_cast<std::size_t>(x[i]);
        for (int r = 0; r < Rows; ++r) {
            Store16(d[r] + 2 * i, fetch(s[r], a));
        }
    }
}

// Palette indices through the palette's 5-6-5 table.
template <int Rows>
void Palette8To565(const std::uint8_t* const* sourceRows, std::uint8_t* const* destRows, const int* x,
                   std::size_t n, const std::uint16_t* lut) {
    SampleRows565<Rows>(sourceRows, destRows, x, n,
                        [lut](const std::uint8_t* row, std::size_t a) { return lut[row[a]]; });
}

// A picture already turned into 5-6-5: one load a pixel.
template <int Rows>
void Sample565(const std::uint16_t* const* sourceRows, std::uint8_t* const* destRows, const int* x,
               std::size_t n) {
    SampleRows565<Rows>(sourceRows, destRows, x, n,
                        [](const std::uint16_t* row, std::size_t a) { return row[a]; });
}

// The source positions sampled along one axis: for each of Count destination positions from
// First, the source index under it, or -1 where that lies outside 0 <= index < Limit. Kept
// between calls: a board draws the same picture into cells of one size over and over, and then
// the table is already there.
struct TAxisTable {
    int First = 0, DestSize = 0, SourceStart = 0, SourceSize = 0, Limit = 0, Count = -1;
    bool AllInside = true;
    std::vector<int> Index;

    void Sample(int first, int count, int destSize, int sourceStart, int sourceSize, int limit) {
        if (first == First && count == Count && destSize == DestSize && sourceStart == SourceStart &&
            sourceSize == SourceSize && limit == Limit) {
            return;
        }
        First = first, Count = count, DestSize = destSize, SourceStart = sourceStart, SourceSize = sourceSize;
        Limit = limit;
        Index.resize(static_cast<std::size_t>(count));
        AllInside = true;
        TSampler sampler(first, destSize, sourceStart, sourceSize);
        for (int& index : Index) {
            index = sampler.Current();
            if (index < 0 || index >= limit) {
                index = -1;
                AllInside = false;
            }
            sampler.Next();
        }
    }
};

// An 8-bit palette picture turned into 5-6-5 at its own size (rows without padding), so that
// drawing it again costs one load a pixel. It serves while the picture's serial and generation
// and its palette are the ones it was made from.
struct TConverted565 {
    std::uint64_t Serial = 0; // 0: unused
    std::uint64_t Generation = 0;
    std::vector<TColor> Palette;
    int Width = 0;
    std::vector<std::uint16_t> Pixels;
    std::uint64_t LastUse = 0;
};

// Tables a blit needs, kept between calls so that drawing allocates nothing once warm.
struct TBlitScratch {
    TAxisTable Columns;
    TAxisTable Rows;
    // The last palette turned into 5-6-5, and that palette, to know when it can serve again.
    std::vector<TColor> Palette;
    std::array<std::uint16_t, 256> Palette565{};
    bool HavePalette565 = false;
    // Pictures drawn lately, least recently used replaced first; a board shows a handful of
    // pictures over and over.
    std::array<TConverted565, 12> Converted;
    std::uint64_t Uses = 0;
};

TBlitScratch& Scratch() {
    thread_local TBlitScratch scratch;
    return scratch;
}

// The 5-6-5 value of every palette index (past the palette's end: black), reusing the last table
// when the palette is the same.
const std::uint16_t* Palette565(const std::vector<TColor>& palette) {
    TBlitScratch& scratch = Scratch();
    if (scratch.HavePalette565 && scratch.Palette == palette) return scratch.Palette565.data();
    const std::size_t count = std::min<std::size_t>(palette.size(), 256);
    for (std::size_t i = 0; i < count; ++i) {
        scratch.Palette565[i] = Pack565(palette[i]);
    }
    std::fill(scratch.Palette565.begin() + static_cast<std::ptrdiff_t>(count), scratch.Palette565.end(),
              std::uint16_t{0});
    scratch.Palette = palette;
    scratch.HavePalette565 = true;
    return scratch.Palette565.data();
}

// Pictures above this many pixels are sampled straight from their indices instead, so the cache
// stays small.
constexpr std::size_t MaxConvertedPixels = std::size_t{1} << 18;

// The 5-6-5 copy of an 8-bit palette picture, from the cache or made now; null when the picture
// is too large to keep.
const TConverted565* Converted565(const TBitmap& picture) {
    const std::size_t w = static_cast<std::size_t>(picture.Width());
    const std::size_t h = static_cast<std::size_t>(picture.Height());
    if (w * h > MaxConvertedPixels) return nullptr;
    TBlitScratch& scratch = Scratch();
    ++scratch.Uses;
    TConverted565* slot = &scratch.Converted[0];
    for (TConverted565& entry : scratch.Converted) {
        if (entry.Serial == picture.Serial() && entry.Generation == picture.Generation() &&
            entry.Palette == picture.Palette()) {
            entry.LastUse = scratch.Uses;
            return &entry;
        }
        if (entry.LastUse < slot->LastUse) slot = &entry;
    }
    const std::uint16_t* lut = Palette565(picture.Palette());
    slot->Pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = picture.ScanLine(static_cast<int>(y));
        std::uint16_t* out = slot->Pixels.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            out[x] = lut[row[x]];
        }
    }
    slot->Serial = picture.Serial();
    slot->Generation = picture.Generation();
    slot->Palette = picture.Palette();
    slot->Width = static_cast<int>(w);
    slot->LastUse = scratch.Uses;
    return slot;
}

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
// neighbour when the sizes differ, within `clip`. Both rectangles are non-empty.
void Blit(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& sourceIn, const TRect& s,
          const TBlitMode& mode) {
    const TRect visible = d.Intersect(clip);
    if (visible.IsEmpty()) return;
    // A copy within one bitmap reads from a snapshot, so overlapping areas copy as they were.
    std::optional<TBitmap> snapshot;
    if (&sourceIn == &dest) snapshot.emplace(sourceIn);
    const TBitmap& source = snapshot ? *snapshot : sourceIn;

    const int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    TAxisTable& columns = Scratch().Columns;
    columns.Sample(visible.Left - d.Left, visible.Width(), dw, s.Left, sw, source.Width());
    const std::vector<int>& xs = columns.Index;
    const bool allInside = columns.AllInside;

    const TPixelFormat sf = source.PixelFormat();
    const TPixelFormat df = dest.PixelFormat();
    const bool unscaled = dw == sw && dh == sh;
    const bool opaque = mode.Kind == TBlitMode::bmOpaque && allInside;
    const bool sameLayout =
        sf == df && BitsPerPixel(df) >= 8 && (!IsPaletteFormat(sf) || source.Palette() == dest.Palette());
    const std::size_t n = xs.size();
    if (opaque && sf == pf8bit && df == pf16bit) {
        // A palette picture onto 5-6-5 (a piece in its cell): groups of four rows through the
        // palette's 5-6-5 table; rows whose source lies outside the picture stay as they were.
        TAxisTable& rows = Scratch().Rows;
        rows.Sample(visible.Top - d.Top, visible.Height(), dh, s.Top, sh, source.Height());
        std::uint8_t* destBits = dest.ScanLine(visible.Top) + 2 * static_cast<std::ptrdiff_t>(visible.Left);
        const auto destStride = static_cast<std::ptrdiff_t>(dest.BytesPerLine());
        if (const TConverted565* converted = Converted565(source)) {
            const std::uint16_t* sourceRows[4];
            std::uint8_t* destRows[4];
            int grouped = 0;
            for (std::size_t r = 0; r < rows.Index.size(); ++r) {
                const int sy = rows.Index[r];
                if (sy < 0) continue;
                sourceRows[grouped] =
                    converted->Pixels.data() + static_cast<std::ptrdiff_t>(sy) * converted->Width;
                destRows[grouped] = destBits + static_cast<std::ptrdiff_t>(r) * destStride;
                if (++grouped == 4) {
                    Sample565<4>(sourceRows, destRows, xs.data(), n);
                    grouped = 0;
                }
            }
            for (int r = 0; r < grouped; ++r) {
                Sample565<1>(sourceRows + r, destRows + r, xs.data(), n);
            }
            return;
        }
        const std::uint16_t* lut = Palette565(source.Palette());
        const std::uint8_t* sourceBits = source.ScanLine(0);
        const auto sourceStride = static_cast<std::ptrdiff_t>(source.BytesPerLine());
        const std::uint8_t* sourceRows[4];
        std::uint8_t* destRows[4];
        int grouped = 0;
        for (std::size_t r = 0; r < rows.Index.size(); ++r) {
            const int sy = rows.Index[r];
            if (sy < 0) continue;
            sourceRows[grouped] = sourceBits + sy * sourceStride;
            destRows[grouped] = destBits + static_cast<std::ptrdiff_t>(r) * destStride;
            if (++grouped == 4) {
                Palette8To565<4>(sourceRows, destRows, xs.data(), n, lut);
                grouped = 0;
            }
        }
        for (int r = 0; r < grouped; ++r) {
            Palette8To565<1>(sourceRows + r, destRows + r, xs.data(), n, lut);
        }
        return;
    }

    std::optional<TRawConverter> convert; // the general path's, made when first needed
    int previousSy = -1;

    TSampler row(visible.Top - d.Top, dh, s.Top, sh);
    for (int y = visible.Top; y < visible.Bottom; ++y, row.Next()) {
        const int sy = row.Current();
        if (sy < 0 || sy >= source.Height()) continue;
        const std::uint8_t* srow = source.ScanLine(sy);
        std::uint8_t* drow = dest.ScanLine(y);

        if (opaque) {
            // Hot paths: whole rows at once.
            const std::size_t dbpp = static_cast<std::size_t>(BitsPerPixel(df) / 8);
            if (previousSy == sy && y > visible.Top && dbpp > 0) {
                // An enlarged row repeats the one above it.
                std::memcpy(drow + visible.Left * dbpp, dest.ScanLine(y - 1) + visible.Left * dbpp, n * dbpp);
                continue;
            }
            previousSy = sy;
            if (unscaled && sameLayout) {
                std::memcpy(drow + visible.Left * dbpp, srow + static_cast<std::size_t>(xs[0]) * dbpp,
                            n * dbpp);
                continue;
            }
            if (unscaled && sf == pf16bit && df == pf32bit) {
                Row565To32(reinterpret_cast<const TAlias16*>(srow) + xs[0],
                           reinterpret_cast<TAlias32*>(drow) + visible.Left, n);
                continue;
            }
        }

        if (!convert) convert.emplace(source, dest);
        for (std::size_t i = 0; i < n; ++i) {
            const int sx = xs[i];
            if (sx < 0) continue;
            const int x = visible.Left + static_cast<int>(i);
            const std::uint32_t raw = GetRaw(srow, sf, sx);
            if (mode.Kind != TBlitMode::bmOpaque && source.RawToColor(raw) == mode.Key) {
                if (mode.Kind == TBlitMode::bmReplaceKey) SetRaw(drow, df, x, mode.Replacement);
                continue;
            }
            SetRaw(drow, df, x, (*convert)(raw));
        }
    }
}

} // namespace

TCanvas::TCanvas(TBitmap& target) : FBitmap(&target) {
    Font.SetColor(clBlack);
}

void TCanvas::Changed(const TRect& deviceRect) {
    FBitmap->Changed();
    if (OnDrawn && !deviceRect.IsEmpty()) OnDrawn(deviceRect);
}

TRect TCanvas::DeviceClip() const {
    const TRect bounds{0, 0, FBitmap->Width(), FBitmap->Height()};
    return FClipped ? bounds.Intersect(FClip) : bounds;
}

TRect TCanvas::ClipRect() const {
    const TRect device = FClipped ? FClip : TRect{0, 0, FBitmap->Width(), FBitmap->Height()};
    return device.Offset(-FOrigin.X, -FOrigin.Y);
}

void TCanvas::SetClipRect(const TRect& logical) {
    FClip = logical.Offset(FOrigin.X, FOrigin.Y);
    FClipped = true;
}

void TCanvas::IntersectClipRect(const TRect& logical) {
    const TRect device = logical.Offset(FOrigin.X, FOrigin.Y);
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
    const TRect edges[4] = {{d.Left, d.Top, d.Right, d.Top + 1},
                            {d.Left, d.Bottom - 1, d.Right, d.Bottom},
                            {d.Left, d.Top, d.Left + 1, d.Bottom},
                            {d.Right - 1, d.Top, d.Right, d.Bottom}};
    for (const TRect& e : edges) {
        const TRect r = e.Intersect(clip);
        if (!r.IsEmpty()) FillRaw(*FBitmap, r, raw);
    }
    Changed(d.Intersect(clip));
}

void TCanvas::Rectangle(const TRect& rect) {
    if (rect.IsEmpty()) return;
    if (Pen.Style == psClear) {
        FillRect(rect);
        return;
    }
    const int w = std::max(Pen.Width, 1);
    FillRect(TRect{rect.Left + w, rect.Top + w, rect.Right - w, rect.Bottom - w});
    const TBrush saved = Brush;
    Brush = TBrush{Pen.Color, bsSolid};
    for (int i = 0; i < w; ++i) {
        FrameRect(TRect{rect.Left + i, rect.Top + i, rect.Right - i, rect.Bottom - i});
    }
    Brush = saved;
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = FPenPos;
    FPenPos = TPoint{x, y};
    if (Pen.Style == psClear) return;
    const TRect clip = DeviceClip();
    const std::uint32_t raw = FBitmap->ColorToRaw(Pen.Color);
    const int w = std::max(Pen.Width, 1);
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
    Blit(*FBitmap, dest.Offset(FOrigin.X, FOrigin.Y), DeviceClip(), *source.FBitmap,
         sourceRect.Offset(source.FOrigin.X, source.FOrigin.Y), TBlitMode{});
    Changed(dest.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip()));
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
    StretchDraw(TRect{x, y, x + picture.Width(), y + picture.Height()}, picture);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
    if (dest.IsEmpty() || picture.Empty()) return;
    TBlitMode mode;
    if (picture.Transparent) {
        mode.Kind = TBlitMode::bmSkipKey;
        mode.Key = ColorToRGB(picture.TransparentColor());
    }
    Blit(*FBitmap, dest.Offset(FOrigin.X, FOrigin.Y), DeviceClip(), picture,
         TRect{0, 0, picture.Width(), picture.Height()}, mode);
    Changed(dest.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip()));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& source, const TRect& sourceRect, TColor color) {
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    TBlitMode mode;
    mode.Kind = Brush.Style == bsClear ? TBlitMode::bmSkipKey : TBlitMode::bmReplaceKey;
    mode.Key = ColorToRGB(color);
    mode.Replacement = FBitmap->ColorToRaw(Brush.Color);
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
            SetRaw(row, f, dx, EvalRop(rop, p, 0, GetRaw(row, f, dx)) & mask);
        }
    }
    Changed(r);
}

void TCanvas::BitBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                     TRop rop) {
    if (width <= 0 || height <= 0) return;
    if (rop == SRCCOPY) {
        CopyRect(TRect{x, y, x + width, y + height}, source,
                 TRect{sourceX, sourceY, sourceX + width, sourceY + height});
        return;
    }
    const TRect d = TRect{x, y, x + width, y + height}.Offset(FOrigin.X, FOrigin.Y);
    const TRect r = d.Intersect(DeviceClip());
    if (r.IsEmpty()) return;
    std::optional<TBitmap> snapshot;
    if (source.FBitmap == FBitmap) snapshot.emplace(*FBitmap);
    const TBitmap& src = snapshot ? *snapshot : *source.FBitmap;
    const int offX = sourceX + source.FOrigin.X - d.Left;
    const int offY = sourceY + source.FOrigin.Y - d.Top;
    const TRawConverter convert(src, *FBitmap);
    const TPixelFormat f = FBitmap->PixelFormat();
    const std::uint32_t mask = RawMask(f);
    const std::uint32_t p = FBitmap->ColorToRaw(Brush.Color);
    for (int dy = r.Top; dy < r.Bottom; ++dy) {
        const int sy = dy + offY;
        if (sy < 0 || sy >= src.Height()) continue;
        const std::uint8_t* srow = src.ScanLine(sy);
        std::uint8_t* row = FBitmap->ScanLine(dy);
        for (int dx = r.Left; dx < r.Right; ++dx) {
            const int sx = dx + offX;
            if (sx < 0 || sx >= src.Width()) continue;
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
    return TFontEngine::Instance().Face(Font).CellHeight();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    TFontFace& face = TFontEngine::Instance().Face(Font);
    const int width = face.TextWidth(text);
    FillRect(TRect{x, y, x + width, y + face.CellHeight()});
    const TRect inked = DrawText(x, y, text, DeviceClip());
    FPenPos = TPoint{x + width, y};
    Changed(inked);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    const TRect clip = rect.Offset(FOrigin.X, FOrigin.Y).Intersect(DeviceClip());
    if (clip.IsEmpty()) return;
    FillRect(rect);
    Changed(DrawText(x, y, text, clip));
}

TRect TCanvas::DrawText(int x, int y, std::string_view text, const TRect& clip) {
    TFontFace& face = TFontEngine::Instance().Face(Font);
    TBitmap& bitmap = *FBitmap;
    const TPixelFormat f = bitmap.PixelFormat();
    const TColor color = ColorToRGB(Font.Color());
    const std::uint32_t solid = bitmap.ColorToRaw(color);
    const int left = x + FOrigin.X;
    const int baseline = y + FOrigin.Y + face.Ascent();
    auto blend = [&](int px, int py, unsigned a) {
        std::uint8_t* row = bitmap.ScanLine(py);
        if (a >= 255) {
            SetRaw(row, f, px, solid);
            return;
        }
        const TColor under = bitmap.RawToColor(GetRaw(row, f, px));
        TColor mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned c = (color >> shift) & 0xFF, u = (under >> shift) & 0xFF;
            mixed |= static_cast<TColor>((c * a + u * (255 - a) + 127) / 255) << shift;
        }
        SetRaw(row, f, px, bitmap.ColorToRaw(mixed));
    };

    // The union of the boxes drawn into, grown one box at a time.
    TRect inked;
    auto include = [&inked](const TRect& box) {
        if (box.IsEmpty()) return;
        inked = inked.IsEmpty() ? box
                                : TRect{std::min(inked.Left, box.Left), std::min(inked.Top, box.Top),
                                        std::max(inked.Right, box.Right), std::max(inked.Bottom, box.Bottom)};
    };
    int penX = left;
    std::string_view rest = text;
    while (!rest.empty()) {
        const TGlyph& g = face.Glyph(NextCodePoint(rest));
        const int gx = penX + g.Left, gy = baseline - g.Top;
        const TRect box = TRect{gx, gy, gx + g.Width, gy + g.Height}.Intersect(clip);
        include(box);
        for (int py = box.Top; py < box.Bottom; ++py) {
            const std::uint8_t* cov = g.Coverage.data() + static_cast<std::size_t>(py - gy) * g.Width;
            for (int px = box.Left; px < box.Right; ++px) {
                const unsigned a = cov[px - gx];
                if (a != 0) blend(px, py, a);
            }
        }
        penX += g.Advance;
    }

    // Underline and strike-out run the whole advance width.
    const TFontStyles style = Font.Style();
    const int lineTops[2] = {style.Contains(fsUnderline) ? baseline + face.UnderlineOffset() : INT_MIN,
                             style.Contains(fsStrikeOut) ? baseline - face.Ascent() / 3 : INT_MIN};
    for (int top : lineTops) {
        if (top == INT_MIN) continue;
        const TRect line = TRect{left, top, penX, top + face.LineThickness()}.Intersect(clip);
        if (!line.IsEmpty()) FillRaw(bitmap, line, solid);
        include(line);
    }
    return inked;
}
