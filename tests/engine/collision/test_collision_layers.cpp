/*
 * Steps a small world and counts the trigger messages heard by two overlapping spheres, to show
 * that layer settings decide which colliders notice each other. The tests change the settings or
 * an object's layer between steps, then read the counters after the step that should have reacted.
 * The last test puts the same question to a character controller, where an ignored layer lets a
 * move go through a wall instead of silencing messages.
 */
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using sky::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kShots = 8;
constexpr int kCores = 9;

// Counts the trigger messages its object hears.
class Heard : public sky::Component {
public:
    void onTriggerEnter(sky::Collider&) override { ++enters; }
    void onTriggerStay(sky::Collider&) override { ++stays; }
    void onTriggerExit(sky::Collider&) override { ++exits; }
    int enters = 0;
    int stays = 0;
    int exits = 0;
};

// A moving trigger, as shots and cores are.
Heard& addMovingTrigger(sky::World& world, std::string name, int layer, Vec3 at) {
    sky::SceneObject& o = world.createObject(std::move(name));
    o.setLayer(layer);
    o.transform().setPosition(at);
    // The radius stays at its default, and the tests rely on it being large enough that spheres
    // with centres 0.3 apart overlap.
    o.addComponent<sky::SphereCollider>().isTrigger = true;
    // Two triggers report each other only if at least one has a body and they do not share one, so
    // each object gets its own.
    o.addComponent<sky::Rigidbody>();
    return o.addComponent<Heard>();
}

// The heard flag serves twice: it is the answer expected from layersCollide and it says whether
// messages should arrive.
struct LayerCase {
    const char* name;
    int firstLayer;
    int secondLayer;
    std::vector<std::pair<int, int>> ignored; // layer pairs told not to collide
    bool heard;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << c.name;
}

class LayerPairs : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerPairs, OverlappingTriggersSpeakOnlyWhenTheirLayersMeet) {
    const LayerCase& c = GetParam();
    sky::World world;
    for (const auto& [a, b] : c.ignored) {
        world.collision().setLayerCollision(a, b, false);
    }
    // Asked both ways round, because a case may set the pair in one order only.
    EXPECT_EQ(world.collision().layersCollide(c.firstLayer, c.secondLayer), c.heard);
    EXPECT_EQ(world.collision().layersCollide(c.secondLayer, c.firstLayer), c.heard);
    Heard& first = addMovingTrigger(world, "first", c.firstLayer, Vec3(0.0f));
    Heard& second = addMovingTrigger(world, "second", c.secondLayer, {0.3f, 0.0f, 0.0f});
    // The first step should send the enter and the second the stay. One stay after two steps also
    // shows that the step which enters does not send a stay as well.
    world.step(kFrame);
    world.step(kFrame);
    for (const Heard* side : {&first, &second}) {
        EXPECT_EQ(side->enters, c.heard ? 1 : 0);
        EXPECT_EQ(side->stays, c.heard ? 1 : 0);
    }
}

// TheSettingIsSymmetric switches off (9, 8) and then asks about (8, 9). The last case switches off
// layer 40 against itself and still expects messages, because layers outside the matrix cannot be
// made to ignore each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerPairs,
    testing::Values(LayerCase{"AllLayersMeetByDefault", kShots, kShots, {}, true},
                    LayerCase{"ShotsIgnoringShots", kShots, kShots, {{kShots, kShots}}, false},
                    LayerCase{"TheSettingIsSymmetric", kShots, kCores, {{kCores, kShots}}, false},
                    LayerCase{"OtherLayersStillMeet", kShots, 0, {{kShots, kShots}}, true},
                    LayerCase{"OutsideTheMatrixAlwaysMeets", 40, 40, {{40, 40}}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CollisionLayers, PairsThatStopMeetingExitAndMeetAgainWithAFreshEnter) {
    sky::World world;
    Heard& first = addMovingTrigger(world, "first", kShots, Vec3(0.0f));
    Heard& second = addMovingTrigger(world, "second", kShots, {0.3f, 0.0f, 0.0f});
    world.step(kFrame);
    // Neither sphere moves in this test, so the exit can only come from the changed setting.
    // Switching it back must count as a new meeting, which takes the enters from 1 to 2.
    world.collision().setLayerCollision(kShots, kShots, false);
    world.step(kFrame);
    EXPECT_EQ(first.exits, 1);
    EXPECT_EQ(second.exits, 1);
    world.collision().setLayerCollision(kShots, kShots, true);
    world.step(kFrame);
    EXPECT_EQ(first.enters, 2);
    EXPECT_EQ(second.enters, 2);
}

TEST(CollisionLayers, AnObjectMovedToAnIgnoredLayerLeavesAtTheNextStep) {
    sky::World world;
    world.collision().setLayerCollision(kShots, kCores, false);
    Heard& shot = addMovingTrigger(world, "shot", kShots, Vec3(0.0f));
    // The core is created on layer 0 and moved before any step has run, so the first step must go
    // by the layer it has then, not the one it was created with.
    addMovingTrigger(world, "core", 0, {0.3f, 0.0f, 0.0f}).sceneObject().setLayer(kCores);
    world.step(kFrame);
    EXPECT_EQ(shot.enters, 0);
    world.object("core").setLayer(0);
    world.step(kFrame);
    EXPECT_EQ(shot.enters, 1);
    world.object("core").setLayer(kCores);
    world.step(kFrame);
    EXPECT_EQ(shot.exits, 1);
}

// A wall on a layer the controller's layer ignores does not stop it; on others it does.
TEST(CollisionLayers, ControllersPassWallsOnLayersTheyIgnore) {
    constexpr int kWalkers = 3;
    constexpr int kGhostWalls = 4;
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "met");
        sky::World world;
        world.collision().setLayerCollision(kWalkers, kGhostWalls, !ignored);
        sky::SceneObject& wall = world.createObject("wall");
        wall.setLayer(kGhostWalls);
        wall.transform().setPosition({0.0f, 1.0f, 2.0f});
        // The size is the full extent, so the wall fills z from 1.9 to 2.1 and y from 0 to 2,
        // right across the walker's path.
        wall.addComponent<sky::BoxCollider>().size = {4.0f, 2.0f, 0.2f};
        sky::SceneObject& walker = world.createObject("walker");
        walker.setLayer(kWalkers);
        walker.transform().setPosition({0.0f, 1.0f, 0.0f});
        auto& controller = walker.addComponent<sky::CharacterController>();
        world.step(kFrame);
        // A move of 4 would end well behind the wall, so a walker that is not stopped reaches
        // exactly z = 4.
        controller.move({0.0f, 0.0f, 4.0f});
        const float z = walker.transform().position().z;
        if (ignored) {
            EXPECT_FLOAT_EQ(z, 4.0f);
        } else {
            // The limit is the middle of the wall rather than an exact stopping point, so the test
            // does not depend on the controller's own radius.
            EXPECT_LT(z, 2.0f);
        }
    }
}

} // namespace
