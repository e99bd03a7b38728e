/*
 * Builds stages from the real content templates and checks what they pass on when they go live:
 * spawn points, main light, fog, ambient light and shadow colour. The fixture loads the content
 * and places the stage in its constructor, so a parameterised test starts with the handover
 * already done and reads both sides of it. Later tests run the simulation on that stage, dropping
 * a robot on a point and firing shots at the walls. The last test needs no content: it builds two
 * stages by hand and switches them on in turn.
 */
#include "arena_control/InsertStageData.h"

#include "arena/ObjPool.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/SpawnPoint_Point.h"
#include "arena/arena_fixture.h"
#include "arena/arena_layers.h"
#include "arena/bulletCollider.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sky::Vec3;
using skylorn::InsertStageData;
using skylorn::ObjPool;
using skytest::ArenaScene;

// The environment variable wins over the directory compiled in. It is tested for null first
// because a path can't be built from a null pointer.
fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

sky::Vec4 rgba(sky::Color c) {
    return {c.r, c.g, c.b, c.a};
}

constexpr Vec3 kStart{30.0f, 0.0f, 20.0f}; // the character's start on the floor

// The arena with the real shots and one stage placed, as the arena controller places it.
class StageTemplate : public ::testing::TestWithParam<const char*> {
protected:
    // The order matters: templates are looked up by name, so the loads come first, and the stage
    // is placed last, when the collision layers and the shot's pool entry are already set.
    StageTemplate() {
        clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
        loader.loadFile(assetRoot() / "templates" / "pools.json");
        loader.loadDirectory(assetRoot() / "stages");
        skylorn::SetArenaLayerCollisions(scene.world.collision());
        scene.objPool->objToSpawn[ObjPool::kShoot01] =
            &scene.world.templateNamed("obj_shootball_01");
        stage = &scene.world.instantiate(scene.world.templateNamed(GetParam()));
        data = &stage->component<InsertStageData>();
    }

    // Gives the objects that carry the points, not the components, because the lists it is
    // compared with hold objects. The search order is kept, and the comparisons depend on it.
    std::vector<sky::SceneObject*> pointsInStage() const {
        std::vector<skylorn::SpawnPoint_Point*> points;
        stage->getComponentsInChildren(points);
        std::vector<sky::SceneObject*> objects;
        for (auto* point : points) {
            objects.push_back(&point->sceneObject());
        }
        return objects;
    }

    ArenaScene scene;
    sky::ClipLibrary clips;
    // Members are built in the order they are declared, so this must stay below the scene and the
    // clips it is constructed from.
    sky::TemplateLoader loader{scene.world, clips, skylorn::GameComponents(), assetRoot()};
    sky::SceneObject* stage = nullptr;
    InsertStageData* data = nullptr;
};

TEST_P(StageTemplate, HandsItsSpawnPointsAndMainLightToTheArena) {
    const std::vector<sky::SceneObject*> points = pointsInStage();
    // Also keeps the comparisons below from passing on empty lists.
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(scene.spawnPoints->spawnPointList, points);
    EXPECT_EQ(data->spawnPoints, points);
    // Must stop the test here, or two null lights would compare equal on the next line.
    ASSERT_NE(data->mainLight, nullptr);
    EXPECT_EQ(scene.navigation->stageLight, data->mainLight);
    EXPECT_TRUE(stage->findChild("main_light")->getComponent<sky::Light>() == data->mainLight);
}

TEST_P(StageTemplate, SetsTheScenesFogAmbientAndShadowColour) {
    const sky::RenderSettings& look = scene.world.render().settings();
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(rgba(look.ambientLight), rgba(data->envLightColor));
    EXPECT_EQ(rgba(look.fogColour), rgba(data->fogColor));
    EXPECT_EQ(look.fogStart, float(data->fogMinDist));
    EXPECT_EQ(look.fogEnd, float(data->fogMaxDist));
    // Equal or swapped distances would pass the two comparisons above, so their order is checked
    // separately.
    EXPECT_LT(data->fogMinDist, data->fogMaxDist);
    // The ambient light is the stage's own, not the engine's default.
    EXPECT_NE(rgba(look.ambientLight), rgba(sky::RenderSettings{}.ambientLight));
    EXPECT_EQ(rgba(data->matShadow->getColour(sky::Material::kShadowColour)),
              rgba(data->shadowColor));
}

TEST_P(StageTemplate, ItsShadowSurfaceIsTheFloorMesh) {
    const sky::SceneObject& floor = stage->child("floor");
    EXPECT_EQ(data->meshTree, floor.component<sky::MeshRenderer>().mesh());
    // Compared by address, so another object with the same pose would fail.
    EXPECT_EQ(data->colTransf, &floor.transform());
}

TEST_P(StageTemplate, EverySpawnPointIsFreeAtTheStartAndInsideTheWalls) {
    scene.advance(0.5f);
    for (sky::SceneObject* point : scene.spawnPoints->spawnPointList) {
        SCOPED_TRACE(point->name());
        EXPECT_FALSE(point->component<skylorn::SpawnPoint_Point>().ocupantes);
        // A robot dropped over it lands on the floor between the walls.
        const Vec3 at = point->transform().position();
        EXPECT_EQ(at.y, 0.0f);
        // Both heights are 0, so this is distance along the floor. The bound is strict: a point at
        // x 36, z 20 is exactly 6 away and fails.
        EXPECT_GT(glm::distance(at, kStart), 6.0f) << "too close to the character's start";
    }
}

// A robot dropped by the arena and standing on the floor holds the point it fell on and no
// other; one standing where the character starts holds none.
TEST_P(StageTemplate, ARobotStandingOnASpawnPointHoldsItAndNoOther) {
    scene.spawnPoints->SpawnBot(1);
    sky::SceneObject& robot = *scene.activeRobots().at(0);
    const Vec3 above = robot.transform().position();
    // Sets the robot down without waiting for a fall. Keeping x and z untouched is what lets the
    // exact comparison below find its point.
    robot.transform().setPosition({above.x, 0.0f, above.z});
    scene.advance(0.1f);
    int held = 0;
    for (sky::SceneObject* point : scene.spawnPoints->spawnPointList) {
        const Vec3 at = point->transform().position();
        const bool under = at.x == above.x && at.z == above.z;
        EXPECT_EQ(point->component<skylorn::SpawnPoint_Point>().ocupantes, under) << point->name();
        held += under ? 1 : 0;
    }
    // Without this count the loop would also pass if no point matched the robot's position and all
    // were free; it catches two points sharing one position too.
    EXPECT_EQ(held, 1);

    robot.transform().setPosition({kStart.x, 0.0f, kStart.z});
    scene.advance(0.1f);
    for (sky::SceneObject* point : scene.spawnPoints->spawnPointList) {
        EXPECT_FALSE(point->component<skylorn::SpawnPoint_Point>().ocupantes) << point->name();
    }
}

// A shot fired from the character's start in each of eight directions meets a wall,
// which takes it and leaves the impact on the floor.
TEST_P(StageTemplate, ItsWallsAbsorbShotsFromEveryDirection) {
    for (int heading = 0; heading < 360; heading += 45) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        scene.objPool->ActivateShootBall01(kStart, {0.0f, float(heading), 0.0f}, 1, 10);
        sky::SceneObject* shot = nullptr;
        // Relies on no earlier shot being active: the search keeps the last active one it meets,
        // and the assertion further down ends the test if a shot never goes inactive.
        for (sky::SceneObject* each : scene.objPool->l_shoot01) {
            if (each->activeInHierarchy()) {
                shot = each;
            }
        }
        ASSERT_NE(shot, nullptr);
        // Capped at 300 steps, so a shot that slips past the walls ends in a failure and not an
        // endless loop.
        for (int frame = 0; frame < 60 * 5 && shot->activeInHierarchy(); ++frame) {
            scene.world.step(ArenaScene::kFrame);
        }
        ASSERT_FALSE(shot->activeInHierarchy()) << "the shot left the arena";
        const sky::SceneObject* impact = nullptr;
        for (sky::SceneObject* fx : scene.objPool->l_shootDeath) {
            if (fx->activeInHierarchy()) {
                impact = fx;
            }
        }
        ASSERT_NE(impact, nullptr);
        const Vec3 at = impact->transform().position();
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_GT(glm::distance(at, kStart), 8.0f) << "absorbed short of the walls";
        // Lets the effect run out before the next heading, since the search above could not tell
        // an old impact that is still active from the new one.
        scene.advance(ArenaScene::kEffectTime);
    }
}

// The last argument names the cases after their template, such as stage_01, so a failure shows
// which stage broke. GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stages, StageTemplate,
                         ::testing::Values("stage_01", "stage_02", "stage_03"),
                         [](const auto& stageCase) { return std::string(stageCase.param); });

// Placing a second stage (the next arena's) hands its own points over in place of the first's.
TEST(InsertStageData, EachActivationHandsItsStageOverAgain) {
    ArenaScene scene;
    sky::SceneObject& first = scene.world.createObject("stage_a");
    auto& a = first.addComponent<InsertStageData>();
    a.spawnPoints = {scene.spawnPointObjects[0], scene.spawnPointObjects[1]};
    a.fogMinDist = 10;
    a.fogMaxDist = 50;
    sky::SceneObject& second = scene.world.createObject("stage_b");
    // Switched off before the component is added, so its points and distances are filled in by the
    // time it is activated.
    second.setActive(false);
    auto& b = second.addComponent<InsertStageData>();
    b.spawnPoints = {scene.spawnPointObjects[3]};
    b.fogMinDist = 20;
    b.fogMaxDist = 70;

    second.setActive(true);
    EXPECT_EQ(scene.spawnPoints->spawnPointList, b.spawnPoints);
    // The first stage was active while its fields were being set, so it is switched off and on to
    // hand them over. Fog must then end at its 50, not the second stage's 70.
    first.setActive(false);
    first.setActive(true);
    EXPECT_EQ(scene.spawnPoints->spawnPointList, a.spawnPoints);
    EXPECT_EQ(scene.world.render().settings().fogEnd, 50.0f);
}

} // namespace
