/*
 * Proves that the allocation counter notices a heap allocation, then requires that 120 steps of a
 * busy 1000-object world, taken after it has settled for two seconds, leave that counter
 * unchanged.
 */
#include "BusyScene.h"
#include "core/heap_allocations.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SteadyFrame, CounterSeesAllocations) {
    const std::size_t before = sky::heapAllocations();
    auto p = std::make_unique<int>(1);
    EXPECT_EQ(sky::heapAllocations() - before, 1u);
}

TEST(SteadyFrame, ThousandBusyObjectsAllocateNothing) {
    sky::World world;
    skylorn::BuildBusyScene(world, 1000);
    world.advance(2.0f); // let every start, routine and cache settle
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 120; ++i) {
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace
