#pragma once
// Which physics layers collide. Every pair collides until it is switched off;
// the matrix is symmetric. Layers outside 0..31 never collide with anything
// (a bad layer number must not reach the bit masks).

#include <array>
#include <cstdint>

#include "platform/physics/physics_types.h"

namespace platform::physics {

class LayerMatrix {
public:
    static bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }

    bool collide(int a, int b) const {
        if (!valid(a) || !valid(b)) return false;
        return (rows_[index(a)] & bit(b)) != 0u;
    }

    // Returns true if the matrix changed.
    bool set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) return false;
        const bool before = this->collide(a, b);
        if (collide) {
            rows_[index(a)] |= bit(b);
            rows_[index(b)] |= bit(a);
        } else {
            rows_[index(a)] &= ~bit(b);
            rows_[index(b)] &= ~bit(a);
        }
        return before != collide;
    }

    std::uint32_t row(int layer) const { return valid(layer) ? rows_[index(layer)] : 0u; }

private:
    static std::size_t index(int layer) { return static_cast<std::size_t>(layer); }
    static std::uint32_t bit(int layer) { return std::uint32_t{1} << static_cast<unsigned>(layer); }

    std::array<std::uint32_t, kLayerCount> rows_ = [] {
        std::array<std::uint32_t, kLayerCount> all{};
        all.fill(~std::uint32_t{0});
        return all;
    }();
};

}  // namespace platform::physics
