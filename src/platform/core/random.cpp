/*
 * Expands one 64-bit seed into four state words and derives whole numbers and floats from them.
 * Each draw goes through nextBits, which advances the shared state, so results depend on the order
 * of calls as well as on the seed.
 */
#include "platform/core/random.h"

#include <limits>

namespace platform {
namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // x moves on with each call, so the four words differ and the state cannot be all zero, which
    // would yield zeros forever.
    for (std::uint64_t& word : state_) word = splitMix64(x);
}

std::uint64_t Random::nextBits() {
    // The result is taken from the state before it is advanced.
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17U;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    // Draws above the last whole multiple of the span are redrawn, so every value is equally likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    // For range(0, 6) the limit is 2^64 - 4, a multiple of 6; the top four values are redrawn.
    std::uint64_t bits = nextBits();
    while (bits >= limit) bits = nextBits();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(bits % span));
}

float Random::value() {
    constexpr float steps = 16777215.0f;  // 2^24 - 1: both 0 and 1 can come out
    return static_cast<float>(nextBits() >> 40U) / steps;
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
