// A SplitMix64 sequence: a Weyl step and two multiply-xorshift rounds, integer arithmetic only, so
// every compiler gives the same numbers; draws below a range reject the biased top of the 64 bits.
#include "game/SeededRandom.h"

#include <cassert>

std::uint64_t TSeededRandom::Next() {
    FState += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int32_t TSeededRandom::Draw(std::int32_t range) {
    assert(range >= 1);
    const auto span = static_cast<std::uint64_t>(range);
    // Values at or above the largest multiple of span would favour the low results; draw again.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = Next();
    while (bits >= limit) {
        bits = Next();
    }
    return static_cast<std::int32_t>(bits % span);
}
