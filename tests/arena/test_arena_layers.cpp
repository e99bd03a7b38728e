/*
 * Checks the arena's collision layers from two sides. The first test loads the pool templates from
 * the asset folder and looks at the layer of the shots and cores made from them. The second needs
 * no assets: it applies SetArenaLayerCollisions to an empty world and asks, for each pair in the
 * table, whether the two layers collide.
 */
#include "arena/arena_layers.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/collision_world.h"
#include "engine/content/template_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using skylorn::kLayerCores;
using skylorn::kLayerShots;

// The environment variable wins over the path compiled in. A variable that is set but empty still
// counts as set and gives an empty path.
fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

TEST(ArenaLayers, ShotAndCoreTemplatesSitOnTheirLayers) {
    sky::World world;
    sky::ClipLibrary clips;
    // The clips are loaded before the templates, so the library the loader refers to is already
    // filled when pools.json is read.
    clips.loadFile((assetRoot() / "clips" / "pool_fx.json").string());
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    loader.loadFile(assetRoot() / "templates" / "pools.json");
    for (const char* shot : {"obj_shootball_01", "obj_shootball_02"}) {
        EXPECT_EQ(world.instantiate(world.templateNamed(shot)).layer(), kLayerShots) << shot;
    }
    EXPECT_EQ(world.instantiate(world.templateNamed("obj_coreBall")).layer(), kLayerCores);
}

// One pair of layers and whether they should collide. The name serves as the test's suffix, so it
// has to be unique and alphanumeric.
struct Meeting {
    const char* name;
    int a;
    int b;
    bool collide;
};

// gtest finds this overload by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Meeting& m, std::ostream* out) {
    *out << m.name;
}

class ArenaLayerMeetings : public testing::TestWithParam<Meeting> {};

TEST_P(ArenaLayerMeetings, OnlyThoseSomebodyListensToMeet) {
    sky::World world;
    skylorn::SetArenaLayerCollisions(world.collision());
    const Meeting& m = GetParam();
    EXPECT_EQ(world.collision().layersCollide(m.a, m.b), m.collide);
}

// Layer 0 stands for the robots, the character, the stage's walls and the spawn points.
INSTANTIATE_TEST_SUITE_P(Cases, ArenaLayerMeetings,
                         testing::Values(Meeting{"ShotAndShot", kLayerShots, kLayerShots, false},
                                         Meeting{"ShotAndCore", kLayerShots, kLayerCores, false},
                                         Meeting{"CoreAndCore", kLayerCores, kLayerCores, false},
                                         Meeting{"ShotAndTheRest", kLayerShots, 0, true},
                                         Meeting{"CoreAndTheRest", kLayerCores, 0, true},
                                         Meeting{"TheRestAmongThemselves", 0, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
