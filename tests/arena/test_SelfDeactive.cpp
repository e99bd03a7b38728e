/*
 * Checks that a pooled effect switches itself off after kEffectTime, probing 0.1 s before and 0.1
 * s after that moment.
 */
#include "arena/SelfDeactive.h"

#include "arena/ObjPool.h"
#include "arena/arena_fixture.h"

#include <gtest/gtest.h>

namespace {

using skytest::ArenaScene;

TEST(SelfDeactive, EffectSwitchesItselfOffAfterItsTime) {
    ArenaScene scene;
    scene.objPool->ActivateBotFallFX({1, 0, 1});
    sky::SceneObject& dust = *scene.objPool->l_botFall[0];
    scene.advance(ArenaScene::kEffectTime - 0.1f);
    EXPECT_TRUE(dust.activeInHierarchy());
    scene.advance(0.2f);
    EXPECT_FALSE(dust.activeInHierarchy());
}

TEST(SelfDeactive, EffectTakenAgainAfterARestartGetsItsFullWait) {
    ArenaScene scene;
    scene.objPool->ActivateBotExplosion({1, 0, 1});
    sky::SceneObject& explosion = *scene.objPool->l_botExp[0];
    scene.advance(2.0f);
    // Restarts with the effect 2 s into its wait. A leftover wait would end 2 s too early for the
    // second activation.
    scene.objPool->InstantiateThings();
    scene.objPool->ActivateBotExplosion({2, 0, 2});
    // One entry means the same object was taken again, so the reference above still names the
    // explosion under test.
    ASSERT_EQ(scene.objPool->l_botExp.size(), 1u);
    scene.advance(ArenaScene::kEffectTime - 0.1f);
    EXPECT_TRUE(explosion.activeInHierarchy());
    scene.advance(0.2f);
    EXPECT_FALSE(explosion.activeInHierarchy());
}

} // namespace
