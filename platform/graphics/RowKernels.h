// Whole-row pixel kernels of our own: copying a row, filling one with a repeated pattern, and
// widening 5-6-5 pixels to 32 bits. The drawing code's hot paths run on these.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies `bytes` bytes from `source` to `dest`; the two must not overlap. Any length and any
// alignment. Unlike the C library's memcpy, the speed does not depend on which strategy the
// library picks for the length (on some processors its `rep movsb` path is many times slower for
// rows of a few kilobytes).
void CopyRow(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes);

// Fills `bytes` bytes from `dest` with the four bytes of `pattern` (lowest byte first) repeated
// from `dest` on: a 32-bit pixel as it stands, a 16-bit pixel twice, an 8-bit one four times.
// `bytes` need not be a multiple of four: the pattern stops wherever the row ends.
void FillRow(std::uint8_t* dest, std::uint32_t pattern, std::size_t bytes);

// `count` 5-6-5 pixels onto 32-bit pixels 0x00RRGGBB, each channel widened by repeating its top
// bits (so 5-6-5 white becomes white). Rows are byte arrays: any alignment; no overlap.
void Row565To32(const std::uint8_t* source, std::uint8_t* dest, std::size_t count);

// The instruction sets the kernels are written for. The best one the processor has is used; tests
// and benchmarks may ask for a lower one, to check and measure each.
enum TRowKernelLevel : std::uint8_t {
    rkPortable, // plain C++
    rkSse2,     // 16-byte vectors, every x86-64 processor
    rkAvx2,     // 32-byte vectors
};
TRowKernelLevel BestRowKernelLevel();
TRowKernelLevel RowKernelLevel();
// Uses the given level from now on (at most the best); answers the level used before.
TRowKernelLevel SetRowKernelLevel(TRowKernelLevel level);
