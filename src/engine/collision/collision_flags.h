/*
 * Packs touch directions into one byte, one bit each: Sides | Below is 5.
 */
#pragma once

#include <cstdint>

namespace sky {

// Where a character controller's last move touched something.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) & std::uint8_t(b));
}
// One shared bit is enough: testing 5 for Sides | Above gives true; testing for None is always
// false.
constexpr bool hasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

} // namespace sky
