#include "robots/Bot_AI.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/SpawnPoint_Point.h"
#include "arena_control/InGame_Navigation.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/render/texture.h"
#include "player/Character_Life.h"
#include "robots/Bot02_AI.h"
#include "robots/Bot04_AI.h"
#include "robots/robot_arena.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot_AI;
using skylorn::DataHolder;
using skytest::RobotArena;

constexpr float kX = 30.0f;
constexpr float kZ = 8.0f; // 12 units in front of the character

// Looks the component up by its base class, so one test body serves every robot type.
Bot_AI& bot(const SceneObject& robot) {
    return robot.component<Bot_AI>();
}

// Counts objects that are active together with all their parents, not just by their own flag.
int activeCount(const std::vector<SceneObject*>& pool) {
    int n = 0;
    for (const SceneObject* o : pool) {
        n += o->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

// Searches from the back and returns the active object with the highest index, which need not be
// the one activated last. The result is null when none is active, so callers either check it or
// have activated one just before.
SceneObject* lastActive(const std::vector<SceneObject*>& pool) {
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        if ((*it)->activeInHierarchy()) {
            return *it;
        }
    }
    return nullptr;
}

std::string typeName(const testing::TestParamInfo<int>& info) {
    return "Type" + std::to_string(info.param);
}

// googletest builds a new fixture for each test and type, so each case starts with an arena of its
// own.
class EveryType : public testing::TestWithParam<int> {
protected:
    RobotArena arena;
    int type() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Robots, EveryType, testing::Values(1, 2, 3, 4, 5), typeName);

TEST_P(EveryType, ActivationAndDeactivationKeepTheArenaCounts) {
    // The counts are read straight after the drop and again straight after the deactivation,
    // without a step of the test's own: they have to change with the activation itself, not in a
    // later update.
    SceneObject& robot = arena.drop(type(), kX, kZ);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 1);
    EXPECT_EQ(arena.waves->BotCount(type()), 1);
    EXPECT_EQ(bot(robot).updateCall, Bot_AI::kFalling);
    robot.setActive(false);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 0);
    EXPECT_EQ(arena.waves->BotCount(type()), 0);
}

// From 30 units under gravity 25 the fall takes sqrt(2 * 30 / 25) s.
TEST_P(EveryType, DropsUnderGravityAndLandsWithDustSoundAndShake) {
    const float dropped = arena.now();
    SceneObject& robot = arena.drop(type(), kX, kZ);
    ASSERT_TRUE(arena.stepUntil([&] { return bot(robot).updateCall != Bot_AI::kFalling; }));
    // sqrt(60 / 25) is about 1.55 s, so the landing must come between 1.50 and 1.60 s.
    EXPECT_NEAR(arena.now() - dropped, std::sqrt(2.0f * 30.0f / 25.0f), 0.05f);
    EXPECT_LT(robot.transform().position().y, Bot_AI::kLandedBelow);
    EXPECT_EQ(activeCount(arena.objPool->l_botFall), 1);
    EXPECT_EQ(robot.component<sky::SoundEmitter>().clip().name(), "groundImpact.ogg");
    EXPECT_TRUE(arena.cameraAnim->isPlaying("cam_shake_01"));
    EXPECT_TRUE(bot(robot).ao_object->activeSelf());
}

TEST_P(EveryType, LandingOnSomethingRaisedSlidesAlongZUntilItDropsOff) {
    // A box 3 units wide and 1 high that rests on the floor. Its top lies at y = 1 and its far
    // edge at z = 8 + 1.5 = 9.5.
    arena.addBox({kX, 0.5f, kZ}, {3.0f, 1.0f, 3.0f});
    SceneObject& robot = arena.drop(type(), kX, kZ);
    const auto& controller = robot.component<sky::CharacterController>();
    ASSERT_TRUE(arena.stepUntil([&] { return controller.isGrounded(); }));
    const float z0 = robot.transform().position().z;
    arena.advance(0.25f);
    // Touching something is not enough to land: the robot is grounded on the box and still counts
    // as falling until it is below kLandedBelow.
    EXPECT_EQ(bot(robot).updateCall, Bot_AI::kFalling);
    EXPECT_NEAR((robot.transform().position().z - z0) / 0.25f, Bot_AI::kSlideOffSpeed, 0.3f);
    EXPECT_NEAR(robot.transform().position().x, kX, 1e-3f);
    ASSERT_TRUE(arena.stepUntil([&] { return bot(robot).updateCall != Bot_AI::kFalling; }, 5.0f));
    // It must have left over the far edge, past z = 9.5, before it landed.
    EXPECT_GT(robot.transform().position().z, kZ + 1.5f);
    EXPECT_LT(robot.transform().position().y, Bot_AI::kLandedBelow);
}

TEST_P(EveryType, FallingOffTheArenaDeactivatesItAndLeavesNothing) {
    SceneObject& robot = arena.drop(type(), 500.0f, 500.0f); // past the floor's edge
    ASSERT_TRUE(arena.stepUntil([&] { return !robot.activeSelf(); }, 3.0f));
    EXPECT_LT(robot.transform().position().y, Bot_AI::kFallenOffBelow);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 0);
    EXPECT_EQ(arena.waves->BotCount(type()), 0);
    // Neither core nor explosion nor statistic: falling off lowers the arena's counts like any
    // deactivation but is not scored as a destruction.
    EXPECT_EQ(activeCount(arena.objPool->l_coreBall), 0);
    EXPECT_EQ(activeCount(arena.objPool->l_botExp), 0);
    EXPECT_EQ(DataHolder::op_Statistics[std::size_t(2 * type())], 0);
}

// Type 5 fires only homing shots, and ignores its own only while they are fresh.
TEST_P(EveryType, ItsOwnShotsPassThroughIt) {
    SceneObject& robot = arena.landed(type(), kX, kZ);
    const int id = bot(robot).thisBotID;
    // Type 5 gets a homing shot straight from the pool, placed inside it with its own id. That
    // shot has just been activated, so the lastActive result below can be dereferenced.
    if (type() == 5) {
        arena.objPool->ActivateShootBall02(robot.transform().position(), Vec3(0.0f), 5, id);
    }
    SceneObject& own =
        type() == 5 ? *lastActive(arena.objPool->l_shoot02) : arena.shotInto(robot, type(), id);
    // A tenth of a second keeps the type-5 shot well under the age of one second from which its
    // own shots hurt it.
    arena.advance(0.1f);
    EXPECT_TRUE(robot.activeSelf());
    EXPECT_TRUE(own.activeSelf());
    EXPECT_EQ(bot(robot).bot_lifePoints, type() == 1 ? 1 : (type() == 5 ? 5 : 2));
}

// Each type's last hit point: the impact under the shot, the explosion and the core under the
// robot at floor height, the type's statistic and the big shake.
TEST_P(EveryType, TheLastHitDestroysItWithExplosionCoreStatisticAndShake) {
    SceneObject& robot = arena.landed(type(), kX, kZ);
    // Lowered by hand so that one shot destroys any type.
    bot(robot).bot_lifePoints = 1;
    // Both places are noted before the hit, because the robot and the shot are put back at the
    // origin when they are deactivated.
    const Vec3 at = robot.transform().position();
    SceneObject& shot = arena.shotInto(robot, 3, 999);
    const Vec3 shotAt = shot.transform().position();
    arena.advance(2.5f * RobotArena::kFrame); // type 3 looks at shots from the step after
    EXPECT_FALSE(robot.activeSelf());
    EXPECT_FALSE(shot.activeSelf());
    EXPECT_EQ(shot.transform().position(), Vec3(0.0f));
    EXPECT_EQ(robot.transform().position(), Vec3(0.0f));
    const SceneObject* impact = lastActive(arena.objPool->l_shootDeath);
    ASSERT_NE(impact, nullptr);
    EXPECT_NEAR(impact->transform().position().x, shotAt.x, 0.2f);
    EXPECT_EQ(impact->transform().position().y, 0.0f);
    for (const auto* pool : {&arena.objPool->l_botExp, &arena.objPool->l_coreBall}) {
        const SceneObject* placed = lastActive(*pool);
        ASSERT_NE(placed, nullptr);
        // The robot may move a little between the reading of its place and the hit, hence the
        // tolerance in x and z. The height has to be exactly the floor's.
        EXPECT_LT(sky::distance(placed->transform().position(), Vec3(at.x, 0.0f, at.z)), 0.1f);
        EXPECT_EQ(placed->transform().position().y, 0.0f);
    }
    // The statistic of a type sits at twice its number, so type 3 is counted at index 6. The array
    // is static, so the expected 1 holds only if it starts from zero.
    EXPECT_EQ(DataHolder::op_Statistics[std::size_t(2 * type())], 1);
    EXPECT_TRUE(arena.cameraAnim->isPlaying("cam_shake_02"));
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 0);
}

// A first-kind shot of any other robot: types 2 to 5 wear down, type 1 goes at once.
TEST_P(EveryType, HitPointsAreTheTypesOwn) {
    SceneObject& robot = arena.landed(type(), kX, kZ);
    // Indexed by type - 1: type 1 takes a single hit, types 2 to 4 take two and type 5 takes five.
    const int hits = std::vector<int>{1, 2, 2, 2, 5}[std::size_t(type() - 1)];
    for (int i = 1; i <= hits; ++i) {
        SCOPED_TRACE(i);
        // Checked before each shot, so a robot that goes too early fails here, and one that lasts
        // too long fails after the loop.
        ASSERT_TRUE(robot.activeSelf());
        arena.shotInto(robot, 1, 777);
        // Long enough for the tenth-of-a-second flash to end before the next shot arrives.
        arena.advance(0.2f);
        if (type() > 1) {
            // Sparks from the moment one hit point is left.
            EXPECT_EQ(bot(robot).sparkBase->activeSelf(), i >= hits - 1);
        }
    }
    EXPECT_FALSE(robot.activeSelf());
}

// The pool credits a type-2 or type-4 shooter's kills within one life of the shooter.
struct Credit {
    const char* name;
    int shooterType;
    // The kills scored before and after the shooter is deactivated and activated again. The
    // reports field is the number of achievements expected over both lives.
    int firstLife;
    int secondLife;
    int reports;
};

class KillCredit : public testing::TestWithParam<Credit> {
protected:
    RobotArena arena;
};

// The cases split over two lives reach the same totals of eight and four as the single-life ones,
// so they fail if the pool carries a count over into the next life.
INSTANTIATE_TEST_SUITE_P(Robots, KillCredit,
                         testing::Values(Credit{"Type2EightInOneLife", 2, 8, 0, 1},
                                         Credit{"Type2FourAndFourAcrossLives", 2, 4, 4, 0},
                                         Credit{"Type4FourInOneLife", 4, 4, 0, 1},
                                         Credit{"Type4TwoAndTwoAcrossLives", 4, 2, 2, 0},
                                         Credit{"Type3CreditsNobody", 3, 8, 0, 0}),
                         [](const testing::TestParamInfo<Credit>& p) {
                             return std::string(p.param.name);
                         });

TEST_P(KillCredit, CountsOnlyWithinOneLifeOfTheShooter) {
    const Credit c = GetParam();
    SceneObject& shooter = arena.landed(c.shooterType, -60.0f, 40.0f); // fires off to the side
    const int shooterId = bot(shooter).thisBotID;
    // The victims run through the types 1 to 5 and start over, so eight kills use types 1, 2, 3,
    // 4, 5, 1, 2, 3. One hit point each makes every shot a kill.
    const auto kill = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject& victim = arena.landed(1 + i % 5, kX, kZ);
            bot(victim).bot_lifePoints = 1;
            arena.shotInto(victim, c.shooterType, shooterId);
            arena.advance(2.5f * RobotArena::kFrame);
            // A failed ASSERT leaves just this lambda, not the test. The remaining kills are
            // skipped, but the lines after the call still run.
            ASSERT_FALSE(victim.activeSelf());
        }
    };
    kill(c.firstLife);
    shooter.setActive(false);
    arena.objPool->ActivateBotSpawn(c.shooterType, {-60.0f, 30.0f, 40.0f});
    // The pool has to hand back the same object. Otherwise the second round of kills would not
    // belong to a second life of this shooter.
    ASSERT_TRUE(shooter.activeSelf());
    kill(c.secondLife);
    // Adding the two counters lets one check serve all shooter types, and an expected zero means
    // that neither kind was reported.
    EXPECT_EQ(arena.navigation->bot02AchievementCount + arena.navigation->bot04AchievementCount,
              c.reports);
}

TEST_P(EveryType, DepartsAfterTheCatchAndRisesOutOfTheArena) {
    SceneObject& robot = arena.landed(type(), kX, kZ);
    arena.advance(1.0f);
    // Setting the character's life points to zero is what the robots take as the catch.
    arena.life->LifePoints(0);
    arena.step();
    Bot_AI& b = bot(robot);
    EXPECT_EQ(b.updateCall, Bot_AI::kDeparting);
    const float caught = arena.now();
    ASSERT_TRUE(arena.stepUntil([&] { return b.bot_fly; }, 3.0f));
    // The robot waits about two seconds in the departing mode before it takes off.
    EXPECT_NEAR(arena.now() - caught, 2.0f, 0.05f);
    EXPECT_TRUE(b.rocket_particles->activeSelf());
    EXPECT_TRUE(b.rocket_light->activeSelf());
    EXPECT_FALSE(b.ao_object->activeSelf());
    const auto& voice = robot.component<sky::SoundEmitter>();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(voice.loop());
    const std::string rocket = voice.clip().name();
    EXPECT_TRUE(rocket == "rocket01.ogg" || rocket == "rocket02.ogg") << rocket;

    // The rise grows by a share of itself each frame, at most a unit a frame.
    const Vec3 from = b.bot_flyPosition;
    // The rise starts at a hundredth of a unit, since growth by a share of itself could never
    // leave zero.
    float expected = 0.01f;
    for (int i = 0; i < 120; ++i) {
        arena.step();
        // At 60 frames a second the share is 25 / 15 / 60, about 2.8 percent a frame. The limit of
        // one unit a frame is therefore reached at a height of about 36 units.
        expected += sky::clamp(expected * RobotArena::kFrame * 25.0f / 15.0f, 0.0f, 1.0f);
        // The tolerance grows with the height, because rounding in a repeated multiplication grows
        // with the value. The small constant covers the first frames.
        ASSERT_NEAR(robot.transform().position().y, from.y + expected, 1e-3f * expected + 1e-4f);
    }
    ASSERT_TRUE(arena.stepUntil([&] { return robot.transform().position().y > 150.0f; }, 10.0f));
    arena.advance(0.5f);
    const float top = robot.transform().position().y;
    arena.advance(0.5f);
    // Compared exactly: once out of the arena the robot must not be moved at all any more, and its
    // rocket sound has ended.
    EXPECT_EQ(robot.transform().position().y, top);
    EXPECT_FALSE(voice.isPlaying());
    // Unlike an ordinary deactivation, one after a departure leaves both counts at 1.
    robot.setActive(false);
    EXPECT_EQ(arena.spawnPoints->numberBotsAtual, 1);
    EXPECT_EQ(arena.waves->BotCount(type()), 1);
}

// Caught while still falling: the landing's first steps run, then the departure takes over
// before any stand or turn begins.
TEST_P(EveryType, CaughtWhileFallingDepartsInTheFrameItLands) {
    SceneObject& robot = arena.drop(type(), kX, kZ);
    // The catch comes while the robot is still in the air, so its first mode after falling must
    // already be the departure.
    arena.life->LifePoints(0);
    Bot_AI& b = bot(robot);
    ASSERT_TRUE(arena.stepUntil([&] { return b.updateCall != Bot_AI::kFalling; }));
    EXPECT_EQ(b.updateCall, Bot_AI::kDeparting);
    EXPECT_EQ(activeCount(arena.objPool->l_botFall), 1);
    EXPECT_FALSE(b.isInvoking("BotTurn"));
    // Longer than the two-second wait, so the take-off has happened and any turn or shot left over
    // from the landing would have shown itself.
    arena.advance(3.0f);
    EXPECT_TRUE(b.bot_fly);
    EXPECT_EQ(arena.activeShots01().size() + arena.activeShots02().size(), 0u);
}

// What a robot does in its first seconds on the floor, sampled every frame.
struct Trace {
    // The three lists grow together, one entry a frame, so the same index means the same frame in
    // each.
    std::vector<Vec3> positions;
    std::vector<int> modes;
    std::vector<std::size_t> shots;
};

// Each entry is taken after the step, so the state at the moment of the call is not part of the
// trace.
Trace live(RobotArena& arena, SceneObject& robot, float seconds) {
    Trace trace;
    const float end = arena.now() + seconds;
    while (arena.now() < end) {
        arena.step();
        trace.positions.push_back(robot.transform().position());
        trace.modes.push_back(bot(robot).updateCall);
        trace.shots.push_back(arena.activeShots01().size() + arena.activeShots02().size());
    }
    return trace;
}

// Clears both shot pools between two lives, because shots left from the first would be counted in
// the second trace and could also hit the robot.
void retireShots(RobotArena& arena) {
    for (auto* pool : {&arena.objPool->l_shoot01, &arena.objPool->l_shoot02}) {
        for (SceneObject* shot : *pool) {
            shot->setActive(false);
        }
    }
}

// The second life from the pool repeats the first frame for frame: nothing of the first
// (a turn timer, a flash, hit points, a built-up fall) reaches into it.
TEST_P(EveryType, ARobotReusedForASecondLifeBehavesAsTheFirst) {
    // The same seed goes in before each drop, so that random choices come out alike and any
    // difference must stem from the robot's first life.
    sky::Random::seed(7);
    SceneObject& robot = arena.drop(type(), kX, kZ);
    const Trace first = live(arena, robot, 9.0f);
    // Ends the first life with a shot inside the robot, so that it is switched off with the marks
    // of a hit on it wherever the type survives one.
    arena.shotInto(robot, 1, 777);
    arena.step();
    robot.setActive(false);
    retireShots(arena);
    arena.step();

    sky::Random::seed(7);
    // Comparing two lives makes sense only if the pool returns the very same object.
    ASSERT_EQ(&arena.drop(type(), kX, kZ), &robot);
    const Trace second = live(arena, robot, 9.0f);
    ASSERT_EQ(first.positions.size(), second.positions.size());
    // Places may differ by rounding, but modes and shot counts must agree in each frame, so even a
    // one-frame delay in a timer shows.
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        ASSERT_NEAR(sky::distance(first.positions[i], second.positions[i]), 0.0f, 1e-3f)
            << "frame " << i;
        ASSERT_EQ(first.modes[i], second.modes[i]) << "frame " << i;
        ASSERT_EQ(first.shots[i], second.shots[i]) << "frame " << i;
    }
}

// Even after a life that ended falling off the arena: the next one falls from rest.
TEST_P(EveryType, ARobotThatFellOffFallsFromRestInItsNextLife) {
    SceneObject& robot = arena.drop(type(), 500.0f, 500.0f);
    ASSERT_TRUE(arena.stepUntil([&] { return !robot.activeSelf(); }, 3.0f));
    const float dropped = arena.now();
    ASSERT_EQ(&arena.drop(type(), kX, kZ), &robot);
    ASSERT_TRUE(arena.stepUntil([&] { return bot(robot).updateCall != Bot_AI::kFalling; }));
    // The same 1.55 s as a first fall. Speed left over from the fall out of the arena would bring
    // the robot down sooner.
    EXPECT_NEAR(arena.now() - dropped, std::sqrt(2.0f * 30.0f / 25.0f), 0.05f);
}

// Its aim starts from the heading it has at each activation, and with no clip posing the
// upper body the aim settles on the character instead of spinning on its own output.
TEST_P(EveryType, TheUpperBodySettlesOnTheCharacter) {
    SceneObject& robot = arena.drop(type(), kX, -20.0f); // never near enough to reach it
    Bot_AI& b = bot(robot);
    // Checked before any step: both rotations must equal the robot's heading at activation, not
    // values left in the component.
    EXPECT_LT(sky::angle(b.lastRotation, robot.transform().rotation()), 1e-3f);
    EXPECT_LT(sky::angle(b.desiredRotation, robot.transform().rotation()), 1e-3f);
    arena.advance(4.0f);
    const sky::Transform& joint = *b.childJointMiddle;
    // The first pass has the clips posing the joint, the second has nothing that sets it afresh
    // each frame. An aim that added to its own last result would drift away there.
    for (const bool clips : {true, false}) {
        SCOPED_TRACE(clips ? "clips playing" : "no clip playing");
        if (!clips) {
            // The routines are stopped before the clip player, since one still running could start
            // another clip.
            RobotArena::stopBehaviour(b);
            b.c_anim->stop();
        }
        for (int i = 0; i < 60; ++i) {
            arena.step();
            const Vec3 to = arena.character->transform().position() - joint.position();
            // Multiplying by (1, 0, 1) drops the height, so only the heading is compared. It must
            // stay within 20 degrees in every frame, not just at the end.
            ASSERT_LT(sky::angle(joint.forward() * Vec3(1, 0, 1), to * Vec3(1, 0, 1)), 20.0f) << i;
        }
    }
}

// Each shot as the pool lets it go: its heading, and the firing robot's upper body and legs
// as they stand at that moment.
struct Release {
    float shot; // yaw, degrees
    float upperBody;
    float legs;
};

class ReleaseWitness : public sky::Component {
public:
    std::vector<Release>* seen = nullptr;
    const sky::Transform* upperBody = nullptr;
    const sky::Transform* legs = nullptr;

    void onEnable() override {
        seen->push_back(
            {transform().eulerAngles().y, upperBody->eulerAngles().y, legs->eulerAngles().y});
    }
};

// Witnesses on the pool's shots of both kinds, made here so that the robot's volleys reuse
// them.
void witnessShots(RobotArena& arena, const Bot_AI& robot, std::vector<Release>& seen) {
    constexpr int kShots = 24;
    const Vec3 aside(-90.0f, 0.0f, -90.0f);
    for (int i = 0; i < kShots; ++i) {
        arena.objPool->ActivateShootBall01(aside, Vec3(0.0f), 1, -1);
        arena.objPool->ActivateShootBall02(aside, Vec3(0.0f), 5, -1);
    }
    retireShots(arena);
    for (auto* pool : {&arena.objPool->l_shoot01, &arena.objPool->l_shoot02}) {
        for (SceneObject* shot : *pool) {
            auto& witness = shot->addComponent<ReleaseWitness>();
            witness.seen = &seen;
            witness.upperBody = robot.childJointMiddle;
            witness.legs = &robot.transform();
        }
    }
}

float yawTowards(Vec3 from, Vec3 to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// The character keeps to one bearing from the robot, measured from the heading it landed
// with, so each type's legs part from its upper body in its own way while it fires.
struct AimCase {
    const char* name;
    int type;
    float bearing; // degrees, clockwise from the landing heading
    float distance;
};

class UpperBodyAim : public testing::TestWithParam<AimCase> {
protected:
    RobotArena arena;
};

INSTANTIATE_TEST_SUITE_P(Robots, UpperBodyAim,
                         testing::Values(AimCase{"Type1TurningInPlace", 1, 20.0f, 3.0f},
                                         AimCase{"Type2StandingInItsBand", 2, 30.0f, 20.0f},
                                         AimCase{"Type3CrawlingPast", 3, 90.0f, 6.0f},
                                         AimCase{"Type4BackingAway", 4, 150.0f, 8.0f},
                                         AimCase{"Type5Sidestepping", 5, 0.0f, 5.0f}),
                         [](const testing::TestParamInfo<AimCase>& p) {
                             return std::string(p.param.name);
                         });

// A shot leaves along the upper body as the player sees it aimed, whether it is fired from
// the robot's own step or from a routine or timer, never along the legs; a type-4 fan is
// centred on the character.
TEST_P(UpperBodyAim, ShotsLeaveAlongTheAimedUpperBody) {
    const AimCase c = GetParam();
    SceneObject& robot = arena.landed(c.type, kX, kZ);
    const Bot_AI& b = bot(robot);
    std::vector<Release> seen;
    witnessShots(arena, b, seen);
    const Vec3 offset = sky::euler(0.0f, robot.transform().eulerAngles().y + c.bearing, 0.0f) *
                        sky::kForward * c.distance;
    const sky::Transform& upperBody = *b.childJointMiddle;
    float aimed = upperBody.eulerAngles().y; // as drawn in the frame before
    float widestParting = 0.0f;
    std::size_t checked = 0;
    const float end = arena.now() + 8.0f;
    while (arena.now() < end) {
        const Vec3 at = robot.transform().position();
        arena.placeCharacter({at.x + offset.x, RobotArena::kCharacterStart.y, at.z + offset.z});
        arena.step();
        float fanTurn = 0.0f;
        for (std::size_t i = checked; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            const Release r = seen[i];
            ASSERT_NEAR(sky::deltaAngle(r.upperBody, r.shot),
                        c.type == 4 ? skylorn::Bot04_AI::kFan[i % 4].yawOffset : 0.0f, 0.01f);
            ASSERT_NEAR(sky::deltaAngle(aimed, r.upperBody), 0.0f, 0.01f) << "legs at " << r.legs;
            widestParting = std::max(widestParting, std::abs(sky::deltaAngle(r.legs, r.upperBody)));
            fanTurn += sky::deltaAngle(r.upperBody, r.shot);
        }
        if (c.type == 4 && seen.size() > checked) {
            ASSERT_EQ(seen.size() - checked, 4u);
            const float centre = seen[checked].upperBody + fanTurn / 4.0f;
            const float character =
                yawTowards(upperBody.position(), arena.character->transform().position());
            EXPECT_NEAR(sky::deltaAngle(character, centre), 0.0f, 1.5f);
        }
        checked = seen.size();
        aimed = upperBody.eulerAngles().y;
    }
    EXPECT_GE(seen.size(), c.type == 4 ? 4u : 2u);
    EXPECT_GT(widestParting, 10.0f) << "the legs never pointed elsewhere";
}

// The robots share one body material: a flash shows on the hit robot's body only, starts
// and ends on the same renderer, and the skin on the shared material reaches every robot,
// the flashing one too.
class RobotFlash : public testing::TestWithParam<int> {};

// Type 1 is left out because its first hit destroys it, so there is no flash to look at.
INSTANTIATE_TEST_SUITE_P(Robots, RobotFlash, testing::Values(2, 3, 4, 5), typeName);

TEST_P(RobotFlash, FlashesOnlyItsOwnBodyAndKeepsTheSharedSkin) {
    RobotArena arena;
    SceneObject& hit = arena.landed(GetParam(), kX, kZ);
    SceneObject& other = arena.landed(GetParam(), 40.0f, kZ);
    sky::MeshRenderer& hitBody = *bot(hit).meshRenderer.front();
    sky::MeshRenderer& otherBody = *bot(other).meshRenderer.front();
    const std::shared_ptr<sky::Material> shared = otherBody.sharedMaterial();
    // Both robots must start on the same material object, or an unchanged second robot would prove
    // nothing.
    ASSERT_EQ(hitBody.sharedMaterial(), shared);
    const float shininess = shared->getFloat(sky::Material::kShininess);

    // The skin is set on the shared material after both robots have landed, so the flashing body
    // can only have it by way of that material.
    auto skin = sky::Texture::fromPixels("skin_test", 1, 1, {40, 90, 220, 255});
    shared->setMainTexture(skin);
    arena.shotInto(hit, 1, 777);
    // Long enough for type 3, which counts a shot a step late, and still short enough to fall
    // within the flash.
    arena.advance(2.5f * RobotArena::kFrame);
    ASSERT_TRUE(bot(hit).hitBool);
    // The value -1 marks the flash. It must show on the hit robot's body, while the other one
    // keeps the value read before the hit.
    EXPECT_EQ(hitBody.sharedMaterial()->getFloat(sky::Material::kShininess), -1.0f);
    EXPECT_EQ(hitBody.sharedMaterial()->mainTexture(), skin);
    EXPECT_EQ(bot(hit).thisMesh->sceneObject().layer(), Bot_AI::kFlashLayer);
    EXPECT_EQ(otherBody.sharedMaterial()->getFloat(sky::Material::kShininess), shininess);

    arena.advance(0.15f);
    EXPECT_FALSE(bot(hit).hitBool);
    // The body must return to the shared object itself. A mere copy would look the same here but
    // miss any skin set later.
    EXPECT_EQ(hitBody.sharedMaterial(), shared);
    EXPECT_EQ(bot(hit).thisMesh->sceneObject().layer(), Bot_AI::kBodyLayer);
}

TEST(RobotFlash, SimpleGraphicsChangeNoMaterialButStillTheLayerAndSound) {
    RobotArena arena;
    // Set before the robot is dropped, so that its whole life runs under the simple graphics.
    DataHolder::op_Settings[0] = 1;
    SceneObject& robot = arena.landed(4, kX, kZ);
    sky::MeshRenderer& body = *bot(robot).meshRenderer.front();
    EXPECT_EQ(body.sharedMaterial()->shader().name(), "Customizado/BG_Unlit_texture_color");
    const auto material = body.sharedMaterial();
    const float shininess = material->getFloat(sky::Material::kShininess);
    arena.shotInto(robot, 1, 777);
    arena.step();
    EXPECT_EQ(body.sharedMaterial(), material);
    EXPECT_EQ(material->getFloat(sky::Material::kShininess), shininess);
    // The layer still changes even though the material and its shininess do not, so this is where
    // the flash shows in this setting.
    EXPECT_EQ(bot(robot).thisMesh->sceneObject().layer(), Bot_AI::kFlashLayer);
    const std::string sound = robot.component<sky::SoundEmitter>().clip().name();
    EXPECT_TRUE(sound == "hitImpact01.ogg" || sound == "hitImpact02.ogg") << sound;
    // The setting is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not end the test, so a failed one still leads here.
    DataHolder::op_Settings[0] = 0;
}

// The player's calmer screens: the hit still counts and sounds, the body only never flashes,
// and neither a landing nor a destruction shakes the camera.
TEST(RobotFlash, ReducedEffectsNeitherFlashNorShake) {
    RobotArena arena;
    DataHolder::ReducedEffects(true);
    SceneObject& robot = arena.drop(4, kX, kZ);
    ASSERT_TRUE(arena.stepUntil([&] { return bot(robot).updateCall != Bot_AI::kFalling; }));
    arena.step();
    EXPECT_FALSE(arena.cameraAnim->isPlaying("cam_shake_01")) << "landing";
    sky::MeshRenderer& body = *bot(robot).meshRenderer.front();
    const auto material = body.sharedMaterial();
    arena.shotInto(robot, 1, 777);
    arena.step();
    EXPECT_TRUE(bot(robot).hitBool);
    EXPECT_EQ(body.sharedMaterial(), material) << "hit";
    for (int shot = 0; shot < 8 && robot.activeSelf(); ++shot) {
        arena.advance(0.2f);
        arena.shotInto(robot, 1, 777);
        arena.step();
    }
    ASSERT_FALSE(robot.activeSelf());
    EXPECT_FALSE(arena.cameraAnim->isPlaying("cam_shake_02")) << "destroyed";
    DataHolder::ReducedEffects(false);
}

} // namespace

namespace {

// A round of waves with the real robots: they drop over the spawn points, fight each other
// and are replaced, and the arena's counts always match the robots in it.
TEST(RobotRound, WavesOfRealRobotsKeepTheArenaCountsTrue) {
    RobotArena arena;
    const Vec3 points[] = {
        {15.0f, 0.0f, 30.0f}, {45.0f, 0.0f, 30.0f}, {15.0f, 0.0f, 5.0f}, {45.0f, 0.0f, 5.0f}};
    for (const Vec3 at : points) {
        SceneObject& point = arena.world.createObject("spawnPoint");
        point.transform().setPosition(at);
        point.addComponent<skylorn::SpawnPoint_Point>();
        auto& volume = point.addComponent<sky::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 2.0f;
        // The points are listed before the waves are restarted, so the first drops already have
        // somewhere to go.
        arena.spawnPoints->spawnPointList.push_back(&point);
    }
    arena.waves->Restart_Core();
    // Ordered by type, so type t is found at index t - 1.
    const std::vector<SceneObject*>* const pools[] = {
        &arena.objPool->l_bot01, &arena.objPool->l_bot02, &arena.objPool->l_bot03,
        &arena.objPool->l_bot04, &arena.objPool->l_bot05};
    int destroyedSeen = 0;
    for (int second = 0; second < 90; ++second) {
        arena.advance(1.0f);
        int inArena = 0;
        for (int type = 1; type <= 5; ++type) {
            const int active = activeCount(*pools[type - 1]);
            // Three records have to agree each second: the waves' count per type, the robots
            // active in that type's pool and, summed over the types, the arena's total.
            ASSERT_EQ(arena.waves->BotCount(type), active) << "type " << type << " at " << second;
            inArena += active;
        }
        ASSERT_EQ(arena.spawnPoints->numberBotsAtual, inArena) << "at " << second;
        ASSERT_LE(inArena, arena.spawnPoints->numberBots);
        // The statistics are running totals, so the sum starts afresh each second. Adding to the
        // old value would count the same robots again and again.
        destroyedSeen = 0;
        for (int type = 1; type <= 5; ++type) {
            destroyedSeen += DataHolder::op_Statistics[std::size_t(2 * type)];
        }
    }
    // Without destruction the counts would have been tested on arrivals alone, so at least one
    // robot must have been destroyed by the end.
    EXPECT_GT(destroyedSeen, 0); // robots did destroy each other
}

} // namespace
