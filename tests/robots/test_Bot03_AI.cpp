#include "robots/Bot03_AI.h"

#include "arena/ObjPool.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "player/Character_Life.h"
#include "robots/robot_arena.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot03_AI;
using skytest::RobotArena;

// It stands 1 s, fires two shots 0.35 s apart, and again once the shoot clip has played,
// from its landing routine's end on.
TEST(Bot03_AI, StandsASecondThenFiresTwoShotsForAsLongAsItLives) {
    RobotArena arena;
    SceneObject& robot = arena.landed(3, 30.0f, -20.0f);
    auto& bot = robot.component<Bot03_AI>();
    const float rising = bot.c_anim->state("bot_03_rising").length() - bot.animBlendTime;
    const float cycle =
        Bot03_AI::kStandTime + bot.c_anim->state("bot_03_shoot").length() - bot.animBlendTime;
    const float first = arena.now() + rising + Bot03_AI::kStandTime;
    std::vector<float> times;
    std::size_t seen = 0;
    while (arena.now() < first + 3.0f * cycle - 0.1f) {
        arena.step();
        for (; seen < arena.activeShots01().size(); ++seen) {
            times.push_back(arena.now());
        }
    }
    ASSERT_EQ(times.size(), 6u);
    for (std::size_t volley = 0; volley < 3; ++volley) {
        SCOPED_TRACE(volley);
        EXPECT_NEAR(times[2 * volley], first + cycle * float(volley),
                    2.0f * RobotArena::kFrame * float(volley + 1));
        EXPECT_NEAR(times[2 * volley + 1] - times[2 * volley], Bot03_AI::kShotSpacing,
                    1.5f * RobotArena::kFrame);
    }
    for (std::size_t i = 0; i < arena.objPool->l_shoot01.size(); ++i) {
        EXPECT_EQ(arena.objPool->botOwner[i], 3);
    }
}

// From its landing on it crawls at 3 units a second and never stops, right up against the
// character and while it rises.
TEST(Bot03_AI, CrawlsFromItsLandingOnWithoutStopping) {
    RobotArena arena;
    SceneObject& robot = arena.landed(3, 30.0f, 12.0f);
    auto& bot = robot.component<Bot03_AI>();
    EXPECT_EQ(bot.updateCall, Bot03_AI::kCrawling);
    EXPECT_TRUE(bot.c_anim->isPlaying("bot_03_rising"));
    Vec3 last = robot.transform().position();
    for (int i = 0; i < 60 * 5; ++i) {
        arena.step();
        const Vec3 now = robot.transform().position();
        const float speed = sky::distance(now, last) / RobotArena::kFrame;
        ASSERT_NEAR(speed, bot.moveSpeed, 0.1f) << "frame " << i;
        last = now;
    }
}

// Its own shot held inside it is looked at every step and never counts.
TEST(Bot03_AI, ItsOwnShotLingeringInsideItNeverCounts) {
    RobotArena arena;
    SceneObject& robot = arena.landed(3, 30.0f, -20.0f);
    auto& bot = robot.component<Bot03_AI>();
    SceneObject& own = arena.shotInto(robot, 3, bot.thisBotID);
    for (int i = 0; i < 60; ++i) {
        own.transform().setPosition(robot.transform().position());
        arena.step();
    }
    EXPECT_TRUE(own.activeSelf());
    EXPECT_EQ(bot.bot_lifePoints, 2);
    EXPECT_FALSE(bot.hitBool);

    // Another robot's shot held there counts on the step after it entered.
    SceneObject& other = arena.shotInto(robot, 1, 4242);
    arena.step();
    EXPECT_TRUE(other.activeSelf());
    arena.step();
    EXPECT_FALSE(other.activeSelf());
    EXPECT_EQ(bot.bot_lifePoints, 1);
}

// With nothing to switch it off, the upper assembly tracks the character in every mode:
// here while the robot waits to depart, facing elsewhere.
TEST(Bot03_AI, AimsAtTheCharacterEvenWhileDeparting) {
    RobotArena arena;
    SceneObject& robot = arena.landed(3, 30.0f, -20.0f);
    auto& bot = robot.component<Bot03_AI>();
    arena.life->LifePoints(0);
    arena.step();
    ASSERT_EQ(bot.updateCall, Bot03_AI::kDeparting);
    arena.characterAtDistance(robot, 6.0f);
    arena.advance(1.5f);
    EXPECT_LT(sky::angle(bot.desiredRotation * sky::kForward, robot.transform().right()), 2.0f);
}

} // namespace
