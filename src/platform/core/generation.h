#pragma once
// A number that tells one state of a value from every other in the process:
// a cache that kept what it found in the value (a pointer into it, say) may
// use it again while the value's generation is the same.
//
// A new value, a copy, the target of an assignment and the source of a move
// each take a fresh number, as does renew() when the value changes: no two
// values, and no two states of one value, ever share one.

#include <atomic>
#include <cstdint>

namespace platform {

class Generation {
public:
    Generation() noexcept : value_(next()) {}
    Generation(const Generation&) noexcept : value_(next()) {}
    Generation(Generation&& other) noexcept : value_(next()) { other.renew(); }
    Generation& operator=(const Generation&) noexcept {
        renew();
        return *this;
    }
    Generation& operator=(Generation&& other) noexcept {
        renew();
        other.renew();
        return *this;
    }
    ~Generation() = default;

    void renew() noexcept { value_ = next(); }
    std::uint64_t value() const noexcept { return value_; }

private:
    static std::uint64_t next() noexcept {
        static std::atomic<std::uint64_t> made{0};
        return ++made;
    }
    std::uint64_t value_;
};

}  // namespace platform
