#include "sdl/gl_mipmaps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

// Each texel of the half is the mean of its own 2x2 block as 8-bit bilinear filtering takes
// it: each row's pair, then the two rows, each rounded half up.
TEST(HalvedRgba, EachTexelIsItsBlockFilteredRowsFirst) {
    struct Case {
        const char* name;
        std::uint8_t a, b, c, d, mean;
    };
    const Case cases[] = {
        {"equal", 200, 200, 200, 200, 200},
        {"halves round up", 0, 0, 1, 1, 1},
        {"a quarter rounds up twice", 0, 0, 0, 1, 1},
        {"rows before columns", 0, 1, 2, 1, 2}, // columns first would give 1
        {"two and a half", 1, 2, 3, 4, 3},
        {"full range", 0, 255, 0, 255, 128},
        {"top", 255, 255, 255, 254, 255},
    };
    for (const Case& k : cases) {
        // One channel carries the case; the others stay constant, so channels must not mix.
        const Pixels rgba = {k.a, 10, 20, 30, k.b, 10, 20, 30, //
                             k.c, 10, 20, 30, k.d, 10, 20, 30};
        EXPECT_EQ(sky::halvedRgba(rgba.data(), 2, 2), (Pixels{k.mean, 10, 20, 30})) << k.name;
    }
}

TEST(HalvedRgba, BlocksComeFromTheirOwnRowsAndColumns) {
    // 4x2: the left block is all 0 and 4, the right block all 100 and 200, by rows.
    Pixels rgba;
    for (const std::uint8_t value : {0, 0, 100, 100, 4, 4, 200, 200}) {
        rgba.insert(rgba.end(), {value, value, value, 255});
    }
    EXPECT_EQ(sky::halvedRgba(rgba.data(), 4, 2), (Pixels{2, 2, 2, 255, 150, 150, 150, 255}));
}

} // namespace
