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

// What the file and info headers say. Height is the number of rows; TopDown tells that the file
// gave it negative, its rows stored from the top.
struct TBmpHeader {
    std::uint32_t DataOffset = 0;
    std::uint32_t HeaderSize = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool TopDown = false;
    std::uint32_t Planes = 0;
    std::uint32_t BitCount = 0;
    std::uint32_t Compression = BiRgb;
    std::uint32_t ColorsUsed = 0;
    std::size_t PaletteEntrySize = 4; // the core header's entries have no fourth byte
    std::size_t AfterHeader = 0;      // where the palette (or the masks of a 40-byte header) starts
    std::uint32_t Masks[3] = {0, 0, 0};
    bool HasMasks = false;
};

// The 12-byte header of the oldest files: 16-bit sizes, three-byte palette entries.
void ReadCoreHeader(const TReader& in, TBmpHeader& h) {
    if (!in.Has(FileHeaderSize, 12)) Fail("truncated header");
    h.Width = in.U16(18);
    h.Height = in.U16(20);
    h.Planes = in.U16(22);
    h.BitCount = in.U16(24);
    h.PaletteEntrySize = 3;
}

// BI_BITFIELDS masks: after a 40-byte header, inside any later one.
void ReadColourMasks(const TReader& in, TBmpHeader& h) {
    const std::size_t maskOffset = FileHeaderSize + 40;
    if (h.HeaderSize == 40) {
        if (!in.Has(maskOffset, 12)) Fail("truncated colour masks");
        h.AfterHeader += 12;
    }
    for (int i = 0; i < 3; ++i) {
        h.Masks[i] = in.U32(maskOffset + 4 * static_cast<std::size_t>(i));
    }
    h.HasMasks = true;
}

// The 40-byte header and its later, longer versions, whose first 40 bytes are the same.
void ReadInfoHeader(const TReader& in, TBmpHeader& h) {
    if (!in.Has(FileHeaderSize, h.HeaderSize)) Fail("truncated header");
    h.Width = in.S32(18);
    h.Height = in.S32(22);
    h.Planes = in.U16(26);
    h.BitCount = in.U16(28);
    h.Compression = in.U32(30);
    h.ColorsUsed = in.U32(46);
    if (h.Compression == BiBitfields) ReadColourMasks(in, h);
}

bool IsInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

TBmpHeader ReadHeaders(const TReader& in) {
    if (!in.Has(0, FileHeaderSize + 4)) Fail("truncated header");
    if (in.U8(0) != 'B' || in.U8(1) != 'M') Fail("not a bitmap file (no BM signature)");
    TBmpHeader h;
    h.DataOffset = in.U32(10);
    h.HeaderSize = in.U32(FileHeaderSize);
    h.AfterHeader = FileHeaderSize + h.HeaderSize;
    if (h.HeaderSize == 12) {
        ReadCoreHeader(in, h);
    } else if (IsInfoHeaderSize(h.HeaderSize)) {
        ReadInfoHeader(in, h);
    } else {
        Fail("unsupported header size " + std::to_string(h.HeaderSize));
    }
    h.TopDown = h.Height < 0;
    if (h.TopDown) h.Height = -h.Height;
    return h;
}

// The checks that need no more than the headers, in the order a damaged file meets them.
void CheckHeader(const TBmpHeader& h) {
    if (h.Planes != 1) Fail("invalid plane count " + std::to_string(h.Planes));
    if (h.Width <= 0 || h.Height <= 0) {
        Fail("invalid size " + std::to_string(h.Width) + " x " + std::to_string(h.Height));
    }
    if (h.Width > MaxSide || h.Height > MaxSide) Fail("picture too large");
    if (h.Compression != BiRgb && h.Compression != BiBitfields) {
        Fail("unsupported compression " + std::to_string(h.Compression));
    }
    if (h.Compression == BiBitfields && h.BitCount != 16 && h.BitCount != 32) {
        Fail("colour masks with " + std::to_string(h.BitCount) + " bits per pixel");
    }
}

// The bitmap's format, and whether its pixels must be taken apart through their masks (Generic)
// rather than copied row by row as they are stored.
struct TPixelLayout {
    TPixelFormat Format = pf32bit;
    bool Generic = false;
};

TPixelLayout PixelLayoutOf(const TBmpHeader& h) {
    TPixelLayout layout;
    const std::uint32_t* m = h.Masks;
    switch (h.BitCount) {
    case 1:
        layout.Format = pf1bit;
        break;
    case 4:
        layout.Format = pf4bit;
        break;
    case 8:
        layout.Format = pf8bit;
        break;
    case 16:
        if (!h.HasMasks || (m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F)) {
            layout.Format = pf15bit;
        } else if (m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F) {
            layout.Format = pf16bit;
        } else {
            layout.Format = pf32bit;
        }
        break;
    case 24:
        layout.Format = pf24bit;
        break;
    case 32:
        layout.Format = pf32bit;
        break;
    default:
        Fail("unsupported bit count " + std::to_string(h.BitCount));
    }
    const bool usual32 = h.BitCount == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
    layout.Generic = h.HasMasks && layout.Format != pf15bit && layout.Format != pf16bit && !usual32;
    return layout;
}

// The palette of a palette format (all the entries the bit count allows when the header names
// no count); empty for the others.
std::vector<TColor> ReadPalette(const TReader& in, const TBmpHeader& h, TPixelFormat format) {
    std::vector<TColor> palette;
    if (!IsPaletteFormat(format)) return palette;
    const std::uint32_t maxColors = 1u << h.BitCount;
    if (h.ColorsUsed > maxColors) Fail("palette of " + std::to_string(h.ColorsUsed) + " colours");
    const std::uint32_t count = h.ColorsUsed == 0 ? maxColors : h.ColorsUsed;
    if (!in.Has(h.AfterHeader, count * h.PaletteEntrySize)) Fail("truncated palette");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = h.AfterHeader + i * h.PaletteEntrySize;
        palette.push_back(RGB(static_cast<std::uint8_t>(in.U8(at + 2)),
                              static_cast<std::uint8_t>(in.U8(at + 1)),
                              static_cast<std::uint8_t>(in.U8(at))));
    }
    return palette;
}

// The bytes from one stored row to the next, once every row is known to be in the file.
std::int64_t CheckPixelData(const TReader& in, const TBmpHeader& h) {
    const std::int64_t stride = ((h.Width * h.BitCount + 31) / 32) * 4;
    const std::int64_t dataSize = stride * h.Height;
    if (h.DataOffset < FileHeaderSize + 12) Fail("invalid pixel data offset");
    if (!in.Has(h.DataOffset, static_cast<std::size_t>(dataSize))) Fail("truncated pixel data");
    return stride;
}

// Rows whose pixels are stored as the bitmap stores them; 32-bit pixels lose their unused byte.
void CopyRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t rowBytes, TPixelFormat format, int w) {
    std::memcpy(dst, src, rowBytes);
    if (format != pf32bit) return;
    for (int x = 0; x < w; ++x) {
        Store32(dst + 4 * static_cast<std::ptrdiff_t>(x),
                Load32(dst + 4 * static_cast<std::ptrdiff_t>(x)) & 0xFFFFFF);
    }
}

void ReadRows(const TReader& in, const TBmpHeader& h, const TPixelLayout& layout, std::int64_t stride,
              TBitmap& bitmap) {
    const TChannel red(h.Masks[0]), green(h.Masks[1]), blue(h.Masks[2]);
    const int w = bitmap.Width();
    const int rows = bitmap.Height();
    const std::size_t rowBytes = static_cast<std::size_t>((h.Width * h.BitCount + 7) / 8);
    for (int y = 0; y < rows; ++y) {
        const int fileRow = h.TopDown ? y : rows - 1 - y;
        const std::uint8_t* src = in.At(h.DataOffset + static_cast<std::size_t>(fileRow * stride), rowBytes);
        std::uint8_t* dst = bitmap.ScanLine(y);
        if (!layout.Generic) {
            CopyRow(src, dst, rowBytes, layout.Format, w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const auto at = static_cast<std::ptrdiff_t>(x);
            const std::uint32_t p = h.BitCount == 16 ? Load16(src + 2 * at) : Load32(src + 4 * at);
            Store32(dst + 4 * at, (red.Extract(p) << 16) | (green.Extract(p) << 8) | blue.Extract(p));
        }
    }
}

} // namespace

TBitmap ReadBmp(std::span<const std::uint8_t> bytes) {
    const TReader in(bytes);
    const TBmpHeader header = ReadHeaders(in);
    CheckHeader(header);
    const TPixelLayout layout = PixelLayoutOf(header);
    const std::vector<TColor> palette = ReadPalette(in, header, layout.Format);
    const std::int64_t stride = CheckPixelData(in, header);
    TBitmap bitmap(static_cast<int>(header.Width), static_cast<int>(header.Height), layout.Format);
    if (IsPaletteFormat(layout.Format)) bitmap.SetPalette(palette);
    ReadRows(in, header, layout, stride, bitmap);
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
