// The pseudo-random generator a deal draws from, as an interface so a test can script the draws.
#pragma once

#include <cstdint>

class TRandomSource {
public:
    virtual ~TRandomSource() = default;

    // Starts a fresh sequence from seed; the same seed always gives the same sequence.
    virtual void Reseed(std::uint64_t seed) = 0;

    // A uniformly distributed whole number from 0 to range - 1; range is at least 1.
    virtual std::int32_t Draw(std::int32_t range) = 0;
};
