#pragma once
// Seedable random numbers (xoshiro256**). The same seed gives the same sequence
// on every platform, so headless runs with --seed repeat exactly.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // A whole number from minInclusive up to, not including, maxExclusive, as the
    // game draws a pattern index: range(0, 6) gives 0 to 5. An empty range
    // (max <= min) gives minInclusive.
    int range(int minInclusive, int maxExclusive);
    // A float from min to max, both ends included.
    float range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    float value();
    // [-1, 1], both ends included.
    float signedUnit() { return value() * 2.0f - 1.0f; }

    std::uint64_t nextBits();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_[4] = {0, 0, 0, 0};
};

}  // namespace platform
