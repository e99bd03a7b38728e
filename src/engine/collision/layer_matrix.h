/*
 * Keeps a 32-bit mask for each layer, with bit n set when it meets layer n, so a pair is tested by
 * an AND of `meets` and `bitOf`.
 */
#pragma once

#include <array>
#include <cstdint>

namespace sky {

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// The layer must be 0..31, since shifting a 32-bit value further is undefined; layer 3 gives 8.
constexpr std::uint32_t layerMask(int layer) {
    return 1u << std::uint32_t(layer);
}

// Which layers each layer meets, with the rule for layers outside the matrix: they meet
// everything.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { m_meets.fill(kAllLayers); }

    static bool valid(int layer) { return layer >= 0 && layer < kLayers; }
    static std::uint32_t bitOf(int layer) { return valid(layer) ? layerMask(layer) : kAllLayers; }

    // Both directions are written to keep the matrix symmetric; a pair with an outside layer is
    // ignored.
    void set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) {
            return;
        }
        setOne(a, b, collide);
        setOne(b, a, collide);
    }
    std::uint32_t meets(int layer) const {
        return valid(layer) ? m_meets[std::size_t(layer)] : kAllLayers;
    }

private:
    void setOne(int a, int b, bool collide) {
        std::uint32_t& mask = m_meets[std::size_t(a)];
        mask = collide ? (mask | layerMask(b)) : (mask & ~layerMask(b));
    }

    std::array<std::uint32_t, kLayers> m_meets{};
};

} // namespace sky
