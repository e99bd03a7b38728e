/*
 * Runs the real pool templates through a test arena and checks what comes out: tags, trigger
 * colliders on kinematic bodies, effects that switch themselves off, and a steady second without
 * heap allocations. The fixture loads clips and templates from the asset directory and puts the
 * templates into the pool's slots before a test activates anything, so the Activate calls yield
 * the real objects, which the tests then read back from the pool's lists. One test uses its own
 * world and loader instead, to show that a component key nobody knows ends the process.
 */
#include "arena/arena_components.h"

#include "arena/ObjPool.h"
#include "arena/SelfDeactive.h"
#include "arena/arena_fixture.h"
#include "arena/fx_explosion_rotation.h"
#include "core/heap_allocations.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/content/template_loader.h"
#include "scenes/GameComponents.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using skylorn::ObjPool;
using skytest::ArenaScene;

// The environment variable wins over the directory compiled in, so one binary can be pointed at
// another asset tree.
fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

// The arena scene with the pools' real shot, core and effect templates in place of its
// stand-ins.
class PoolTemplates : public ::testing::Test {
protected:
    PoolTemplates() {
        clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
        loader.loadFile(assetRoot() / "templates" / "pools.json");
        // The position in this array is the slot in objToSpawn, so the order must match the pool's
        // numbering. With two names swapped, an Activate call would bring out the wrong object.
        const char* const names[] = {"obj_shootball_01", "obj_shootball_02", "fx_shootDeath",
                                     "fx_botFall",       "fx_botExplosion",  "obj_coreBall",
                                     "fx_coreDeath"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            pool().objToSpawn[i] = &scene.world.templateNamed(names[i]);
        }
    }

    ObjPool& pool() { return *scene.objPool; }

    ArenaScene scene;
    sky::ClipLibrary clips;
    // Declared last because its initialiser uses the scene's world and the clips, and members are
    // built in declaration order.
    sky::TemplateLoader loader{scene.world, clips, skylorn::GameComponents(), assetRoot()};
};

TEST_F(PoolTemplates, ShotsAndCoresAreTaggedTriggers) {
    pool().ActivateShootBall01({1, 0, 1}, {0, 0, 0}, 1, 10);
    pool().ActivateShootBall02({2, 0, 1}, {0, 0, 0}, 5, 20);
    pool().ActivateCoreBall({3, 0, 1});
    EXPECT_EQ(pool().l_shoot01[0]->tag(), "bullet");
    EXPECT_EQ(pool().l_shoot02[0]->tag(), "bullet");
    EXPECT_EQ(pool().l_shoot01[0]->name(), "obj_shootball_01(Clone)");
    sky::SceneObject& core = *pool().l_coreBall[0];
    EXPECT_EQ(core.tag(), "powerUp");
    EXPECT_TRUE(core.component<sky::ClipPlayer>().isPlaying("core_pulse"));
    // Moving triggers: a kinematic body with the collider on the tagged, moved root.
    for (const sky::SceneObject* o : {pool().l_shoot01[0], pool().l_shoot02[0], &core}) {
        SCOPED_TRACE(o->name());
        EXPECT_NE(o->getComponent<sky::Rigidbody>(), nullptr);
        // An assertion that ends the test, since the next line dereferences the collider.
        ASSERT_NE(o->getComponent<sky::SphereCollider>(), nullptr);
        EXPECT_TRUE(o->getComponent<sky::SphereCollider>()->isTrigger);
    }
}

TEST_F(PoolTemplates, EveryEffectReturnsToItsPoolByItself) {
    pool().ActivateShootDeathFX({1, 0, 1});
    pool().ActivateBotFallFX({1, 0, 1});
    pool().ActivateBotExplosion({1, 0, 1});
    pool().ActivateCoreDeathFX({1, 0, 1}, 0, true);
    EXPECT_NE(pool().l_botExp[0]->getComponent<skylorn::fx_explosion_rotation>(), nullptr);
    for (const auto* effects :
         {&pool().l_shootDeath, &pool().l_botFall, &pool().l_botExp, &pool().l_coreExp}) {
        sky::SceneObject& effect = *effects->at(0);
        SCOPED_TRACE(effect.name());
        const float wait = effect.component<skylorn::SelfDeactive>().timeToDeactive;
        EXPECT_GT(wait, 0.0f);
        EXPECT_LE(wait, 3.0f);
    }
    // Just past the 3 second ceiling checked above, so the timers have run out whatever wait each
    // template sets.
    scene.advance(3.1f);
    for (const auto* effects :
         {&pool().l_shootDeath, &pool().l_botFall, &pool().l_botExp, &pool().l_coreExp}) {
        EXPECT_FALSE(effects->at(0)->activeInHierarchy()) << effects->at(0)->name();
    }
}

TEST(ArenaComponents, AMisspeltSettingIsAContentError) {
    const fs::path file = fs::temp_directory_path() / "skylorn_arena_components_typo.json";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the loader reads it.
    std::ofstream(file) << R"({ "templates": [ { "name": "fx",
        "components": [ { "type": "SelfDeactive", "timeToDeactiv": 2 } ] } ] })";
    sky::World world;
    sky::ClipLibrary clips;
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    // The load runs in a child process, which must exit with code 3 and name both the component
    // and the bad key. The test itself carries on and can remove the file.
    EXPECT_EXIT(loader.loadFile(file), ::testing::ExitedWithCode(3),
                "SelfDeactive.*unknown key \"timeToDeactiv\"");
    fs::remove(file);
}

TEST_F(PoolTemplates, ASteadyFrameOfRealShotsAndCoresAllocatesNothing) {
    skylorn::DataHolder::CanControl(true);
    skylorn::DataHolder::op_Options[0] = 3;
    // Sixty shots on a grid two units apart, ten to a row, each turned 37 degrees further than the
    // one before. Shot 37, for instance, starts at x 14, z 6.
    for (int i = 0; i < 60; ++i) {
        pool().ActivateShootBall01({float(i % 10) * 2.0f, 0, float(i / 10) * 2.0f},
                                   {0, float(i * 37), 0}, 1, 10);
    }
    for (int i = 0; i < 10; ++i) {
        pool().ActivateShootBall02({float(i) * 2.0f, 0, -10}, {0, 0, 0}, 5, 20);
        pool().ActivateCoreBall({float(i) * 2.0f + 25.0f, 0, 20});
    }
    // The first second is left out of the count, so that lists can grow and first-frame work can
    // finish. The second one must not add a single allocation.
    scene.advance(1.0f);
    const std::size_t before = sky::heapAllocations();
    scene.advance(1.0f);
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace
