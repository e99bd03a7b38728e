/*
 * Checks how a wall takes shots out of play: the shot is deactivated and an impact effect from the
 * pool is left on the floor below it. Most tests hand objects straight to Absorb, which keeps
 * physics out of the picture. The last one lets a shot fly into a trigger volume and so covers the
 * path from collision to absorption.
 */
#include "arena/bulletCollider.h"

#include "arena/ObjPool.h"
#include "arena/arena_fixture.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"

#include <gtest/gtest.h>

namespace {

using sky::Vec3;
using skylorn::ObjPool;
using skytest::ArenaScene;

// The scene is declared before the wall because the component is created in the scene's world and
// is expected to find the scene's pool.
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
    // The impact keeps the shot's x and z while its height falls to 0: a shot at (4, 1.2, 7)
    // leaves its mark at (4, 0, 7).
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

TEST(bulletCollider, AShotFlyingIntoTheWallsVolumeIsAbsorbed) {
    ArenaScene scene;
    // A raised trigger ball on a kinematic body, like the real shots.
    scene.world.addTemplate({"trigger_shot", [](sky::SceneObject& root) {
                                 root.setTag("bullet");
                                 root.addComponent<sky::Rigidbody>();
                                 auto& ball = root.addComponent<sky::SphereCollider>();
                                 ball.isTrigger = true;
                                 ball.center = {0, 0.6f, 0};
                                 ball.radius = 0.2f;
                             }});
    // Must come before the activation below, which takes its shot from this slot.
    scene.objPool->objToSpawn[ObjPool::kShoot01] = &scene.world.templateNamed("trigger_shot");
    sky::SceneObject& wall = scene.world.createObject("wall");
    // The wall is 1 thick around x 6, so its near face stands at x 5.5. It reaches from y 0 to 3
    // and z -5 to 5, which takes in a ball flying at height 0.6 along z 2.
    wall.transform().setPosition({6, 1.5f, 0});
    auto& volume = wall.addComponent<sky::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1, 3, 10};
    wall.addComponent<skylorn::bulletCollider>();

    // A turn of 90 degrees sends the shot along x. Its ball, 0.2 in radius, touches the face once
    // its centre is at 5.3, which has to happen after 0.4 but before 0.8 seconds.
    scene.objPool->ActivateShootBall01({0, 0, 2}, {0, 90, 0}, 1, 10);
    sky::SceneObject& shot = *scene.objPool->l_shoot01[0];
    scene.advance(0.4f);
    ASSERT_TRUE(shot.activeInHierarchy());
    scene.advance(0.4f);
    EXPECT_FALSE(shot.activeInHierarchy());
    ASSERT_EQ(scene.objPool->l_shootDeath.size(), 1u);
    const Vec3 impact = scene.objPool->l_shootDeath[0]->transform().position();
    EXPECT_EQ(impact.y, 0.0f);
    EXPECT_EQ(impact.z, 2.0f);
    EXPECT_NEAR(impact.x, 5.3f, 0.2f); // where the ball's edge met the wall's face
}

} // namespace
