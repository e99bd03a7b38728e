#include "arena/SelfDeactive.h"

#include "arena/pool_scene.h"

#include <gtest/gtest.h>

namespace {

using skytest::PoolScene;

TEST(SelfDeactive, EffectSwitchesItselfOffAfterItsTime) {
    PoolScene scene;
    scene.pool->ActivateBotFallFX({1, 0, 1});
    sky::SceneObject& dust = *scene.pool->l_botFall[0];
    scene.advance(PoolScene::kEffectTime - 0.1f);
    EXPECT_TRUE(dust.activeInHierarchy());
    scene.advance(0.2f);
    EXPECT_FALSE(dust.activeInHierarchy());
}

TEST(SelfDeactive, EffectTakenAgainAfterARestartGetsItsFullWait) {
    PoolScene scene;
    scene.pool->ActivateBotExplosion({1, 0, 1});
    sky::SceneObject& explosion = *scene.pool->l_botExp[0];
    scene.advance(2.0f);
    scene.pool->InstantiateThings();
    scene.pool->ActivateBotExplosion({2, 0, 2});
    ASSERT_EQ(scene.pool->l_botExp.size(), 1u);
    scene.advance(PoolScene::kEffectTime - 0.1f);
    EXPECT_TRUE(explosion.activeInHierarchy());
    scene.advance(0.2f);
    EXPECT_FALSE(explosion.activeInHierarchy());
}

} // namespace
