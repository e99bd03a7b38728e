/*
 * Checks how IconPulse drives an element's scale from the world's clock: its course over one
 * period, its phase across elements, and its rest while paused or disabled. Each test builds its
 * own world, adds pulses between 1.0 and 1.2, and steps whole frames to the times it wants to
 * read.
 */
#include "engine/scene/world.h"
#include "hud/IconPulse.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

skylorn::IconPulse& addPulse(sky::World& world, const char* name) {
    auto& pulse = world.createObject(name).addComponent<skylorn::IconPulse>();
    pulse.scaleMin = 1.0f;
    pulse.scaleMax = 1.2f;
    pulse.scaleFactor = 1.0f;
    return pulse;
}

void stepTo(sky::World& world, float t) {
    // The tolerance absorbs the rounding error of summed frames; without it 0.5 s could take a
    // 31st frame. A time already reached takes no step.
    while (world.time().time < t - 1e-4f) {
        world.step(kFrame);
    }
}

TEST(IconPulse, FollowsGameTimeThroughOnePeriod) {
    struct Mark {
        float t;
        float scale;
    };
    const Mark marks[] = {{0.0f, 1.0f}, {0.5f, 1.1f}, {1.0f, 1.2f}, {1.5f, 1.1f}, {2.0f, 1.0f}};

    sky::World world;
    auto& pulse = addPulse(world, "icon");
    // A step of no length lets the pulse set its scale before the mark at 0 s is read.
    world.step(0.0f);
    for (const Mark& m : marks) {
        stepTo(world, m.t);
        SCOPED_TRACE(m.t);
        EXPECT_NEAR(pulse.transform().localScale().x, m.scale, 1e-4f);
        EXPECT_NEAR(pulse.transform().localScale().z, m.scale, 1e-4f);
        EXPECT_EQ(pulse.scaleVector, pulse.transform().localScale());
    }
}

TEST(IconPulse, ElementsOfOneRateBeatInPhaseWhenEverTheyStarted) {
    sky::World world;
    auto& early = addPulse(world, "early");
    stepTo(world, 0.3f);
    auto& late = addPulse(world, "late");
    stepTo(world, 0.8f);
    EXPECT_FLOAT_EQ(late.transform().localScale().x, early.transform().localScale().x);
}

TEST(IconPulse, StandsStillWhilePausedAndWhenDisabled) {
    sky::World world;
    auto& pulse = addPulse(world, "icon");
    stepTo(world, 0.25f);
    world.setTimeScale(0.0f);
    world.step(kFrame); // the first paused frame still shows the last running frame's progress
    const float before = pulse.transform().localScale().x;
    for (int i = 0; i < 20; ++i) {
        world.step(kFrame);
    }
    EXPECT_FLOAT_EQ(pulse.transform().localScale().x, before);

    world.setTimeScale(1.0f);
    pulse.setEnabled(false);
    // The scale is set by hand after disabling, so a pulse that still ran would overwrite it.
    pulse.transform().setLocalScale(sky::Vec3(1.0f));
    stepTo(world, 0.6f);
    EXPECT_EQ(pulse.transform().localScale(), sky::Vec3(1.0f));
}

} // namespace
