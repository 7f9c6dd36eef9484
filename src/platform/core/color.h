#pragma once
// A colour with components from 0 to 1, shared by sprites, texts and images.

#include <cstdint>

namespace platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    // From 0-255 components, as colours are written in the scenes ("190, 191, 190, 255").
    static constexpr Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    static constexpr Color white(float alpha = 1.0f) { return {1.0f, 1.0f, 1.0f, alpha}; }
    static constexpr Color black(float alpha = 1.0f) { return {0.0f, 0.0f, 0.0f, alpha}; }
};

}  // namespace platform
