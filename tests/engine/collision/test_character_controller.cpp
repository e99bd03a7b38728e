/*
 * Places a capsule two metres high and 0.5 in radius among static boxes, moves it and compares its
 * position and collision flags with values worked out from the geometry. Table-driven suites cover
 * ordinary moves, climbing, landing and rising; each case has a scenery function that fills a
 * fresh world before the walker is added. Another suite repeats moves in twin worlds, one using
 * exact vertical sweeps and one using Bullet's cast. The fixture tests at the end share a floor.
 * Velocity and falling depend on the frame time, so the world is stepped before they are measured.
 */
#include "core/maths.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/collision_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sky::CharacterController;
using sky::CollisionFlags;
using sky::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSkin = 0.08f; // the default skin width: a resting controller floats by it

// Each axis is checked on its own, so a failure shows which one is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A static box given by its centre and size, turned by Euler degrees.
sky::BoxCollider& addBox(sky::World& world, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0.0f)) {
    sky::SceneObject& o = world.createObject("box");
    o.transform().setPosition(centre);
    o.transform().setEulerAngles(euler);
    auto& box = o.addComponent<sky::BoxCollider>();
    // Set after the component joins an active object, so this relies on the collider picking up
    // later changes to its fields.
    box.size = size;
    return box;
}

void addFloor(sky::World& world) {
    // A centre half a metre down and a thickness of one metre put the top at y = 0, the level from
    // which expected heights are measured.
    addBox(world, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
}

// A thin plate rising along +z from the floor at z = 2.
void addRamp(sky::World& world, float degrees) {
    const float a = glm::radians(degrees);
    // The plate is 10 long, so raising its centre by 5 sin a and moving it 5 cos a along z puts
    // the low end at y = 0, z = 2. At 30 degrees the centre is at y = 2.5, z = 6.33. The negative
    // x angle is what lifts the far end.
    addBox(world, {0.0f, 5.0f * std::sin(a), 2.0f + 5.0f * std::cos(a)}, {10.0f, 0.01f, 10.0f},
           {-degrees, 0.0f, 0.0f});
}

// Feet at the transform's origin, which makes heights easy to read.
CharacterController& addController(sky::World& world, Vec3 feet, std::string name = "walker") {
    sky::SceneObject& o = world.createObject(std::move(name));
    o.transform().setPosition(feet);
    auto& controller = o.addComponent<CharacterController>();
    // Half the capsule's height of two metres, so its lowest point coincides with the transform.
    controller.center = {0.0f, 1.0f, 0.0f};
    return controller;
}

struct MoveCase {
    const char* name;
    std::function<void(sky::World&)> scenery;
    Vec3 start;
    // A displacement in metres and not a speed: move applies neither the frame time nor gravity to
    // it.
    Vec3 motionPerFrame;
    int frames;
    Vec3 expectedEnd;
    CollisionFlags expectedFlags; // of the last move
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ControllerMoves, EndWhereTheSurfacesAllow) {
    const MoveCase& c = GetParam();
    sky::World world;
    c.scenery(world);
    CharacterController& walker = addController(world, c.start);
    for (int i = 0; i < c.frames; ++i) {
        world.step(kFrame);
        walker.move(c.motionPerFrame);
    }
    // A walker stopped by a wall may end anywhere from touching it to a skin width of 0.08 away.
    // Expected values there use half the skin, and 0.05 covers both ends.
    expectNear(walker.transform().position(), c.expectedEnd, 0.05f);
    EXPECT_EQ(walker.collisionFlags(), c.expectedFlags);
    // Grounding comes from the last move alone, so a walker that rests on the floor but did not
    // push down in that move is not grounded.
    EXPECT_EQ(walker.isGrounded(), sky::hasFlag(c.expectedFlags, CollisionFlags::Below));
}

const auto kFloorOnly = [](sky::World& w) { addFloor(w); };

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerMoves,
    ::testing::Values(MoveCase{"FallingOntoTheFloorGrounds",
                               kFloorOnly,
                               {0.0f, 1.0f, 0.0f},
                               {0.0f, -0.1f, 0.0f},
                               20,
                               {0.0f, kSkin, 0.0f},
                               CollisionFlags::Below},
                      MoveCase{"MovingFlatWithoutPushingDownIsNotGrounded",
                               kFloorOnly,
                               {0.0f, kSkin, 0.0f},
                               {0.1f, 0.0f, 0.0f},
                               10,
                               {1.0f, kSkin, 0.0f},
                               CollisionFlags::None},
                      MoveCase{"NoGravityInMove",
                               [](sky::World&) {},
                               {0.0f, 5.0f, 0.0f},
                               {0.0f, 0.0f, 0.1f},
                               10,
                               {0.0f, 5.0f, 1.0f},
                               CollisionFlags::None},
                      MoveCase{"DiagonalIntoAWallSlidesAlongIt",
                               [](sky::World& w) {
                                   addFloor(w);
                                   // The near face is at x = 2.5 - 0.5 = 2, so the radius and half
                                   // a skin stop the walker at x = 1.46. The free axis still
                                   // covers its full 40 * 0.1 = 4 along z.
                                   addBox(w, {2.5f, 1.0f, 0.0f}, {1.0f, 4.0f, 40.0f});
                               },
                               {0.0f, kSkin, 0.0f},
                               {0.1f, -0.01f, 0.1f},
                               40,
                               {2.0f - 0.5f - kSkin / 2.0f, kSkin, 4.0f},
                               CollisionFlags::Sides | CollisionFlags::Below},
                      MoveCase{"StepBelowTheOffsetIsClimbed",
                               [](sky::World& w) {
                                   addFloor(w);
                                   // Spans z from 2 to 6 with its top at 0.25, under the default
                                   // step offset. Sixty moves of 0.05 end at z = 3, a metre onto
                                   // it.
                                   addBox(w, {0.0f, 0.125f, 4.0f}, {10.0f, 0.25f, 4.0f});
                               },
                               {0.0f, kSkin, 0.0f},
                               {0.0f, -0.05f, 0.05f},
                               60,
                               {0.0f, 0.25f + kSkin, 3.0f},
                               CollisionFlags::Below},
                      MoveCase{"StepAboveTheOffsetBlocks",
                               [](sky::World& w) {
                                   addFloor(w);
                                   // The face is at z = 2 as before, but the top is at 0.5, so the
                                   // walk of 3 metres is cut short at z = 1.46.
                                   addBox(w, {0.0f, 0.25f, 4.0f}, {10.0f, 0.5f, 4.0f});
                               },
                               // against the face, up to a skin width away
                               {0.0f, kSkin, 0.0f},
                               {0.0f, -0.05f, 0.05f},
                               60,
                               {0.0f, kSkin, 2.0f - 0.5f - kSkin / 2.0f},
                               CollisionFlags::Sides | CollisionFlags::Below},
                      MoveCase{"SlopeWithinTheLimitIsWalkedUp",
                               [](sky::World& w) {
                                   addFloor(w);
                                   // At z = 3 the plate is tan 30 = 0.577 high. A sphere of radius
                                   // 0.5 on that slope has its centre 0.5 / cos 30 = 0.577
                                   // straight above the surface, so its lowest point clears it by
                                   // 0.077. With the skin the feet are at about 0.735.
                                   addRamp(w, 30.0f);
                               },
                               {0.0f, kSkin, 0.0f},
                               {0.0f, -0.05f, 0.05f},
                               60,
                               // one metre up the ramp, the rounded bottom resting on it
                               {0.0f,
                                std::tan(glm::radians(30.0f)) +
                                    0.5f / std::cos(glm::radians(30.0f)) - 0.5f + kSkin,
                                3.0f},
                               CollisionFlags::Below},
                      MoveCase{"SlopeBeyondTheLimitIsAWall",
                               [](sky::World& w) {
                                   addFloor(w);
                                   // The lower sphere's centre is 0.58 up, so it touches the plate
                                   // where (2 - z) sin 60 + 0.58 cos 60 = 0.5, at z = 1.76. A skin
                                   // width further off is z = 1.67, and the expected 1.7 lies
                                   // between.
                                   addRamp(w, 60.0f);
                               },
                               // the rounded front meets the plate a little before its foot
                               {0.0f, kSkin, 0.0f},
                               {0.0f, -0.05f, 0.05f},
                               60,
                               {0.0f, kSkin, 1.7f},
                               CollisionFlags::Sides | CollisionFlags::Below},
                      MoveCase{"RisingIntoACeilingReportsAbove",
                               [](sky::World& w) {
                                   // The underside is at y = 3 and the head starts at 2. Twenty
                                   // moves ask for 2 metres, but the feet stop at 0.92.
                                   addBox(w, {0.0f, 3.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
                               },
                               {0.0f, 0.0f, 0.0f},
                               {0.0f, 0.1f, 0.0f},
                               20,
                               {0.0f, 1.0f - kSkin, 0.0f},
                               CollisionFlags::Above},
                      MoveCase{"MotionShorterThanTheMinimumDoesNotMove",
                               kFloorOnly,
                               {0.0f, kSkin, 0.0f},
                               {0.0005f, 0.0f, 0.0f},
                               10,
                               {0.0f, kSkin, 0.0f},
                               CollisionFlags::None}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A plate rising along +z from the floor at z = 2 over `run`, onto a landing as high as its
// top that reaches to z = 12.
void addRampOntoALanding(sky::World& world, float degrees, float run) {
    const float a = glm::radians(degrees);
    // The run is measured along the ground, so the plate itself is longer. For 30 degrees and a
    // run of 4 it is 4.62 long and its top is at 2.31.
    const float length = run / std::cos(a);
    const float top = run * std::tan(a);
    addBox(world, {0.0f, 0.5f * length * std::sin(a), 2.0f + 0.5f * run}, {10.0f, 0.01f, length},
           {-degrees, 0.0f, 0.0f});
    // Begins where the plate ends, at z = 2 + run, and is 10 - run deep, so run must stay below
    // 10. A run of 4 gives a landing from z = 6 to 12.
    addBox(world, {0.0f, 0.5f * top, 7.0f + 0.5f * run}, {10.0f, top, 10.0f - run});
}

float rampTop(float degrees, float run) {
    // The same formula as the landing's top, so expected heights follow the scenery: 30 degrees
    // over 4 gives 2.31.
    return run * std::tan(glm::radians(degrees));
}

// A step rising to `top` with its face at z = 2.
void addStep(sky::World& world, float top) {
    addBox(world, {0.0f, 0.5f * top, 4.0f}, {10.0f, top, 4.0f});
}

// Where a walker resting on the floor stops short of a step's face: its rounded bottom meets
// the step's rounded edge, or its side meets the face. It ends touching or up to a skin width
// back, depending on whether it last came across or down, so the middle is expected.
float stopBeforeStep(float top) {
    // The radius by which the box's edges are rounded, smaller on low steps: a top of 0.12 gives
    // 0.03, and tops from 0.16 up give 0.04.
    const float margin = std::min(0.04f, 0.25f * top);
    // How far the capsule's lower sphere centre, 0.58 up when resting, lies above the centre of
    // the edge's rounding. At zero or below, from a top of 0.62 up, the side meets the flat face
    // and z = 1.5 stands.
    const float centreAboveEdge = kSkin + 0.5f - (top - margin);
    float touching = 2.0f - 0.5f;
    if (centreAboveEdge > 0.0f) {
        const float rounded = 0.5f + margin;
        // The shapes touch when the two centres are radius plus margin apart. For a top of 0.39
        // the heights differ by 0.23, giving 2.04 - sqrt(0.54² - 0.23²) = 1.55. The top must be at
        // least 0.08: a lower edge passes under the floating sphere and the root has no real
        // value.
        touching = 2.0f + margin - std::sqrt(rounded * rounded - centreAboveEdge * centreAboveEdge);
    }
    return touching - kSkin / 2.0f;
}

struct ClimbCase {
    const char* name;
    std::function<void(sky::World&)> scenery;
    float stepOffset;
    Vec3 motionPerFrame; // from the feet resting on the floor at the origin
    int frames;
    Vec3 expectedEnd;
    CollisionFlags expectedFlags; // of the last move
};

void PrintTo(const ClimbCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerClimbs : public ::testing::TestWithParam<ClimbCase> {};

// However long the moves, slopes within the limit are walked up and steps are taken only when
// their top is at most stepOffset above the floor the walker stands on.
TEST_P(ControllerClimbs, ClimbOnlyWithinTheLimits) {
    const ClimbCase& c = GetParam();
    sky::World world;
    c.scenery(world);
    // Starts a skin width up, already at rest, so no part of the motion is spent on falling to the
    // floor.
    CharacterController& walker = addController(world, {0.0f, kSkin, 0.0f});
    // Changed while the walker is already active, so move has to use the value current at the
    // time.
    walker.stepOffset = c.stepOffset;
    for (int i = 0; i < c.frames; ++i) {
        world.step(kFrame);
        walker.move(c.motionPerFrame);
    }
    expectNear(walker.transform().position(), c.expectedEnd, 0.05f);
    EXPECT_EQ(walker.collisionFlags(), c.expectedFlags);
}

const auto kRamp30 = [](sky::World& w) {
    addFloor(w);
    addRampOntoALanding(w, 30.0f, 4.0f);
};
// The ramp cases cover 7 metres along z in total, as 140 * 0.05, 6 * 7/6 or 3 * 7/3, so they must
// end at one height and depth however the way is divided. The feet are then at about 2.39.
const Vec3 kOnTheLanding(0.0f, rampTop(30.0f, 4.0f) + kSkin, 7.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerClimbs,
    ::testing::Values(
        ClimbCase{"RampInShortMoves",
                  kRamp30,
                  0.3f,
                  {0.0f, -0.05f, 0.05f},
                  140,
                  kOnTheLanding,
                  CollisionFlags::Below},
        ClimbCase{"RampInSixMoves",
                  kRamp30,
                  0.3f,
                  {0.0f, -0.1f, 7.0f / 6.0f},
                  6,
                  kOnTheLanding,
                  CollisionFlags::Below},
        ClimbCase{"RampInThreeMoves",
                  kRamp30,
                  0.3f,
                  {0.0f, -0.1f, 7.0f / 3.0f},
                  3,
                  kOnTheLanding,
                  CollisionFlags::Below},
        ClimbCase{"RampInThreeMovesWithoutAStepOffset",
                  kRamp30,
                  0.0f,
                  {0.0f, -0.1f, 7.0f / 3.0f},
                  3,
                  kOnTheLanding,
                  CollisionFlags::Below},
        ClimbCase{"RampAcrossInThreeMoves",
                  kRamp30,
                  0.3f,
                  {1.0f, -0.1f, 7.0f / 3.0f},
                  3,
                  kOnTheLanding + Vec3(3.0f, 0.0f, 0.0f),
                  CollisionFlags::Below},
        ClimbCase{"SteepRampInOneMoveIsAWall",
                  [](sky::World& w) {
                      addFloor(w);
                      // Climbs 1.73 between z = 2 and z = 3. The single move asks for z = 2 but
                      // has to stop at about 1.68, without being lifted onto the plate.
                      addRampOntoALanding(w, 60.0f, 1.0f);
                  },
                  0.3f,
                  {0.0f, -0.1f, 2.0f},
                  1,
                  // the rounded front meets the plate 0.24 before its foot
                  {0.0f, kSkin, 2.0f - 0.24f - kSkin},
                  CollisionFlags::Sides | CollisionFlags::Below},
        ClimbCase{"StepJustBelowTheOffset",
                  [](sky::World& w) {
                      addFloor(w);
                      // One centimetre under the offset, so the step is taken.
                      addStep(w, 0.29f);
                  },
                  0.3f,
                  {0.0f, -0.05f, 0.05f},
                  60,
                  {0.0f, 0.29f + kSkin, 3.0f},
                  CollisionFlags::Below},
        ClimbCase{"StepJustBelowTheOffsetInOneMove",
                  [](sky::World& w) {
                      addFloor(w);
                      // The whole 3 metres come in one move, so the climb has to be found in the
                      // middle of it, at the face at z = 2.
                      addStep(w, 0.29f);
                  },
                  0.3f,
                  {0.0f, -0.1f, 3.0f},
                  1,
                  {0.0f, 0.29f + kSkin, 3.0f},
                  CollisionFlags::Below},
        ClimbCase{"StepWithinTheSkinAboveTheOffset",
                  [](sky::World& w) {
                      addFloor(w);
                      // Too high measured from the floor, and still 0.31 above feet that float at
                      // 0.08. The walker stops near z = 1.51.
                      addStep(w, 0.39f);
                  },
                  0.3f,
                  {0.0f, -0.05f, 0.05f},
                  60,
                  {0.0f, kSkin, stopBeforeStep(0.39f)},
                  CollisionFlags::Sides | CollisionFlags::Below},
        ClimbCase{"StepWithinTheSkinAboveASmallOffset",
                  [](sky::World& w) {
                      addFloor(w);
                      // The same comparison with a small offset: 0.19 - 0.08 = 0.11 against 0.1.
                      // The edge is lower on the rounded bottom, so the walker gets further under
                      // itself, to about z = 1.67.
                      addStep(w, 0.19f);
                  },
                  0.1f,
                  {0.0f, -0.05f, 0.05f},
                  60,
                  {0.0f, kSkin, stopBeforeStep(0.19f)},
                  CollisionFlags::Sides | CollisionFlags::Below},
        ClimbCase{"LowEdgeWithoutAStepOffset",
                  [](sky::World& w) {
                      addFloor(w);
                      // With no offset even a top 0.04 above the floating feet has to block, at
                      // about z = 1.79. The rounded bottom must not ride up over the rounded edge.
                      addStep(w, 0.12f);
                  },
                  0.0f,
                  {0.0f, -0.05f, 0.05f},
                  60,
                  {0.0f, kSkin, stopBeforeStep(0.12f)},
                  CollisionFlags::Sides | CollisionFlags::Below},
        ClimbCase{"StepAtTheTopOfARampAboveTheOffset",
                  [](sky::World& w) {
                      kRamp30(w);
                      // Stands on the landing at 2.31, is 0.4 high and reaches from z = 8 to 12.
                      // stopBeforeStep assumes a face at z = 2, hence the 6 added to it: the
                      // walker stops near 7.51 although its moves ask for 9.
                      addBox(w, {0.0f, rampTop(30.0f, 4.0f) + 0.2f, 10.0f}, {10.0f, 0.4f, 4.0f});
                  },
                  0.3f,
                  {0.0f, -0.1f, 3.0f},
                  3,
                  // its face on the landing at z = 8
                  {0.0f, rampTop(30.0f, 4.0f) + kSkin, 6.0f + stopBeforeStep(0.4f)},
                  CollisionFlags::Sides | CollisionFlags::Below}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct LandingCase {
    const char* name;
    std::function<void(sky::World&)> scenery;
    Vec3 above; // where the feet start, well over the landing
    // The resting height without the skin, which the test adds.
    float expectedFeet;
};

void PrintTo(const LandingCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerLandings : public ::testing::TestWithParam<LandingCase> {};

// Boxes are rounded by a margin of up to 4 cm, so landings are checked closer than that.
TEST_P(ControllerLandings, RestASkinAboveWhatIsBelow) {
    const LandingCase& c = GetParam();
    sky::World world;
    c.scenery(world);
    CharacterController& walker = addController(world, c.above);
    // One long drop that reaches every top below, then the small push of a resting walker.
    for (const float fall : {5.0f, 0.1f}) {
        world.step(kFrame);
        // The second move starts from contact and has to leave the height as it was. A walker that
        // sank or crept up with the push would miss the 5 mm check below.
        walker.move({0.0f, -fall, 0.0f});
    }
    const Vec3 feet = walker.transform().position();
    EXPECT_NEAR(feet.y, c.expectedFeet + kSkin, 0.005f);
    // The y value is compared with itself, which leaves x and z: a drop must not slide sideways,
    // not even on a rounded edge.
    expectNear(feet, {c.above.x, feet.y, c.above.z}, 1.0e-6f);
    EXPECT_TRUE(walker.isGrounded());
}

// A metre-high block spanning x from -1 to 1 on the floor, made before the floor so that
// the nearer top is not simply the last one found.
void addBlock(sky::World& w, Vec3 euler = Vec3(0.0f)) {
    // Unturned, its flat top ends at x = 0.96, where the 0.04 rounding begins. A walker at 0.95 is
    // just inside that, and one at 1.3 rests on the edge.
    addBox(w, {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, euler);
    addFloor(w);
}

// The rounded bottom resting on the block's rounded edge, 0.3 beyond the block's side.
float feetOnTheEdge() {
    // Serves as both the x and the y of the rounding's centre, because the block's side and its
    // top are both at 1.
    const float innerEdge = 1.0f - 0.04f;
    const float across = 1.3f - innerEdge;
    const float rounded = 0.5f + 0.04f;
    // The centres are 0.34 apart across and 0.54 in all, so the sphere's centre is 0.42 above
    // 0.96. Taking off the radius leaves the feet at about 0.88.
    return innerEdge + std::sqrt(rounded * rounded - across * across) - 0.5f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerLandings,
    ::testing::Values(
        LandingCase{"OnTheFloor", kFloorOnly, {0.0f, 2.0f, 0.0f}, 0.0f},
        LandingCase{"OnAPlateThinnerThanTheMargin",
                    [](sky::World& w) {
                        // The top is at 1 + 0.01 = 1.01. A result that treated the plate as
                        // thicker by the full margin would be 4 cm out and fail.
                        addBox(w, {0.0f, 1.0f, 0.0f}, {4.0f, 0.02f, 4.0f});
                    },
                    {0.0f, 3.0f, 0.0f},
                    1.01f},
        LandingCase{
            "OnTheHigherOfTwoTops", [](sky::World& w) { addBlock(w); }, {0.5f, 3.0f, 0.0f}, 1.0f},
        LandingCase{
            "OnAnEdge", [](sky::World& w) { addBlock(w); }, {1.3f, 3.0f, 0.0f}, feetOnTheEdge()},
        LandingCase{"OnATurnedBlock",
                    [](sky::World& w) {
                        // A turn about the vertical axis keeps the top level, so the height stays
                        // that of the unturned block.
                        addBlock(w, {0.0f, 45.0f, 0.0f});
                    },
                    {0.0f, 3.0f, 0.0f},
                    1.0f},
        LandingCase{"BesideAWall",
                    [](sky::World& w) {
                        addFloor(w);
                        // The near face is at x = 0.55, only 0.05 from the capsule's side and so
                        // within the skin. The drop must be neither caught by the wall nor pushed
                        // away from it.
                        addBox(w, {1.05f, 1.5f, 0.0f}, {1.0f, 3.0f, 4.0f});
                    },
                    {0.0f, 2.0f, 0.0f},
                    0.0f},
        LandingCase{"ThroughAGapWiderThanTheCapsule",
                    [](sky::World& w) {
                        addFloor(w);
                        addBox(w, {-1.1f, 0.5f, 0.0f}, {1.0f, 0.2f, 4.0f});
                        // The inner faces at x = -0.6 and 0.6 leave 1.2 for a capsule 1.0 wide.
                        // That is 0.1 on each side, a little more than the skin.
                        addBox(w, {1.1f, 0.5f, 0.0f}, {1.0f, 0.2f, 4.0f});
                    },
                    {0.0f, 2.0f, 0.0f},
                    0.0f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct RiseCase {
    const char* name;
    std::function<void(sky::World&)> scenery;
    Vec3 start;        // feet
    // The height of the underside that stops it; the test takes off the skin.
    float expectedTop; // of the head, once stopped
};

void PrintTo(const RiseCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerRises : public ::testing::TestWithParam<RiseCase> {};

TEST_P(ControllerRises, StopASkinBelowWhatIsAbove) {
    const RiseCase& c = GetParam();
    sky::World world;
    c.scenery(world);
    CharacterController& walker = addController(world, c.start);
    world.step(kFrame);
    // Checked for equality, so an extra Sides flag would fail too. The head starts at 2 and would
    // reach 7, beyond the undersides in these cases.
    EXPECT_EQ(walker.move({0.0f, 5.0f, 0.0f}), CollisionFlags::Above);
    const Vec3 feet = walker.transform().position();
    EXPECT_NEAR(feet.y + walker.height, c.expectedTop - kSkin, 0.005f);
    expectNear(feet, {c.start.x, feet.y, c.start.z}, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerRises,
    ::testing::Values(RiseCase{"UnderACeiling",
                               [](sky::World& w) {
                                   addBox(w, {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
                               },
                               {0.0f, 0.0f, 0.0f},
                               4.0f},
                      // the nearer one made first, so that it is not simply the last one found
                      RiseCase{"UnderTheLowerOfTwoCeilings",
                               [](sky::World& w) {
                                   addBox(w, {0.5f, 3.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
                                   // The undersides are at 3 and 5 and both lie within the move,
                                   // so the nearer one has to win.
                                   addBox(w, {0.0f, 5.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
                               },
                               {0.5f, 0.0f, 0.0f},
                               3.0f},
                      RiseCase{"UnderAPlateThinnerThanTheMargin",
                               [](sky::World& w) {
                                   // Half the thickness below the centre puts the underside at
                                   // 2.99.
                                   addBox(w, {0.0f, 3.0f, 0.0f}, {4.0f, 0.02f, 4.0f});
                               },
                               {0.0f, 0.0f, 0.0f},
                               2.99f}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Straight rises and drops among level boxes are worked out exactly rather than by Bullet's
// cast; the two must agree, so each case is run both ways side by side.
struct VerticalCase {
    const char* name;
    std::function<void(sky::World&)> scenery;
    Vec3 start; // feet
    std::vector<Vec3> moves;
};

void PrintTo(const VerticalCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Vec3> repeated(Vec3 move, int times) {
    // The count is converted to an unsigned size, so times must not be negative.
    return std::vector<Vec3>(std::size_t(times), move);
}

class ControllerVerticalSweeps : public ::testing::TestWithParam<VerticalCase> {};

// Each walker goes on from its own last position, so a difference in one move carries into the
// next and is compared again there.
TEST_P(ControllerVerticalSweeps, EndAsBulletsCastDoes) {
    const VerticalCase& c = GetParam();
    sky::World exact;
    sky::World cast;
    // This is the one difference between the two worlds, and it is set before either has scenery
    // or a walker.
    cast.collision().setExactVerticalSweeps(false);
    c.scenery(exact);
    c.scenery(cast);
    CharacterController& byExact = addController(exact, c.start);
    CharacterController& byCast = addController(cast, c.start);
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        exact.step(kFrame);
        cast.step(kFrame);
        EXPECT_EQ(byExact.move(c.moves[i]), byCast.move(c.moves[i]));
        expectNear(byExact.transform().position(), byCast.transform().position(), 1.0e-3f);
    }
}

// The first move is longer than the drops it is used for and is cut short by contact; the second
// starts from that contact.
const std::vector<Vec3> kLongDropThenPush{{0.0f, -5.0f, 0.0f}, {0.0f, -0.1f, 0.0f}};
// The first rise is free, the second is stopped by the ceiling, the third backs off by 0.3, and
// the last meets the ceiling again from close by.
const std::vector<Vec3> kRises{
    {0.0f, 0.5f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, -0.3f, 0.0f}, {0.0f, 1.0f, 0.0f}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerVerticalSweeps,
    ::testing::Values(
        VerticalCase{"DropOntoTheFloor", kFloorOnly, {0.0f, 2.0f, 0.0f}, kLongDropThenPush},
        VerticalCase{
            "DropInSmallFalls", kFloorOnly, {0.0f, 0.5f, 0.0f}, repeated({0.0f, -0.03f, 0.0f}, 20)},
        VerticalCase{"DropOntoAPlateThinnerThanTheMargin",
                     [](sky::World& w) {
                         addBox(w, {0.0f, 1.0f, 0.0f}, {4.0f, 0.02f, 4.0f});
                     },
                     {0.0f, 3.0f, 0.0f},
                     kLongDropThenPush},
        VerticalCase{"DropOntoTheHigherOfTwoTops",
                     [](sky::World& w) { addBlock(w); },
                     {0.5f, 3.0f, 0.0f},
                     kLongDropThenPush},
        VerticalCase{"DropOntoATopJustInsideItsRounding",
                     [](sky::World& w) { addBlock(w); },
                     {0.95f, 3.0f, 0.0f},
                     kLongDropThenPush},
        VerticalCase{"DropOntoARoundedEdge",
                     [](sky::World& w) { addBlock(w); },
                     {1.3f, 3.0f, 0.0f},
                     kLongDropThenPush},
        VerticalCase{"DropBesideAWall",
                     [](sky::World& w) {
                         addFloor(w);
                         // The wall's face is 0.05 from the capsule's side, inside the skin, where
                         // the two methods could most easily disagree about a side contact.
                         addBox(w, {1.05f, 1.5f, 0.0f}, {1.0f, 3.0f, 4.0f});
                     },
                     {0.0f, 2.0f, 0.0f},
                     kLongDropThenPush},
        VerticalCase{"RiseUnderACeiling",
                     [](sky::World& w) {
                         addFloor(w);
                         addBox(w, {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
                     },
                     {0.0f, kSkin, 0.0f},
                     kRises},
        VerticalCase{"RiseUnderTheLowerOfTwoCeilings",
                     [](sky::World& w) {
                         addBox(w, {0.5f, 3.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
                         addBox(w, {0.0f, 5.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
                     },
                     {0.5f, 0.0f, 0.0f},
                     kRises},
        VerticalCase{"RiseUnderAPlateThinnerThanTheMargin",
                     [](sky::World& w) {
                         addBox(w, {0.0f, 3.0f, 0.0f}, {4.0f, 0.02f, 4.0f});
                     },
                     {0.0f, 0.0f, 0.0f},
                     kRises},
        VerticalCase{"WalkUpAndDownAStep",
                     [](sky::World& w) {
                         addFloor(w);
                         // Spans z from 2 to 4, while 50 moves of 0.1 reach z = 5, so the walker
                         // climbs the 0.25 and comes down again on the far side.
                         addBox(w, {0.0f, 0.125f, 3.0f}, {10.0f, 0.25f, 2.0f});
                     },
                     {0.0f, kSkin, 0.0f},
                     repeated({0.0f, -0.05f, 0.1f}, 50)},
        VerticalCase{"WalkUnderALowCeiling",
                     [](sky::World& w) {
                         addFloor(w);
                         // The underside is at 2.5 - 0.3 = 2.2 and a resting head at 2.08, which
                         // leaves 0.12 to pass beneath it between z = 2 and 4.
                         addBox(w, {0.0f, 2.5f, 3.0f}, {10.0f, 0.6f, 2.0f});
                     },
                     {0.0f, kSkin, 0.0f},
                     repeated({0.0f, -0.05f, 0.1f}, 50)}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class ControllerTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so world is ready although it is declared
    // further down.
    ControllerTest() { addFloor(world); }

    // Steps and moves for a number of frames; returns the last move's flags.
    CollisionFlags walk(CharacterController& c, Vec3 motionPerFrame, int frames) {
        // Stays None when frames is zero, since nothing moves.
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
            flags = c.move(motionPerFrame);
        }
        return flags;
    }

    sky::World world;
};

TEST_F(ControllerTest, VelocityIsTheDisplacementPerSecondAndZeroWhenBlocked) {
    addBox(world, {0.0f, 1.0f, 2.0f}, {10.0f, 2.0f, 1.0f});
    CharacterController& c = addController(world, {0.0f, kSkin, 0.0f});
    walk(c, {0.02f, -0.01f, 0.0f}, 5);
    // 0.02 metres in a sixtieth of a second is 1.2 metres per second. The y part is zero because
    // the floor takes up the whole downward push.
    expectNear(c.velocity(), {0.02f / kFrame, 0.0f, 0.0f}, 1e-2f);
    // Asks for 2 metres along z, but the wall's face is at z = 1.5, so the last frames bring no
    // displacement and the velocity drops to zero.
    walk(c, {0.0f, -0.01f, 0.1f}, 20);
    expectNear(c.velocity(), Vec3(0.0f), 1e-2f);
    EXPECT_TRUE(sky::hasFlag(c.collisionFlags(), CollisionFlags::Sides));
}

TEST_F(ControllerTest, ControllersBlockEachOtherWithoutPushing) {
    CharacterController& mover = addController(world, {0.0f, kSkin, 0.0f}, "mover");
    CharacterController& standing = addController(world, {3.0f, kSkin, 0.0f}, "standing");
    walk(mover, {0.1f, -0.01f, 0.0f}, 40);
    expectNear(standing.transform().position(), {3.0f, kSkin, 0.0f}, 1e-5f);
    // Two radii of 0.5 and a skin apart, at x = 1.92, where a free walk would have reached 4.
    EXPECT_NEAR(mover.transform().position().x, 3.0f - 1.0f - kSkin, 0.02f);
    EXPECT_TRUE(sky::hasFlag(mover.collisionFlags(), CollisionFlags::Sides));
}

TEST_F(ControllerTest, ANonDetectingControllerIsPassedButStillCollidesItself) {
    CharacterController& mover = addController(world, {0.0f, kSkin, 0.0f}, "mover");
    CharacterController& ghost = addController(world, {3.0f, kSkin, 0.0f}, "ghost");
    // Changes how others see this controller and not what it sees: the mover walks through x = 3
    // to 6, while the ghost is still stopped by the box added later.
    ghost.detectCollisions = false;
    walk(mover, {0.1f, -0.01f, 0.0f}, 60);
    EXPECT_NEAR(mover.transform().position().x, 6.0f, 0.02f);
    walk(ghost, {-0.1f, -0.01f, 0.0f}, 10);
    EXPECT_NEAR(ghost.transform().position().x, 2.0f, 0.02f);
    // Its faces are at x = -0.5 and 0.5. The ghost stands at 2 and asks for 3 metres towards it,
    // so without the box it would end at -1 instead of 1.08.
    addBox(world, {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 10.0f});
    walk(ghost, {-0.1f, -0.01f, 0.0f}, 30);
    EXPECT_NEAR(ghost.transform().position().x, 0.5f + 0.5f + kSkin, 0.02f);
}

TEST_F(ControllerTest, ATransformWriteTeleportsAndTheNextMoveStartsThere) {
    addBox(world, {0.0f, 1.0f, 2.0f}, {10.0f, 2.0f, 1.0f});
    CharacterController& c = addController(world, {0.0f, kSkin, 0.0f});
    walk(c, {0.0f, -0.01f, 0.0f}, 2);
    ASSERT_TRUE(c.isGrounded());
    c.transform().setPosition({0.0f, 5.0f, 4.0f}); // beyond the wall
    EXPECT_TRUE(c.isGrounded());                   // unchanged until the next move
    world.step(kFrame);
    // Going from z = 4 to exactly 3 shows that the move began at the written position. The height
    // stays at 5 because move adds no gravity.
    c.move({0.0f, 0.0f, -1.0f});
    expectNear(c.transform().position(), {0.0f, 5.0f, 3.0f}, 1e-4f);
    // The wall is seen where it was moved to, within the same frame.
    sky::World& w = world;
    addBox(w, {0.0f, 5.0f, 0.0f}, {10.0f, 10.0f, 1.0f});
    // The new wall's near face is at z = 0.5. Three metres from z = 3 would end inside it, so the
    // walker stops at 1.08.
    c.move({0.0f, 0.0f, -3.0f});
    EXPECT_NEAR(c.transform().position().z, 0.5f + 0.5f + kSkin, 0.02f);
}

TEST_F(ControllerTest, SimpleMoveFallsWithGravityAndStopsOnTheGround) {
    CharacterController& c = addController(world, {0.0f, 10.0f, 0.0f});
    world.step(kFrame);
    // Takes metres per second and applies the frame time and gravity itself, unlike move. The
    // result tells whether it is grounded.
    EXPECT_FALSE(c.simpleMove({3.0f, 7.0f, 0.0f})); // y of the speed is ignored
    EXPECT_NEAR(c.velocity().x, 3.0f, 1e-3f);
    EXPECT_LT(c.velocity().y, 0.0f);
    float fallen = 10.0f - c.transform().position().y;
    // Gravity is added to the speed before the position changes, so the very first frame already
    // falls by g * dt², about 0.0027.
    EXPECT_NEAR(fallen, 9.81f * kFrame * kFrame, 1e-4f);
    for (int i = 0; i < 29; ++i) {
        world.step(kFrame);
        c.simpleMove({0.0f, 0.0f, 0.0f});
    }
    fallen = 10.0f - c.transform().position().y;
    // Frame n falls by n * g * dt², so 30 frames sum to 465 * g * dt² = 1.267. That is slightly
    // more than the 1.226 of continuous motion, and the tolerance is tight enough to tell them
    // apart.
    EXPECT_NEAR(fallen, 9.81f * kFrame * kFrame * 30.0f * 31.0f / 2.0f, 1e-3f); // 0.5 s
    bool grounded = false;
    // The limit keeps a missing landing from looping for ever. The whole fall takes about 1.4
    // seconds, so 120 further frames leave plenty of room.
    for (int i = 0; i < 120 && !grounded; ++i) {
        world.step(kFrame);
        grounded = c.simpleMove({0.0f, 0.0f, 0.0f});
    }
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(c.transform().position().y, kSkin, 0.01f);
    world.step(kFrame);
    EXPECT_TRUE(c.simpleMove({1.0f, 0.0f, 0.0f})); // a fresh push down keeps it grounded
    // Velocity is measured from the displacement, so it reads about zero at rest despite the push
    // down.
    EXPECT_NEAR(c.velocity().y, 0.0f, 0.05f);
}

TEST_F(ControllerTest, SimpleMoveFollowsTheWorldGravity) {
    world.collision().setGravity({0.0f, -20.0f, 0.0f});
    CharacterController& c = addController(world, {0.0f, 10.0f, 0.0f});
    world.step(kFrame);
    c.simpleMove(Vec3(0.0f));
    // One frame under this gravity falls 20 / 3600 = 0.0056, about twice the default's 0.0027.
    EXPECT_NEAR(10.0f - c.transform().position().y, 20.0f * kFrame * kFrame, 1e-4f);
    // A new collision world still has the default, so setGravity has changed its own world alone.
    EXPECT_EQ(sky::CollisionWorld(world).gravity(), Vec3(0.0f, -9.81f, 0.0f));
}

// A pooled object's next life must not start with the last one's fall.
TEST_F(ControllerTest, SwitchedOffAndOnItFallsFromRestAgain) {
    CharacterController& c = addController(world, {0.0f, 40.0f, 0.0f});
    // One second of falling covers about 5 metres of the 40 and builds up a speed of 9.81, so the
    // walker is still in the air when switched off.
    for (int i = 0; i < 60; ++i) {
        world.step(kFrame);
        c.simpleMove(Vec3(0.0f));
    }
    c.sceneObject().setActive(false);
    c.transform().setPosition({0.0f, 40.0f, 0.0f});
    c.sceneObject().setActive(true);
    world.step(kFrame);
    c.simpleMove(Vec3(0.0f));
    // Had the old speed been kept, this frame would fall about 0.17 instead of 0.0027.
    EXPECT_NEAR(40.0f - c.transform().position().y, 9.81f * kFrame * kFrame, 1e-4f);
}

TEST_F(ControllerTest, StepOffsetAboveTheHeightIsAContentError) {
    sky::SceneObject& o = world.createObject("tall_step");
    // Kept inactive while the field is set, so that the bad value is met on activation. The offset
    // of 2.5 exceeds the height of 2, and the message has to name both the object and the field.
    o.setActive(false);
    auto& c = o.addComponent<CharacterController>();
    c.stepOffset = 2.5f;
    EXPECT_EXIT(o.setActive(true), ::testing::ExitedWithCode(3), "tall_step.*stepOffset");
}

} // namespace
