/*
 * Checks the scale that shrinks a text block to fit its room against a table of sizes, where a
 * room side of 0 sets no limit.
 */
#include "platform/render/text_style.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFitScale, ShrinksABlockOnlyWhereItsRoomIsTooSmall) {
    const struct {
        const char* name;
        sky::Vec2 room;
        sky::Vec2 block;
        float most; // the scale may be at most this
        // The scale may fall a little below the exact ratio, which is 1/2 = 0.5 for "too wide",
        // but not above it.
        float least;
    } cases[] = {
        {"fits", {2.0f, 1.0f}, {1.5f, 0.5f}, 1.0f, 1.0f},
        {"unbounded", {0.0f, 0.0f}, {9.0f, 9.0f}, 1.0f, 1.0f},
        {"too wide", {1.0f, 0.0f}, {2.0f, 5.0f}, 0.5f, 0.45f},
        {"too tall", {0.0f, 1.0f}, {5.0f, 4.0f}, 0.25f, 0.22f},
        {"both, the tighter wins", {1.0f, 1.0f}, {2.0f, 4.0f}, 0.25f, 0.22f},
    };
    for (const auto& c : cases) {
        const float scale = sky::TextFitScale(c.room, c.block);
        EXPECT_LE(scale, c.most) << c.name;
        EXPECT_GE(scale, c.least) << c.name;
    }
}

} // namespace
