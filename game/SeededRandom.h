// The game's own pseudo-random generator: small, fast, and the same sequence on every compiler.
#pragma once

#include "game/RandomSource.h"

#include <cstdint>

// splitmix64 for the bits, rejection sampling for unbiased ranges. The standard library's
// distributions are left out on purpose: their output differs between library versions, and a seed
// must deal the same board wherever the game is built.
class TSeededRandom final : public TRandomSource {
public:
    explicit TSeededRandom(std::uint64_t seed = 0) : FState(seed) {}

    void Reseed(std::uint64_t seed) override { FState = seed; }
    std::int32_t Draw(std::int32_t range) override;

private:
    std::uint64_t Next();

    std::uint64_t FState;
};
