// Blit: one small dispatcher over kernels, each a loop written for one case worth its own, and
// the general per-pixel path last, which serves every case and is the kernels' reference.
//
// Every path samples by the same rule: destination pixel i takes the source pixel under its
// centre, and the column positions are worked out once per copy (TAxisTable), so the kernels
// differ only in how a row's pixels are loaded and stored. A kernel never changes which pixels
// are written or what they become: the tests hold each one to BlitEachPixel.
#include "platform/graphics/Blit.h"

#include "platform/graphics/PixelAccess.h"
#include "platform/graphics/RowKernels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace PixelAccess;

namespace {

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

// One copy as the kernels see it: the destination rectangle's visible part and the source
// column under each of its columns, worked out once by the dispatcher.
struct TBlitJob {
    TBitmap& Dest;
    const TBitmap& Source;           // a snapshot of it when source and destination are one bitmap
    TRect D;                         // destination, device pixels
    TRect S;                         // source
    TRect Visible;                   // the part of D inside the clip
    const std::vector<int>& Columns; // per visible column: the source column, -1 outside the source
    TBlitMode Mode;
    // No key colour to look for, and every sampled column inside the source.
    bool Opaque = false;
    bool Unscaled = false;
    // Both bitmaps store a pixel in the same whole bytes, so a row's bytes can be copied as they are.
    bool SameLayout = false;

    bool Formats(TPixelFormat from, TPixelFormat to) const {
        return Source.PixelFormat() == from && Dest.PixelFormat() == to;
    }
    std::size_t Count() const { return Columns.size(); }
};

// Calls row(y, sy) for each visible destination row y whose source row sy lies inside the source,
// top to bottom. The source rows never go back up, so the rows inside form one run.
template <class TRowFn> void ForEachSourceRow(const TBlitJob& job, TRowFn row) {
    TSampler sampler(job.Visible.Top - job.D.Top, job.D.Height(), job.S.Top, job.S.Height());
    for (int y = job.Visible.Top; y < job.Visible.Bottom; ++y, sampler.Next()) {
        const int sy = sampler.Current();
        if (sy < 0 || sy >= job.Source.Height()) continue;
        row(y, sy);
    }
}

// One destination row, pixel by pixel, from the source row: the key colour left out or
// replaced, every other pixel through the converter; columns outside the source are skipped.
void BlitRowEachPixel(const TBlitJob& job, const TRawConverter& convert, const std::uint8_t* sourceRow,
                      std::uint8_t* destRow) {
    const TPixelFormat sf = job.Source.PixelFormat();
    const TPixelFormat df = job.Dest.PixelFormat();
    for (std::size_t i = 0; i < job.Count(); ++i) {
        const int sx = job.Columns[i];
        if (sx < 0) continue;
        const int x = job.Visible.Left + static_cast<int>(i);
        const std::uint32_t raw = GetRaw(sourceRow, sf, sx);
        if (job.Mode.Kind != TBlitMode::bmOpaque && job.Source.RawToColor(raw) == job.Mode.Key) {
            if (job.Mode.Kind == TBlitMode::bmReplaceKey) SetRaw(destRow, df, x, job.Mode.Replacement);
            continue;
        }
        SetRaw(destRow, df, x, convert(raw));
    }
}

// The visible rows whose source row lies inside the picture, sampled into 5-6-5 four rows at a
// time (each column offset loaded once for the four), the rest one by one. Row sy of the picture
// starts at firstRow + sy * stride; fetch(row, column) gives a pixel's 5-6-5 value.
template <class TPixel, class TFetch>
void SampleRowsInto565(const TBlitJob& job, const TPixel* firstRow, std::ptrdiff_t stride, TFetch fetch) {
    TAxisTable& rows = Scratch().Rows;
    rows.Sample(job.Visible.Top - job.D.Top, job.Visible.Height(), job.D.Height(), job.S.Top, job.S.Height(),
                job.Source.Height());
    std::uint8_t* destBits =
        job.Dest.ScanLine(job.Visible.Top) + 2 * static_cast<std::ptrdiff_t>(job.Visible.Left);
    const auto destStride = static_cast<std::ptrdiff_t>(job.Dest.BytesPerLine());
    const int* xs = job.Columns.data();
    const std::size_t n = job.Count();
    const TPixel* sourceRows[4];
    std::uint8_t* destRows[4];
    int grouped = 0;
    for (std::size_t r = 0; r < rows.Index.size(); ++r) {
        const int sy = rows.Index[r];
        if (sy < 0) continue; // outside the picture: the row stays as it was
        sourceRows[grouped] = firstRow + sy * stride;
        destRows[grouped] = destBits + static_cast<std::ptrdiff_t>(r) * destStride;
        if (++grouped == 4) {
            SampleRows565<4>(sourceRows, destRows, xs, n, fetch);
            grouped = 0;
        }
    }
    for (int r = 0; r < grouped; ++r) {
        SampleRows565<1>(sourceRows + r, destRows + r, xs, n, fetch);
    }
}

// A palette picture onto 5-6-5 (a piece in its cell): from its 5-6-5 copy, one load a pixel, or
// when it is too large to keep one, through the palette's 5-6-5 table.
void BlitPaletteTo565(const TBlitJob& job) {
    if (const TConverted565* converted = Converted565(job.Source)) {
        SampleRowsInto565(job, converted->Pixels.data(), converted->Width,
                          [](const std::uint16_t* row, std::size_t a) { return row[a]; });
        return;
    }
    const std::uint16_t* lut = Palette565(job.Source.Palette());
    SampleRowsInto565(job, job.Source.ScanLine(0), static_cast<std::ptrdiff_t>(job.Source.BytesPerLine()),
                      [lut](const std::uint8_t* row, std::size_t a) { return lut[row[a]]; });
}

// Unscaled between equal layouts: each row one copy.
void CopyRows(const TBlitJob& job) {
    const auto bytesPerPixel = static_cast<std::size_t>(BitsPerPixel(job.Dest.PixelFormat()) / 8);
    const std::size_t sourceOffset = static_cast<std::size_t>(job.Columns[0]) * bytesPerPixel;
    const std::size_t destOffset = static_cast<std::size_t>(job.Visible.Left) * bytesPerPixel;
    const std::size_t bytes = job.Count() * bytesPerPixel;
    ForEachSourceRow(job, [&](int y, int sy) {
        CopyRow(job.Dest.ScanLine(y) + destOffset, job.Source.ScanLine(sy) + sourceOffset, bytes);
    });
}

// Unscaled 5-6-5 onto 32 bits (a form's screen): whole rows, eight pixels at a time.
void Blit565To32(const TBlitJob& job) {
    ForEachSourceRow(job, [&](int y, int sy) {
        Row565To32(job.Source.ScanLine(sy) + 2 * static_cast<std::size_t>(job.Columns[0]),
                   job.Dest.ScanLine(y) + 4 * static_cast<std::size_t>(job.Visible.Left), job.Count());
    });
}

// Any other opaque copy: each source row converted pixel by pixel once; an enlarged row that
// repeats the one above it is copied from there.
void BlitConvertedRows(const TBlitJob& job) {
    const TRawConverter convert(job.Source, job.Dest);
    const auto bytesPerPixel = static_cast<std::size_t>(BitsPerPixel(job.Dest.PixelFormat()) / 8);
    const std::size_t offset = static_cast<std::size_t>(job.Visible.Left) * bytesPerPixel;
    int previousSy = -1;
    ForEachSourceRow(job, [&](int y, int sy) {
        std::uint8_t* destRow = job.Dest.ScanLine(y);
        // The rows inside the source form one run, so the row drawn last is the one above.
        if (sy == previousSy && bytesPerPixel > 0) {
            CopyRow(destRow + offset, job.Dest.ScanLine(y - 1) + offset, job.Count() * bytesPerPixel);
            return;
        }
        previousSy = sy;
        BlitRowEachPixel(job, convert, job.Source.ScanLine(sy), destRow);
    });
}

// The general path: every format pair and every mode, one pixel at a time.
void BlitRows(const TBlitJob& job) {
    const TRawConverter convert(job.Source, job.Dest);
    ForEachSourceRow(job, [&](int y, int sy) {
        BlitRowEachPixel(job, convert, job.Source.ScanLine(sy), job.Dest.ScanLine(y));
    });
}

// The cases worth a loop of their own, most frequent first; the general path takes the rest.
void Dispatch(const TBlitJob& job) {
    if (job.Opaque && job.Formats(pf8bit, pf16bit)) return BlitPaletteTo565(job);
    if (job.Opaque && job.Unscaled && job.SameLayout) return CopyRows(job);
    if (job.Opaque && job.Unscaled && job.Formats(pf16bit, pf32bit)) return Blit565To32(job);
    if (job.Opaque) return BlitConvertedRows(job);
    BlitRows(job);
}

// Clips, reads a copy within one bitmap from a snapshot, samples the columns and describes the
// job; `run` does the copy.
template <class TRun>
void PrepareAndRun(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& sourceIn, const TRect& s,
                   const TBlitMode& mode, TRun run) {
    const TRect visible = d.Intersect(clip);
    if (visible.IsEmpty()) return;
    // A copy within one bitmap reads from a snapshot, so overlapping areas copy as they were.
    std::optional<TBitmap> snapshot;
    if (&sourceIn == &dest) snapshot.emplace(sourceIn);
    const TBitmap& source = snapshot ? *snapshot : sourceIn;

    TAxisTable& columns = Scratch().Columns;
    columns.Sample(visible.Left - d.Left, visible.Width(), d.Width(), s.Left, s.Width(), source.Width());
    const TPixelFormat sf = source.PixelFormat();
    const TPixelFormat df = dest.PixelFormat();
    TBlitJob job{dest, source, d, s, visible, columns.Index, mode};
    job.Opaque = mode.Kind == TBlitMode::bmOpaque && columns.AllInside;
    job.Unscaled = d.Width() == s.Width() && d.Height() == s.Height();
    job.SameLayout =
        sf == df && BitsPerPixel(df) >= 8 && (!IsPaletteFormat(sf) || source.Palette() == dest.Palette());
    run(job);
}

} // namespace

void Blit(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& source, const TRect& s,
          const TBlitMode& mode) {
    PrepareAndRun(dest, d, clip, source, s, mode, Dispatch);
}

void BlitEachPixel(TBitmap& dest, const TRect& d, const TRect& clip, const TBitmap& source, const TRect& s,
                   const TBlitMode& mode) {
    PrepareAndRun(dest, d, clip, source, s, mode, BlitRows);
}
