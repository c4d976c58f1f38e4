// The row kernels at every instruction-set level this processor has, against byte-by-byte
// references: every short length and every alignment of both ends, the bytes around the row left
// alone, and every 5-6-5 value widened.
#include "platform/graphics/RowKernels.h"

#include "platform/graphics/PixelAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs `check` once at each level up to the best, and puts the level back.
template <class TCheck> void AtEveryLevel(TCheck check) {
    // The level in force is saved and put back afterwards, so later tests keep it whatever this
    // one set; an ASSERT inside check only leaves the lambda, so the restore still runs.
    const TRowKernelLevel before = RowKernelLevel();
    // The level is counted as an int and cast back, so every value from rkPortable up to and
    // including BestRowKernelLevel() is tried.
    for (int level = rkPortable; level <= BestRowKernelLevel(); ++level) {
        SetRowKernelLevel(static_cast<TRowKernelLevel>(level));
        SCOPED_TRACE("level " + std::to_string(level));
        check();
    }
    SetRowKernelLevel(before);
}

// The same seed always gives the same bytes, so a failure repeats; each byte is bits 16 to 23 of
// the 32-bit state, which wraps modulo 2^32 as unsigned arithmetic.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

// Lengths across the short moves, one to a few vectors and the unrolled loops, and a long row.
std::vector<std::size_t> Lengths() {
    std::vector<std::size_t> lengths;
    // Every length from 0 to 200 covers the empty row and every tail length left over after whole
    // vectors.
    for (std::size_t n = 0; n <= 200; ++n) {
        lengths.push_back(n);
    }
    // 3840 is a multiple of 64, and 3843 leaves a three-byte tail after it.
    lengths.push_back(3840);
    lengths.push_back(3843);
    return lengths;
}

constexpr std::size_t MaxOffset = 40; // beyond the widest vector's alignment on both sides

TEST(RowKernels, CopyRowCopiesExactlyTheRowAtAnyLengthAndAlignment) {
    AtEveryLevel([] {
        for (const std::size_t n : Lengths()) {
            // The source has MaxOffset spare bytes so reading n bytes from any offset below 40
            // stays in bounds; the destination has MaxOffset on each side, so a stray write before
            // or after the row lands in guard bytes. The two seeds differ, so a copy from the
            // wrong place shows.
            const std::vector<std::uint8_t> source = Bytes(n + MaxOffset, 1);
            const std::vector<std::uint8_t> start = Bytes(n + 2 * MaxOffset, 2);
            for (std::size_t from = 0; from < MaxOffset; ++from) {
                for (std::size_t to = 0; to < MaxOffset; ++to) {
                    std::vector<std::uint8_t> dest = start;
                    CopyRow(dest.data() + to, source.data() + from, n);
                    std::vector<std::uint8_t> expected = start;
                    for (std::size_t i = 0; i < n; ++i) {
                        expected[to + i] = source[from + i];
                    }
                    // Comparing the whole buffer also proves the guard bytes untouched; ASSERT
                    // ends this level at the first mismatch instead of reporting thousands.
                    ASSERT_EQ(dest, expected) << n << " bytes from offset " << from << " to offset " << to;
                }
            }
        }
    });
}

TEST(RowKernels, FillRowRepeatsThePatternFromTheRowsStart) {
    AtEveryLevel([] {
        // The patterns have all bytes equal, four distinct bytes so their order shows, and high
        // bits set.
        for (const std::uint32_t pattern : {0x00000000u, 0x12345678u, 0xFFFFFFFFu, 0x80FF0001u}) {
            for (const std::size_t n : Lengths()) {
                const std::vector<std::uint8_t> start = Bytes(n + 2 * MaxOffset, 3);
                for (std::size_t to = 0; to < MaxOffset; ++to) {
                    std::vector<std::uint8_t> dest = start;
                    FillRow(dest.data() + to, pattern, n);
                    std::vector<std::uint8_t> expected = start;
                    for (std::size_t i = 0; i < n; ++i) {
                        // Byte i of the row is byte i % 4 of the pattern, least significant first,
                        // counted from the row's start whatever `to` is: for 0x12345678, i = 0
                        // gives 0x78 and i = 5 gives 0x56.
                        expected[to + i] = static_cast<std::uint8_t>(pattern >> (8 * (i % 4)));
                    }
                    ASSERT_EQ(dest, expected)
                        << std::hex << pattern << std::dec << ", " << n << " bytes at offset " << to;
                }
            }
        }
    });
}

TEST(RowKernels, Row565To32WidensEveryValueAsTheColourRule) {
    AtEveryLevel([] {
        // Every 5-6-5 value once, then short rows at every alignment, each beside guard bytes.
        std::vector<std::uint8_t> all(2 * 65536);
        for (std::uint32_t v = 0; v < 65536; ++v) {
            PixelAccess::Store16(all.data() + 2 * v, static_cast<std::uint16_t>(v));
        }
        std::vector<std::uint8_t> wide(4 * 65536);
        Row565To32(all.data(), wide.data(), 65536);
        for (std::uint32_t v = 0; v < 65536; ++v) {
            // Each 32-bit result must be Unpack565's colour with red and blue exchanged by SwapRB.
            ASSERT_EQ(PixelAccess::Load32(wide.data() + 4 * v),
                      PixelAccess::SwapRB(PixelAccess::Unpack565(v)))
                << "value " << v;
        }
        const std::vector<std::uint8_t> source = Bytes(2 * 64 + MaxOffset, 4);
        const std::vector<std::uint8_t> start = Bytes(4 * 64 + 2 * MaxOffset, 5);
        for (std::size_t count = 0; count <= 64; ++count) {
            for (std::size_t from = 0; from < MaxOffset; ++from) {
                // Stepping by 3 gives 14 destination offsets that still reach every remainder
                // modulo 4.
                for (std::size_t to = 0; to < MaxOffset; to += 3) {
                    std::vector<std::uint8_t> dest = start;
                    Row565To32(source.data() + from, dest.data() + to, count);
                    std::vector<std::uint8_t> expected = start;
                    for (std::size_t i = 0; i < count; ++i) {
                        // The reference loads each 16-bit pixel through PixelAccess at its
                        // unaligned address, so it does not depend on alignment itself.
                        const TColor c =
                            PixelAccess::Unpack565(PixelAccess::Load16(source.data() + from + 2 * i));
                        PixelAccess::Store32(expected.data() + to + 4 * i, PixelAccess::SwapRB(c));
                    }
                    ASSERT_EQ(dest, expected) << count << " pixels from offset " << from << " to " << to;
                }
            }
        }
    });
}

} // namespace
