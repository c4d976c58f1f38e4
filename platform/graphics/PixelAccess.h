// Inline helpers for the drawing code: loads, stores and colour packing of raw pixels in rows.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <cstring>

namespace PixelAccess {

// Rows are byte arrays; these go through memcpy so any alignment and aliasing is fine, and the
// compiler turns them into plain loads and stores.
inline std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(std::uint8_t* p, std::uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Widens a channel of n bits to 8 by repeating its top bits, so full scale stays full scale.
inline std::uint32_t Widen5(std::uint32_t v) {
    return (v << 3) | (v >> 2);
}
inline std::uint32_t Widen6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}

inline std::uint16_t Pack565(TColor c) {
    return static_cast<std::uint16_t>(((c & 0xF8) << 8) | ((c & 0xFC00) >> 5) | ((c >> 19) & 0x1F));
}
inline TColor Unpack565(std::uint32_t p) {
    return Widen5((p >> 11) & 0x1F) | (Widen6((p >> 5) & 0x3F) << 8) | (Widen5(p & 0x1F) << 16);
}
inline std::uint16_t Pack555(TColor c) {
    return static_cast<std::uint16_t>(((c & 0xF8) << 7) | ((c & 0xF800) >> 6) | ((c >> 19) & 0x1F));
}
inline TColor Unpack555(std::uint32_t p) {
    return Widen5((p >> 10) & 0x1F) | (Widen5((p >> 5) & 0x1F) << 8) | (Widen5(p & 0x1F) << 16);
}
// 24- and 32-bit pixels hold 0x00RRGGBB; a TColor is 0x00BBGGRR.
inline std::uint32_t SwapRB(std::uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline std::uint32_t GetRaw(const std::uint8_t* row, TPixelFormat format, int x) {
    switch (format) {
    case pf1bit:
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case pf4bit:
        return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case pf8bit:
        return row[x];
    case pf15bit:
    case pf16bit:
        return Load16(row + 2 * static_cast<std::ptrdiff_t>(x));
    case pf24bit: {
        const std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    case pf32bit:
        return Load32(row + 4 * static_cast<std::ptrdiff_t>(x));
    }
    return 0;
}

inline void SetRaw(std::uint8_t* row, TPixelFormat format, int x, std::uint32_t v) {
    switch (format) {
    case pf1bit: {
        const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>((v & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        return;
    }
    case pf4bit: {
        std::uint8_t& b = row[x >> 1];
        b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (v & 0x0F))
                    : static_cast<std::uint8_t>((b & 0x0F) | ((v & 0x0F) << 4));
        return;
    }
    case pf8bit:
        row[x] = static_cast<std::uint8_t>(v);
        return;
    case pf15bit:
    case pf16bit:
        Store16(row + 2 * static_cast<std::ptrdiff_t>(x), static_cast<std::uint16_t>(v));
        return;
    case pf24bit: {
        std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        return;
    }
    case pf32bit:
        Store32(row + 4 * static_cast<std::ptrdiff_t>(x), v);
        return;
    }
}

// The bits a raw value of the format may use (the mask bitwise raster operations keep).
inline std::uint32_t RawMask(TPixelFormat format) {
    switch (format) {
    case pf1bit:
        return 0x1;
    case pf4bit:
        return 0xF;
    case pf8bit:
        return 0xFF;
    case pf15bit:
        return 0x7FFF;
    case pf16bit:
        return 0xFFFF;
    case pf24bit:
        return 0xFFFFFF;
    case pf32bit:
        return 0xFFFFFFFF;
    }
    return 0;
}

} // namespace PixelAccess
