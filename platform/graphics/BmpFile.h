// Reading and writing the BMP picture file format.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

// Reads 1, 4 and 8 bits with a palette, 16 bits (5-5-5 as stored without masks, or any masks
// given with BI_BITFIELDS), 24 and 32 bits; bottom-up and top-down rows; the core, 40-byte and
// later header versions. The bitmap gets the matching pixel format: pf15bit and pf16bit for the two
// usual 16-bit layouts, pf32bit for other masks. Anything damaged, truncated or unsupported throws
// EInvalidGraphic with a message saying what; nothing is read outside the given bytes.
TBitmap ReadBmp(std::span<const std::uint8_t> bytes);

// Writes the bitmap bottom-up with a 40-byte header: palette formats with their palette, pf15bit
// and 24/32 bits uncompressed, pf16bit with its 5-6-5 masks.
std::vector<std::uint8_t> WriteBmp(const TBitmap& bitmap);
