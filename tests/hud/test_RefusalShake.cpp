/*
 * Checks that RefusalShake swings an element sideways and brings it back exactly to where it
 * rested, whether the shake runs out, moves to another element or loses its panel. The shaking
 * component sits on its own object, and the elements it moves are separate objects handed to
 * Shake.
 */
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/RefusalShake.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using skylorn::RefusalShake;

constexpr float kFrame = 1.0f / 60.0f;

class RefusalShakeTest : public testing::Test {
protected:
    RefusalShakeTest() {
        first.transform().setLocalPosition(kRest);
        second.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
        world.step(0.0f);
    }

    // The furthest the element strays from where it rests over `seconds` of real time.
    float widestSwing(const sky::SceneObject& element, float seconds, sky::Vec3 rest) {
        // Returns the largest distance along x, and checks in each frame that y and z have not
        // moved.
        float widest = 0.0f;
        for (float t = 0.0f; t < seconds; t += kFrame) {
            world.step(kFrame);
            const sky::Vec3 at = element.transform().localPosition();
            EXPECT_EQ(at.y, rest.y);
            EXPECT_EQ(at.z, rest.z);
            widest = std::max(widest, std::abs(at.x - rest.x));
        }
        return widest;
    }

    static constexpr sky::Vec3 kRest{0.5f, 0.25f, 2.0f};
    sky::World world;
    RefusalShake& shake = world.createObject("menu").addComponent<RefusalShake>();
    sky::SceneObject& first = world.createObject("first");
    sky::SceneObject& second = world.createObject("second");
};

TEST_F(RefusalShakeTest, SwingsSidewaysInRealTimeWhileTheWorldIsPausedThenRests) {
    world.setTimeScale(0.0f); // the arena's menus run over a paused round
    shake.Shake(first);
    EXPECT_EQ(shake.Target(), &first);
    const float widest = widestSwing(first, RefusalShake::kSeconds * 0.5f, kRest);
    EXPECT_GT(widest, RefusalShake::kAmplitude * 0.5f);
    EXPECT_LE(widest, RefusalShake::kAmplitude + 1e-6f);
    // Together with the half already run this makes one and a half times kSeconds, so the shake
    // has ended.
    widestSwing(first, RefusalShake::kSeconds, kRest);
    EXPECT_EQ(first.transform().localPosition(), kRest);
    EXPECT_EQ(shake.Target(), nullptr);
}

TEST_F(RefusalShakeTest, ANewShakeLeavesTheLastElementWhereItRested) {
    shake.Shake(first);
    world.step(kFrame * 2.0f);
    // Without this the test would also pass if the element had not moved yet.
    ASSERT_NE(first.transform().localPosition(), kRest);
    shake.Shake(second);
    EXPECT_EQ(first.transform().localPosition(), kRest);
    EXPECT_EQ(shake.Target(), &second);
}

TEST_F(RefusalShakeTest, APanelLeftMidShakeLeavesItsElementAtRest) {
    shake.Shake(first);
    world.step(kFrame * 2.0f);
    // No step follows: switching the object off has to restore the element at once.
    shake.sceneObject().setActive(false);
    EXPECT_EQ(first.transform().localPosition(), kRest);
}

} // namespace
