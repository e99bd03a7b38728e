#include "arena/bulletCollider.h"

#include "arena/ObjPool.h"
#include "arena/arena_fixture.h"

#include <gtest/gtest.h>

namespace {

using sky::Vec3;
using skytest::ArenaScene;

struct Wall {
    ArenaScene scene;
    skylorn::bulletCollider& wall =
        scene.world.createObject("wall").addComponent<skylorn::bulletCollider>();
};

TEST(bulletCollider, FindsThePoolsOfTheArena) {
    Wall w;
    EXPECT_EQ(w.wall.objpoolScript, w.scene.objPool);
}

TEST(bulletCollider, AbsorbsEitherKindOfShotLeavingTheImpactOnTheFloor) {
    Wall w;
    w.scene.objPool->ActivateShootBall01({4, 1.2f, 7}, {0, 0, 0}, 1, 10);
    w.scene.objPool->ActivateShootBall02({-3, 0.8f, 2}, {0, 0, 0}, 5, 20);
    sky::SceneObject& straight = *w.scene.objPool->l_shoot01[0];
    sky::SceneObject& homing = *w.scene.objPool->l_shoot02[0];
    w.wall.Absorb(straight);
    w.wall.Absorb(homing);
    EXPECT_FALSE(straight.activeInHierarchy());
    EXPECT_FALSE(homing.activeInHierarchy());
    const auto& impacts = w.scene.objPool->l_shootDeath;
    ASSERT_EQ(impacts.size(), 2u);
    EXPECT_EQ(impacts[0]->transform().position(), Vec3(4, 0, 7));
    EXPECT_EQ(impacts[1]->transform().position(), Vec3(-3, 0, 2));
}

TEST(bulletCollider, IgnoresWhatIsNotAShot) {
    Wall w;
    w.scene.objPool->ActivateCoreBall({1, 0, 1});
    w.wall.Absorb(*w.scene.objPool->l_coreBall[0]);
    w.wall.Absorb(*w.scene.character);
    EXPECT_TRUE(w.scene.objPool->l_coreBall[0]->activeInHierarchy());
    EXPECT_TRUE(w.scene.character->activeInHierarchy());
    EXPECT_TRUE(w.scene.objPool->l_shootDeath.empty());
}

} // namespace
