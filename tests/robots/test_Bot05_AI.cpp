#include "robots/Bot05_AI.h"

#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "robots/robot_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot05_AI;
using skytest::RobotArena;

// A homing shot of its own with the given age, placed inside it.
SceneObject& ownShotInside(RobotArena& arena, SceneObject& robot, float age) {
    auto& bot = robot.component<Bot05_AI>();
    arena.objPool->ActivateShootBall02(robot.transform().position(), Vec3(0.0f), 5, bot.thisBotID);
    std::size_t i = 0;
    for (std::size_t k = 0; k < arena.objPool->l_shoot02.size(); ++k) {
        if (arena.objPool->l_shoot02[k]->activeSelf()) {
            i = k;
        }
    }
    arena.objPool->t_shoot02[i] = age;
    return *arena.objPool->l_shoot02[i];
}

// Homing shots taken from the pool this frame: their age is still 0.
std::size_t firedThisFrame(const RobotArena& arena) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < arena.objPool->l_shoot02.size(); ++i) {
        n += arena.objPool->l_shoot02[i]->activeSelf() && arena.objPool->t_shoot02[i] == 0.0f;
    }
    return n;
}

// One homing shot at the start of every shoot clip, the stand clip and the shoot clip (less a
// quarter of the blend) apart, from the landing on; the extra shot is for a clip that asks.
TEST(Bot05_AI, FiresOneHomingShotEachCycle) {
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, -20.0f);
    auto& bot = robot.component<Bot05_AI>();
    const float cycle = bot.c_anim->state("bot_05_stand_01").length() +
                        bot.c_anim->state("bot_05_shoot").length() - bot.animBlendTime * 0.25f;
    const float first = arena.now() + bot.c_anim->state("bot_05_stand_01").length();
    std::vector<float> times;
    while (arena.now() < first + 3.0f * cycle - 0.1f) {
        arena.step();
        times.insert(times.end(), firedThisFrame(arena), arena.now());
    }
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], first + cycle * float(i), 2.0f * RobotArena::kFrame * float(i + 1));
    }
    for (const int id : arena.objPool->bot05ID) {
        EXPECT_EQ(id, bot.thisBotID);
    }
}

struct Band {
    const char* name;
    float distance;
    int updateCall;
};

class Bot05Bands : public testing::TestWithParam<Band> {};

// At exactly 7 it approaches, so that no distance leaves it idle for good.
INSTANTIATE_TEST_SUITE_P(
    Robots, Bot05Bands,
    testing::Values(Band{"SevenApproaches", 7.0f, Bot05_AI::kApproaching},
                    Band{"JustInsideSevenSidesteps", 6.98f, Bot05_AI::kSidestepping},
                    Band{"FarApproaches", 20.0f, Bot05_AI::kApproaching}),
    [](const testing::TestParamInfo<Band>& p) { return std::string(p.param.name); });

TEST_P(Bot05Bands, TheWalkSortsItByTheDistance) {
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, -20.0f);
    auto& bot = robot.component<Bot05_AI>();
    RobotArena::stopBehaviour(bot);
    bot.updateCall = Bot05_AI::kIdle;
    arena.characterAtDistance(robot, GetParam().distance);
    const sky::Vec3 right = robot.transform().right();
    bot.startRoutine(bot.BotWalk());
    EXPECT_EQ(bot.updateCall, GetParam().updateCall);
    if (GetParam().updateCall == Bot05_AI::kSidestepping) {
        // A hundredth of a unit along its own right or left as it stood.
        const float along = glm::dot(bot.dodgePosition, right);
        EXPECT_NEAR(std::abs(along), Bot05_AI::kSidestep, 1e-6f);
        EXPECT_NEAR(glm::length(bot.dodgePosition), Bot05_AI::kSidestep, 1e-6f);
    }
}

TEST(Bot05_AI, LandingWithinSevenItSidestepsAtOnceAndFartherItApproaches) {
    RobotArena arena;
    SceneObject& near = arena.landed(5, 30.0f, 15.0f);
    SceneObject& far = arena.landed(5, 30.0f, -20.0f);
    EXPECT_EQ(near.component<Bot05_AI>().updateCall, Bot05_AI::kSidestepping);
    EXPECT_EQ(far.component<Bot05_AI>().updateCall, Bot05_AI::kApproaching);
}

// It fires on whatever it does: approaching, sidestepping, between two sidesteps.
TEST(Bot05_AI, NeverStopsFiringOnTheGround) {
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, 10.0f);
    auto& bot = robot.component<Bot05_AI>();
    const float cycle =
        bot.c_anim->state("bot_05_stand_01").length() + bot.c_anim->state("bot_05_shoot").length();
    std::vector<int> modes;
    float lastShot = arena.now();
    for (int i = 0; i < 60 * 14; ++i) {
        arena.step();
        modes.push_back(bot.updateCall);
        if (firedThisFrame(arena) > 0) {
            lastShot = arena.now();
        }
        ASSERT_LT(arena.now() - lastShot, cycle + 0.1f) << "frame " << i;
    }
    EXPECT_NE(std::find(modes.begin(), modes.end(), Bot05_AI::kApproaching), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), Bot05_AI::kSidestepping), modes.end());
}

struct OwnShot {
    const char* name;
    float age;
    int lifePoints; // before the shot
    bool counts;
    int achievements;
};

class Bot05OwnShot : public testing::TestWithParam<OwnShot> {};

INSTANTIATE_TEST_SUITE_P(
    Robots, Bot05OwnShot,
    testing::Values(OwnShot{"FreshIsHarmless", 0.5f, 5, false, 0},
                    OwnShot{"ASecondOldHurts", 1.0f, 5, true, 0},
                    OwnShot{"ASecondOldOnTheLastPointEarnsTheAchievement", 1.2f, 1, true, 1}),
    [](const testing::TestParamInfo<OwnShot>& p) { return std::string(p.param.name); });

TEST_P(Bot05OwnShot, CountsOnceItIsASecondOld) {
    const OwnShot c = GetParam();
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, -20.0f);
    auto& bot = robot.component<Bot05_AI>();
    RobotArena::stopBehaviour(bot); // no shots of its own but the test's
    bot.bot_lifePoints = c.lifePoints;
    SceneObject& shot = ownShotInside(arena, robot, c.age);
    arena.step();
    EXPECT_EQ(shot.activeSelf(), !c.counts);
    EXPECT_EQ(bot.bot_lifePoints, c.lifePoints - (c.counts ? 1 : 0));
    EXPECT_EQ(arena.navigation->bot05AchievementCount, c.achievements);
}

// No clip of ours asks for the extra shot; one that names it gets a homing shot from the
// shoot point, with the shoot point's sound.
TEST(Bot05_AI, TheExtraShotLeavesFromTheShootPointWhenAskedByName) {
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, -20.0f);
    auto& bot = robot.component<Bot05_AI>();
    RobotArena::stopBehaviour(bot);
    const std::size_t before = arena.activeShots02().size();
    ASSERT_TRUE(bot.callMethod("BotShootAction2"));
    ASSERT_EQ(arena.activeShots02().size(), before + 1);
    const sky::Transform& point = *bot.childShootPoint;
    const SceneObject& shot = *arena.activeShots02().back();
    EXPECT_LT(sky::distance(shot.transform().position(),
                            Vec3(point.position().x, 0.0f, point.position().z)),
              1e-4f);
    EXPECT_EQ(robot.component<sky::SoundEmitter>().clip().name(), "shoot01Fx.ogg");
}

// Its own shot is judged by that shot's age, whatever older shots of its own the pool holds.
TEST(Bot05_AI, JudgesItsOwnShotByThatShotsAge) {
    RobotArena arena;
    SceneObject& robot = arena.landed(5, 30.0f, -20.0f);
    auto& bot = robot.component<Bot05_AI>();
    RobotArena::stopBehaviour(bot);
    SceneObject& old = ownShotInside(arena, robot, 3.0f);
    old.transform().setPosition(Vec3(200.0f, 0.0f, 200.0f)); // far off, still flying
    arena.step();
    ASSERT_GE(arena.objPool->GetShootTime(bot.thisBotID), 1.0f);
    SceneObject& fresh = ownShotInside(arena, robot, 0.0f);
    arena.step();
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_EQ(bot.bot_lifePoints, 5);
}

} // namespace
