/*
 * Runs one routine, begun from start, through a timed wait and a next-frame wait, with a stage
 * number showing how far it got.
 */
#include "engine/component.h"
#include "engine/world.h"

#include <gtest/gtest.h>

namespace {

struct Waiter : sky::Component {
    int stage = 0;
    sky::Routine run() {
        stage = 1;
        co_await sky::wait(0.5f);
        stage = 2;
        co_await sky::nextFrame();
        stage = 3;
    }
    void start() override { startRoutine(run()); }
};

TEST(Routines, WaitThenNextFrame) {
    sky::World world;
    auto& w = world.createObject("w").addComponent<Waiter>();
    world.step(0.1f);
    EXPECT_EQ(w.stage, 1);
    // The wait begins in the first frame, at 0.1, and so ends at 0.6.
    world.advance(0.45f, 0.1f);
    EXPECT_EQ(w.stage, 2);
    world.step(0.1f);
    EXPECT_EQ(w.stage, 3);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

} // namespace
