// BMP reading and writing, with every header field checked against the bytes actually present.
#include "platform/graphics/BmpFile.h"

#include "platform/graphics/PixelAccess.h"

#include <bit>
#include <string>

using namespace PixelAccess;

namespace {

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::size_t FileHeaderSize = 14;
// Bitmaps larger than this in either direction are refused rather than allocated.
constexpr std::int64_t MaxSide = 32768;

[[noreturn]] void Fail(const std::string& what) {
    throw EInvalidGraphic("BMP: " + what);
}

// Little-endian reads that never pass the end of the bytes.
class TReader {
public:
    explicit TReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= FBytes.size() && count <= FBytes.size() - offset;
    }
    std::uint32_t U8(std::size_t offset) const { return At(offset, 1)[0]; }
    std::uint32_t U16(std::size_t offset) const {
        const std::uint8_t* p = At(offset, 2);
        return p[0] | (static_cast<std::uint32_t>(p[1]) << 8);
    }
    std::uint32_t U32(std::size_t offset) const {
        const std::uint8_t* p = At(offset, 4);
        return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
               (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    const std::uint8_t* At(std::size_t offset, std::size_t count) const {
        if (!Has(offset, count)) Fail("truncated file");
        return FBytes.data() + offset;
    }
    std::size_t Size() const { return FBytes.size(); }

private:
    std::span<const std::uint8_t> FBytes;
};

// One colour channel given by a contiguous bit mask.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Bits = std::popcount(mask);
        if (Bits > 8 || std::countl_zero(mask) + Shift + Bits != 32) Fail("invalid colour masks");
    }
    std::uint32_t Extract(std::uint32_t pixel) const {
        if (Bits == 0) return 0;
        std::uint32_t v = (pixel & Mask) >> Shift;
        // Widen to 8 bits by repeating the top bits.
        std::uint32_t out = 0;
        int filled = 0;
        while (filled < 8) {
            out = (out << Bits) | v;
            filled += Bits;
        }
        return out >> (filled - 8);
    }
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

TBitmap ReadBmp(std::span<const std::uint8_t> bytes) {
    const TReader in(bytes);
    if (!in.Has(0, FileHeaderSize + 4)) Fail("truncated header");
    if (in.U8(0) != 'B' || in.U8(1) != 'M') Fail("not a bitmap file (no BM signature)");
    const std::uint32_t dataOffset = in.U32(10);
    const std::uint32_t headerSize = in.U32(FileHeaderSize);

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    std::size_t afterHeader = FileHeaderSize + headerSize;

    if (headerSize == 12) {
        if (!in.Has(FileHeaderSize, 12)) Fail("truncated header");
        width = in.U16(18);
        height = in.U16(20);
        planes = in.U16(22);
        bitCount = in.U16(24);
        paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        if (!in.Has(FileHeaderSize, headerSize)) Fail("truncated header");
        width = in.S32(18);
        height = in.S32(22);
        planes = in.U16(26);
        bitCount = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
        if (compression == BiBitfields) {
            std::size_t maskOffset = FileHeaderSize + 40;
            if (headerSize == 40) {
                // The three masks follow the header.
                if (!in.Has(maskOffset, 12)) Fail("truncated colour masks");
                afterHeader += 12;
            }
            for (int i = 0; i < 3; ++i) {
                masks[i] = in.U32(maskOffset + 4 * static_cast<std::size_t>(i));
            }
            hasMasks = true;
        }
    } else {
        Fail("unsupported header size " + std::to_string(headerSize));
    }

    if (planes != 1) Fail("invalid plane count " + std::to_string(planes));
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) {
        Fail("invalid size " + std::to_string(width) + " x " + std::to_string(height));
    }
    if (width > MaxSide || height > MaxSide) Fail("picture too large");
    if (compression != BiRgb && compression != BiBitfields) {
        Fail("unsupported compression " + std::to_string(compression));
    }
    if (compression == BiBitfields && bitCount != 16 && bitCount != 32) {
        Fail("colour masks with " + std::to_string(bitCount) + " bits per pixel");
    }

    TPixelFormat format = pf32bit;
    switch (bitCount) {
    case 1:
        format = pf1bit;
        break;
    case 4:
        format = pf4bit;
        break;
    case 8:
        format = pf8bit;
        break;
    case 16:
        if (!hasMasks || (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)) {
            format = pf15bit;
        } else if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
            format = pf16bit;
        } else {
            format = pf32bit;
        }
        break;
    case 24:
        format = pf24bit;
        break;
    case 32:
        format = pf32bit;
        break;
    default:
        Fail("unsupported bit count " + std::to_string(bitCount));
    }
    const bool generic = hasMasks && !(format == pf15bit || format == pf16bit) &&
                         !(bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF);

    std::vector<TColor> palette;
    if (IsPaletteFormat(format)) {
        const std::uint32_t maxColors = 1u << bitCount;
        if (colorsUsed > maxColors) Fail("palette of " + std::to_string(colorsUsed) + " colours");
        const std::uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (!in.Has(afterHeader, count * paletteEntrySize)) Fail("truncated palette");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = afterHeader + i * paletteEntrySize;
            palette.push_back(RGB(static_cast<std::uint8_t>(in.U8(at + 2)),
                                  static_cast<std::uint8_t>(in.U8(at + 1)),
                                  static_cast<std::uint8_t>(in.U8(at))));
        }
    }

    const std::int64_t stride = ((width * bitCount + 31) / 32) * 4;
    const std::int64_t dataSize = stride * height;
    if (dataOffset < FileHeaderSize + 12) Fail("invalid pixel data offset");
    if (!in.Has(dataOffset, static_cast<std::size_t>(dataSize))) Fail("truncated pixel data");

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    TBitmap bitmap(w, h, format);
    if (IsPaletteFormat(format)) bitmap.SetPalette(palette);
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    const std::size_t rowBytes = static_cast<std::size_t>((width * bitCount + 7) / 8);
    for (int y = 0; y < h; ++y) {
        const int fileRow = topDown ? y : h - 1 - y;
        const std::uint8_t* src = in.At(dataOffset + static_cast<std::size_t>(fileRow * stride), rowBytes);
        std::uint8_t* dst = bitmap.ScanLine(y);
        if (!generic) {
            std::memcpy(dst, src, rowBytes);
            if (format == pf32bit) {
                for (int x = 0; x < w; ++x) {
                    Store32(dst + 4 * x, Load32(dst + 4 * x) & 0xFFFFFF);
                }
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = bitCount == 16 ? Load16(src + 2 * x) : Load32(src + 4 * x);
            Store32(dst + 4 * x, (red.Extract(p) << 16) | (green.Extract(p) << 8) | blue.Extract(p));
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> WriteBmp(const TBitmap& bitmap) {
    const TPixelFormat format = bitmap.PixelFormat();
    const int bits = BitsPerPixel(format);
    const bool masks = format == pf16bit;
    const std::size_t paletteSize = bitmap.Palette().size();
    const std::size_t headerEnd = FileHeaderSize + 40 + (masks ? 12 : 0) + paletteSize * 4;
    const int stride = bitmap.BytesPerLine();
    const std::size_t dataSize = static_cast<std::size_t>(stride) * static_cast<std::size_t>(bitmap.Height());

    std::vector<std::uint8_t> out;
    out.reserve(headerEnd + dataSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(headerEnd + dataSize));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(headerEnd));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(bitmap.Width()));
    Put32(out, static_cast<std::uint32_t>(bitmap.Height()));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, masks ? BiBitfields : BiRgb);
    Put32(out, static_cast<std::uint32_t>(dataSize));
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, static_cast<std::uint32_t>(paletteSize));
    Put32(out, 0);
    if (masks) {
        Put32(out, 0xF800);
        Put32(out, 0x07E0);
        Put32(out, 0x001F);
    }
    for (TColor c : bitmap.Palette()) {
        out.push_back(GetBValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetRValue(c));
        out.push_back(0);
    }
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        out.insert(out.end(), row, row + stride);
    }
    return out;
}
