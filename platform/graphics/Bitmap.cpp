// TBitmap: storage, pixel formats, palettes, the transparent-colour rule and file access.
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/BmpFile.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelAccess.h"
#include "platform/graphics/RowKernels.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace PixelAccess;

// A value outside the enumerators falls through the switch to the final 32. Both 15-bit and 16-bit
// formats take two bytes a pixel, so they share 16.
int BitsPerPixel(TPixelFormat format) {
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    case pf32bit:
        return 32;
    }
    return 32;
}

bool IsPaletteFormat(TPixelFormat format) {
    return format == pf1bit || format == pf4bit || format == pf8bit;
}

// Black and white for pf1bit, the sixteen standard colours for pf4bit, and a 256-entry table for
// pf8bit; any non-palette format gets an empty palette.
std::vector<TColor> DefaultPalette(TPixelFormat format) {
    if (format == pf1bit) return {clBlack, clWhite};
    std::vector<TColor> palette = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                   clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    if (format == pf4bit) return palette;
    if (format != pf8bit) return {};
    // Each channel steps through 0, 51, 102, 153, 204 and 255, giving 216 colours with red varying
    // slowest.
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.push_back(RGB(static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                                      static_cast<std::uint8_t>(b * 51)));
            }
        }
    }
    // 16 + 216 = 232 entries; the rest are greys between the cube's levels.
    for (int i = 0; palette.size() < 256; ++i) {
        // The loop runs 24 times (232 + 24 = 256), giving greys 8, 18, …, 238.
        const auto v = static_cast<std::uint8_t>(8 + i * 10);
        palette.push_back(RGB(v, v, v));
    }
    return palette;
}

namespace {

// Rows are padded to whole 32-bit words; the product is taken in long long so a wide 32-bit row
// cannot overflow. For example, width 3 in pf24bit is 72 bits, rounded up to 3 words, so 12 bytes;
// width 10 in pf1bit gives 4 bytes.
int StrideFor(int width, TPixelFormat format) {
    const long long bits = static_cast<long long>(width) * BitsPerPixel(format);
    return static_cast<int>(((bits + 31) / 32) * 4);
}

// Storage for `bytes` bytes, left as the allocator gives it: every byte is written before it is
// read, and a large block's pages are only touched (and only then count) when they are.
std::unique_ptr<std::uint8_t[]> NewStorage(std::size_t bytes) {
    // Zero bytes (zero width or height) gives no storage at all, and callers test FPixels or the
    // returned pointer for null before touching pixels.
    if (bytes == 0) return nullptr;
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
#else
    // The browser build's C++ library predates make_unique_for_overwrite; this is what it does.
    return std::unique_ptr<std::uint8_t[]>(
        new std::uint8_t[bytes]); // NOLINT(cppcoreguidelines-owning-memory)
#endif
}

// The raw value a colour is stored as in a format; in a palette format, the nearest entry of the
// palette.
std::uint32_t RawOf(TColor color, TPixelFormat format, const std::vector<TColor>& palette) {
    // Compare and store the plain RGB form, so a colour given any other way is resolved first.
    color = ColorToRGB(color);
    switch (format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        // Nearest entry by squared distance; an exact match ends the search.
        std::uint32_t best = 0;
        // -1 marks no candidate yet. Because only a strictly smaller distance replaces the best,
        // the first of equally near entries wins, and an empty palette answers index 0.
        long bestDistance = -1;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const TColor p = palette[i];
            const long dr = static_cast<long>(GetRValue(p)) - GetRValue(color);
            const long dg = static_cast<long>(GetGValue(p)) - GetGValue(color);
            const long db = static_cast<long>(GetBValue(p)) - GetBValue(color);
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<std::uint32_t>(i);
                if (d == 0) break;
            }
        }
        return best;
    }
    case pf15bit:
        return Pack555(color);
    case pf16bit:
        return Pack565(color);
    case pf24bit:
    case pf32bit:
        // Turns the 0x00BBGGRR colour into the 0x00RRGGBB value the 24-bit and 32-bit layouts
        // store.
        return SwapRB(color);
    }
    return 0;
}

} // namespace

std::uint64_t TBitmap::NextSerial() {
    // Starts at 1, so a cache can take 0 for an empty slot.
    static std::atomic<std::uint64_t> counter{0};
    // Relaxed ordering suffices because only uniqueness of the returned numbers matters, not their
    // order relative to other memory.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The canvas keeps a reference to this bitmap, which is why copies build a new canvas instead of
// sharing one.
TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
    Reallocate(width, height, format, false);
}

// The copy gets its own canvas, a fresh serial from the member initialiser, generation 0 and no
// listeners, because OnChange is not in the list. CopyBitsFrom relies on the size and format
// fields set here.
TBitmap::TBitmap(const TBitmap& other)
    : Transparent(other.Transparent), FWidth(other.FWidth), FHeight(other.FHeight), FStride(other.FStride),
      FFormat(other.FFormat), FPalette(other.FPalette), FTransparentColor(other.FTransparentColor),
      FTransparentMode(other.FTransparentMode), FCanvas(std::make_unique<TCanvas>(*this)) {
    CopyBitsFrom(other);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) Assign(other);
    return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TBitmap& source) {
    // The guard is required: CopyBitsFrom replaces FBits before reading the source's pixels, so
    // self-assignment would read freed memory.
    if (&source == this) return;
    // A fresh serial makes any cache entry made from the old picture unusable, even if the
    // generation numbers happened to match.
    FSerial = NextSerial();
    ++FGeneration;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    FStride = source.FStride;
    FFormat = source.FFormat;
    CopyBitsFrom(source);
    FPalette = source.FPalette;
    Transparent = source.Transparent;
    FTransparentColor = source.FTransparentColor;
    FTransparentMode = source.FTransparentMode;
    Changed();
}

void TBitmap::Reallocate(int width, int height, TPixelFormat format, bool keepPixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The palette is chosen before any field changes, because PaletteFor compares against the
    // current format and palette.
    std::vector<TColor> palette = PaletteFor(format, keepPixels);
    const int stride = StrideFor(width, format);
    std::unique_ptr<std::uint8_t[]> bits = NewStorage(static_cast<std::size_t>(stride) * height);
    if (bits != nullptr) {
        FillWhite(bits.get(), width, height, stride, format, palette);
        // CopyPixelsTo reads the old rows through the const ScanLine, so the old fields must stay
        // in place until the copy is done. With foreign pixels, this is where they move into owned
        // storage.
        if (keepPixels && FPixels != nullptr) {
            CopyPixelsTo(bits.get(), width, height, stride, format, palette);
        }
    }
    FWidth = width;
    FHeight = height;
    FStride = stride;
    FFormat = format;
    FBits = std::move(bits);
    FPixels = FBits.get();
    FPalette = std::move(palette);
    ++FGeneration;
}

std::vector<TColor> TBitmap::PaletteFor(TPixelFormat format, bool keepPixels) const {
    // Keeping the format and pixels keeps the palette as is. A palette format reached from a
    // non-palette one, from an empty palette, or from more entries than the new format can index
    // starts from the default. For example, 256 entries going to pf4bit gives the sixteen-colour
    // default, while 16 entries going to pf8bit are kept.
    if (format == FFormat && keepPixels) return FPalette;
    if (!IsPaletteFormat(format)) return {};
    if (!IsPaletteFormat(FFormat) || FPalette.empty() ||
        FPalette.size() > (std::size_t{1} << BitsPerPixel(format))) {
        return DefaultPalette(format);
    }
    return FPalette;
}

void TBitmap::FillWhite(std::uint8_t* bits, int width, int height, int stride, TPixelFormat format,
                        const std::vector<TColor>& palette) {
    // The first row is made pixel by pixel (its padding zero), and every other row is a copy of it.
    const std::uint32_t white = RawOf(clWhite, format, palette);
    // Zeroing the whole row first leaves the padding bytes past the last pixel at zero, including
    // the unused bits of a partly filled 1-bit or 4-bit byte.
    FillRow(bits, 0, static_cast<std::size_t>(stride));
    for (int x = 0; x < width; ++x) {
        SetRaw(bits, format, x, white);
    }
    for (int y = 1; y < height; ++y) {
        CopyRow(bits + static_cast<std::size_t>(y) * stride, bits, static_cast<std::size_t>(stride));
    }
}

void TBitmap::CopyPixelsTo(std::uint8_t* bits, int width, int height, int stride, TPixelFormat format,
                           const std::vector<TColor>& palette) const {
    // Only the overlap of the old and new sizes is copied; the rest stays white.
    const int w = std::min(width, FWidth);
    const int h = std::min(height, FHeight);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = ScanLine(y);
        std::uint8_t* dst = bits + static_cast<std::size_t>(y) * stride;
        // Same format with whole-byte pixels copies the row bytes directly. Sub-byte formats keep
        // the raw index pixel by pixel. A format change goes through the colour: the old palette
        // is read by RawToColor, because the fields have not yet changed, and the nearest entry is
        // found in the new palette.
        if (format == FFormat && BitsPerPixel(format) >= 8) {
            CopyRow(dst, src, static_cast<std::size_t>(w) * (BitsPerPixel(format) / 8));
        } else {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t raw = GetRaw(src, FFormat, x);
                SetRaw(dst, format, x, format == FFormat ? raw : RawOf(RawToColor(raw), format, palette));
            }
        }
    }
}

void TBitmap::CopyBitsFrom(const TBitmap& source) {
    // Rows as the format lays them out, whatever the source's rows are apart (foreign memory).
    FStride = StrideFor(source.FWidth, source.FFormat);
    FBits = NewStorage(static_cast<std::size_t>(FStride) * source.FHeight);
    FPixels = FBits.get();
    if (FPixels == nullptr) return;
    // Equal strides allow one copy of the whole block; otherwise each row's FStride bytes are
    // copied. For example, a foreign source 1000 pixels wide with a 4096-byte stride becomes
    // 4000-byte rows here.
    if (source.FStride == FStride) {
        CopyRow(FPixels, source.FPixels, static_cast<std::size_t>(FStride) * source.FHeight);
        return;
    }
    for (int y = 0; y < source.FHeight; ++y) {
        CopyRow(FPixels + static_cast<std::size_t>(y) * FStride, source.ScanLine(y),
                static_cast<std::size_t>(FStride));
    }
}

void TBitmap::UsePixels(std::uint8_t* bits, int width, int height, int stride) {
    // Rows must hold width 32-bit pixels and start on 4-byte boundaries, matching the padding rule
    // of owned storage.
    if (bits == nullptr || width <= 0 || height <= 0 || stride < width * 4 || stride % 4 != 0) {
        throw std::invalid_argument("TBitmap::UsePixels: no pixels, or rows shorter than the width");
    }
    FWidth = width;
    FHeight = height;
    FStride = stride;
    FFormat = pf32bit;
    // Own storage is freed; from now on, a null FBits with non-null FPixels is what marks the
    // pixels as foreign.
    FBits.reset();
    FPixels = bits;
    FPalette.clear();
    Changed();
}

void TBitmap::SetWidth(int width) {
    SetSize(width, FHeight);
}
void TBitmap::SetHeight(int height) {
    SetSize(FWidth, height);
}

void TBitmap::SetSize(int width, int height) {
    // Compared after clamping, so setting -5 on a zero-width bitmap neither reallocates nor fires
    // OnChange.
    if (std::max(width, 0) == FWidth && std::max(height, 0) == FHeight) return;
    Reallocate(width, height, FFormat, true);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == FFormat) return;
    Reallocate(FWidth, FHeight, format, true);
    Changed();
}

std::uint8_t* TBitmap::ScanLine(int y) {
    // The caller may write through the row: whatever was derived from the pixels is now stale.
    ++FGeneration;
    return FPixels + static_cast<std::size_t>(y) * FStride;
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    // The const overload leaves the generation alone; RawPixel and CopyPixelsTo read through it.
    return FPixels + static_cast<std::size_t>(y) * FStride;
}

TCanvas& TBitmap::Canvas() {
    return *FCanvas;
}

std::uint32_t TBitmap::RawPixel(int x, int y) const {
    return GetRaw(ScanLine(y), FFormat, x);
}

void TBitmap::SetRawPixel(int x, int y, std::uint32_t raw) {
    // Goes through the non-const ScanLine, so the generation moves on, but listeners are told only
    // by callers such as SetPixels.
    SetRaw(ScanLine(y), FFormat, x, raw);
}

std::uint32_t TBitmap::ColorToRaw(TColor color) const {
    return RawOf(color, FFormat, FPalette);
}

TColor TBitmap::RawToColor(std::uint32_t raw) const {
    switch (FFormat) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        return raw < FPalette.size() ? FPalette[raw] : clBlack;
    case pf15bit:
        return Unpack555(raw);
    case pf16bit:
        return Unpack565(raw);
    case pf24bit:
    case pf32bit:
        // The mask drops the unused top byte of a 32-bit pixel before the swap back to 0x00BBGGRR.
        return SwapRB(raw & 0xFFFFFF);
    }
    return clBlack;
}

TColor TBitmap::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return CLR_INVALID;
    return RawToColor(RawPixel(x, y));
}

void TBitmap::SetPixels(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    // The colour is stored at the format's precision or as the nearest palette index, so reading
    // it back may give a different colour.
    SetRawPixel(x, y, ColorToRaw(color));
    Changed();
}

void TBitmap::SetPalette(std::vector<TColor> palette) {
    // Ignored without notification for non-palette formats. A longer palette is cut to 2, 16 or
    // 256 entries; the stored indices are left as they are.
    if (!IsPaletteFormat(FFormat)) return;
    const std::size_t limit = std::size_t{1} << BitsPerPixel(FFormat);
    if (palette.size() > limit) palette.resize(limit);
    for (TColor& c : palette) {
        c = ColorToRGB(c);
    }
    FPalette = std::move(palette);
    Changed();
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clBlack;
    if (Monochrome()) return clWhite;
    // Uses the bottom-left pixel, which Pixels reads through the palette or unpacking.
    return Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
    // Does not call Changed, so listeners and the generation are untouched.
    FTransparentColor = color;
    FTransparentMode = tmFixed;
}

void TBitmap::LoadFromBMP(std::span<const std::uint8_t> bytes) {
    // ReadBmp throws before any field is assigned, so a bad file leaves this bitmap untouched. The
    // serial, transparency settings and canvas stay this bitmap's own; only the storage, size,
    // format and palette are taken.
    TBitmap loaded = ReadBmp(bytes);
    FWidth = loaded.FWidth;
    FHeight = loaded.FHeight;
    FStride = loaded.FStride;
    FFormat = loaded.FFormat;
    FBits = std::move(loaded.FBits);
    FPixels = FBits.get();
    FPalette = std::move(loaded.FPalette);
    ++FGeneration;
    Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBMP() const {
    return WriteBmp(*this);
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInvalidGraphic("cannot open \"" + fileName + "\"");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Reaching end of file sets eof and fail on the stream as a matter of course, so only bad
    // marks a real read error.
    if (in.bad()) throw EInvalidGraphic("cannot read \"" + fileName + "\"");
    try {
        LoadFromBMP(bytes);
    } catch (const EInvalidGraphic& e) {
        // Rethrown with the file name in front, so the message says which file was damaged.
        throw EInvalidGraphic(fileName + ": " + e.what());
    }
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    const std::vector<std::uint8_t> bytes = SaveToBMP();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EInvalidGraphic("cannot create \"" + fileName + "\"");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes a failure while writing out buffered bytes show up in the
    // stream state and be reported here.
    out.flush();
    if (!out) throw EInvalidGraphic("cannot write \"" + fileName + "\"");
}
