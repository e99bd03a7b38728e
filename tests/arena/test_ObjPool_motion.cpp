/*
 * Checks how pooled cores and shots move, age and expire as the world is stepped frame by frame. A
 * test builds a fresh ArenaScene, activates objects through objPool and finds them in its lists,
 * where the first one activated sits at index 0. Speeds come from the distance covered in a single
 * step, so settings that affect motion must be written before that step. The power-up and control
 * settings live in DataHolder, outside the scene. The last test counts heap allocations instead of
 * positions.
 */
#include "arena/ObjPool.h"

#include "arena/arena_fixture.h"
#include "arena/life_counter.h"
#include "core/heap_allocations.h"
#include "core/maths.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::DataHolder;
using skytest::ArenaScene;
using skytest::LifeCounter;

// Both constants are values for op_Options[0]. They exclude each other, so each doubles as the
// wrong power-up in the other's NotWithAnotherPowerUp case.
constexpr int kMagnet = 3;
constexpr int kSlowShots = 4;

// Steps the world by exactly one frame and divides the displacement by the frame time. An object
// that stays put gives speed 0, and normalizeSafe keeps the direction usable for a zero vector.
float speedOver(ArenaScene& scene, SceneObject& o, Vec3& direction) {
    const Vec3 before = o.transform().position();
    scene.world.step(ArenaScene::kFrame);
    const Vec3 moved = o.transform().position() - before;
    direction = sky::normalizeSafe(moved);
    return glm::length(moved) / ArenaScene::kFrame;
}

TEST(ObjPoolMotion, CoreExpiresAfterTenSecondsWithOneBurstWhereItLay) {
    ArenaScene scene;
    scene.objPool->ActivateCoreBall({5, 0, 8});
    SceneObject& core = *scene.objPool->l_coreBall[0];
    scene.advance(9.9f);
    EXPECT_TRUE(core.activeInHierarchy());
    EXPECT_TRUE(scene.objPool->l_coreExp.empty());

    // Brings the total to 10.5 s, past the ten-second life. The core's own position is back at the
    // origin by then, so the burst is the only record of where it lay.
    scene.advance(0.6f);
    EXPECT_FALSE(core.activeInHierarchy());
    EXPECT_EQ(core.transform().position(), Vec3(0.0f));
    ASSERT_EQ(scene.objPool->l_coreExp.size(), 1u);
    SceneObject& burst = *scene.objPool->l_coreExp[0];
    EXPECT_EQ(burst.transform().position(), Vec3(5, 0, 8));
    scene.advance(1.0f);
    // A further second shows that the burst was switched on once and not again on later frames.
    EXPECT_EQ(burst.component<LifeCounter>().enables, 1);
}

struct MagnetCase {
    const char* name;
    int powerUp;
    bool canControl;
    float distance;
    float speed;
};

class CoreMagnet : public testing::TestWithParam<MagnetCase> {};

TEST_P(CoreMagnet, DrawsNearCoresTowardsTheCharacter) {
    const MagnetCase c = GetParam();
    ArenaScene scene;
    // These settings are static and outlive the scene, so each case writes both instead of relying
    // on what an earlier test left.
    DataHolder::op_Options[0] = c.powerUp;
    DataHolder::CanControl(c.canControl);
    const Vec3 player = scene.character->transform().position();
    // (0.6, 0, 0.8) has length 1, so the core lies exactly c.distance away, and the pull must
    // point along the negated vector.
    scene.objPool->ActivateCoreBall(player + Vec3(0.6f, 0.0f, 0.8f) * c.distance);
    Vec3 direction{};
    EXPECT_NEAR(speedOver(scene, *scene.objPool->l_coreBall[0], direction), c.speed, 1e-3f);
    // A core at rest has no direction to compare.
    if (c.speed > 0.0f) {
        EXPECT_NEAR(glm::distance(direction, Vec3(-0.6f, 0.0f, -0.8f)), 0.0f, 1e-4f);
    }
}

// The two moving cases fit 0.4 * (10 - distance): 0.4 * 8 = 3.2 at 2 units and 0.4 * 4 = 1.6 at 6
// units. At 12 units the core is out of reach.
INSTANTIATE_TEST_SUITE_P(
    ObjPoolMotion, CoreMagnet,
    testing::Values(MagnetCase{"FarCoresStay", kMagnet, true, 12.0f, 0.0f},
                    MagnetCase{"NearCoresComeFast", kMagnet, true, 2.0f, 3.2f},
                    MagnetCase{"FartherCoresComeSlower", kMagnet, true, 6.0f, 1.6f},
                    MagnetCase{"NotWithoutControl", kMagnet, false, 2.0f, 0.0f},
                    MagnetCase{"NotWithAnotherPowerUp", kSlowShots, true, 2.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

struct ShotCase {
    const char* name;
    int kind; // 1 straight, 2 homing
    int powerUp;
    bool canControl;
    // Offset along x only. With the 3 units of height added in the test, 4.9 becomes about 5.75 in
    // a straight line, yet it must still count as near.
    float distanceXZ;
    float speed;
};

class ShotSpeed : public testing::TestWithParam<ShotCase> {};

TEST_P(ShotSpeed, SlowsWithinFiveUnitsInTheFloorPlane) {
    const ShotCase c = GetParam();
    ArenaScene scene;
    DataHolder::op_Options[0] = c.powerUp;
    DataHolder::CanControl(c.canControl);
    // Raised above the character: a 3D distance would not count as near.
    const Vec3 pos = scene.character->transform().position() + Vec3(c.distanceXZ, 3.0f, 0.0f);
    if (c.kind == 1) {
        scene.objPool->ActivateShootBall01(pos, {0, 0, 0}, 1, 10);
    } else {
        scene.objPool->ActivateShootBall02(pos, {0, 0, 0}, 5, 10);
    }
    SceneObject& shot = c.kind == 1 ? *scene.objPool->l_shoot01[0] : *scene.objPool->l_shoot02[0];
    Vec3 direction{};
    EXPECT_NEAR(speedOver(scene, shot, direction), c.speed, 1e-3f);
}

// Slowed shots keep 70 % of their speed: 9.0 * 0.7 = 6.3 for straight ones and 7.0 * 0.7 = 4.9 for
// homing ones. Distances of 4.9 and 5.1 bracket the five-unit limit.
INSTANTIATE_TEST_SUITE_P(
    ObjPoolMotion, ShotSpeed,
    testing::Values(ShotCase{"StraightSlowsInside", 1, kSlowShots, true, 4.9f, 6.3f},
                    ShotCase{"StraightKeepsSpeedOutside", 1, kSlowShots, true, 5.1f, 9.0f},
                    ShotCase{"NotWithoutControl", 1, kSlowShots, false, 4.9f, 9.0f},
                    ShotCase{"NotWithAnotherPowerUp", 1, kMagnet, true, 4.9f, 9.0f},
                    ShotCase{"HomingSlowsInside", 2, kSlowShots, true, 4.9f, 4.9f},
                    ShotCase{"HomingKeepsSpeedOutside", 2, kSlowShots, true, 5.1f, 7.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ObjPoolMotion, StraightShotFliesAlongItsEulerHeadingUntilSomethingStopsIt) {
    ArenaScene scene;
    scene.objPool->ActivateShootBall01({0, 0, 0}, {0, 90, 0}, 1, 10);
    SceneObject& shot = *scene.objPool->l_shoot01[0];
    scene.advance(20.0f);
    EXPECT_TRUE(shot.activeInHierarchy());
    // A yaw of 90 degrees points along +x, and 20 s at 9 units per second make 180.
    EXPECT_NEAR(shot.transform().position().x, 180.0f, 0.2f);
    EXPECT_NEAR(shot.transform().position().z, 0.0f, 1e-3f);
}

TEST(ObjPoolMotion, HomingShotCurvesTowardsTheCharacterInTheFloorPlane) {
    ArenaScene scene;
    const Vec3 player = scene.character->transform().position();
    // Fired sideways past the character.
    scene.objPool->ActivateShootBall02(player + Vec3(-8, 0.5f, -8), {0, 90, 0}, 5, 10);
    SceneObject& shot = *scene.objPool->l_shoot02[0];
    const auto offAim = [&] {
        const Vec3 to = player - shot.transform().position();
        return sky::angle(shot.transform().forward(), Vec3(to.x, 0.0f, to.z));
    };
    // The character is at (8, -0.5, 8) from the shot, which flattens to 45 degrees off the +x
    // heading. Half a second of steering must take off more than 10 of them.
    const float before = offAim();
    scene.advance(0.5f);
    EXPECT_LT(offAim(), before - 10.0f);
    // The target lies half a unit lower, but the shot must neither pitch nor sink towards it.
    EXPECT_NEAR(shot.transform().forward().y, 0.0f, 1e-5f);
    EXPECT_NEAR(shot.transform().position().y, player.y + 0.5f, 1e-4f);
}

TEST(ObjPoolMotion, HomingShotExpiresAtFiveSecondsLeavingItsImpact) {
    ArenaScene scene;
    scene.objPool->ActivateShootBall02({-30, 0, -30}, {0, 180, 0}, 5, 10);
    SceneObject& shot = *scene.objPool->l_shoot02[0];
    scene.advance(4.9f);
    ASSERT_TRUE(shot.activeInHierarchy());
    EXPECT_TRUE(scene.objPool->l_shootDeath.empty());
    Vec3 last = shot.transform().position();
    // Going inactive resets the position, so the last one is saved before every step. The impact
    // may lie up to one frame of flight, 7 * kFrame, beyond it.
    while (shot.activeInHierarchy()) {
        last = shot.transform().position();
        scene.world.step(ArenaScene::kFrame);
    }
    // Compares against the world clock itself, so the shot has to be fired before the scene is
    // advanced.
    EXPECT_NEAR(scene.world.time().time, 5.0f, 2.0f * ArenaScene::kFrame);
    EXPECT_EQ(shot.transform().position(), Vec3(0.0f));
    ASSERT_EQ(scene.objPool->l_shootDeath.size(), 1u);
    EXPECT_NEAR(glm::distance(scene.objPool->l_shootDeath[0]->transform().position(), last), 0.0f,
                7.0f * ArenaScene::kFrame + 1e-4f);
}

TEST(ObjPoolMotion, NothingMovesOrAgesWhilePaused) {
    ArenaScene scene;
    DataHolder::op_Options[0] = kMagnet;
    const Vec3 player = scene.character->transform().position();
    scene.objPool->ActivateShootBall01({0, 0, 0}, {0, 0, 0}, 1, 10);
    scene.objPool->ActivateShootBall02({5, 0, 0}, {0, 0, 0}, 5, 10);
    scene.objPool->ActivateCoreBall(player + Vec3(2, 0, 0));
    // The steps still run, but with no scaled time passing. The core lies 2 units away, within the
    // magnet's reach, so a pull that ignored the time scale would show.
    scene.world.setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        scene.world.step(ArenaScene::kFrame);
    }
    EXPECT_EQ(scene.objPool->l_shoot01[0]->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(scene.objPool->l_shoot02[0]->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(scene.objPool->l_coreBall[0]->transform().position(), player + Vec3(2, 0, 0));
    EXPECT_EQ(scene.objPool->t_shoot02[0], 0.0f);
    EXPECT_EQ(scene.objPool->t_coreBall[0], 0.0f);
}

TEST(ObjPoolMotion, AFrameAtPeakLoadAllocatesNothing) {
    ArenaScene scene;
    DataHolder::op_Options[0] = kMagnet;
    const Vec3 player = scene.character->transform().position();
    for (int i = 0; i < 200; ++i) {
        scene.objPool->ActivateShootBall01({float(i % 20), 0, float(i / 20)}, {0, float(i), 0}, 1,
                                           10);
    }
    for (int i = 0; i < 20; ++i) {
        scene.objPool->ActivateShootBall02({float(i), 0, -20}, {0, 0, 0}, 5, 10);
    }
    for (int i = 0; i < 30; ++i) {
        scene.objPool->ActivateCoreBall(player + Vec3(float(i % 6) * 2.0f, 0, float(i / 6) * 2.0f));
    }
    // Half a second of warm-up keeps allocations made by the activations and the first frames out
    // of the baseline taken next.
    scene.advance(0.5f);
    const std::size_t before = sky::heapAllocations();
    scene.advance(1.0f);
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace
