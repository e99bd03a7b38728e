#include "robots/Bot01_AI.h"

#include "arena/ObjPool.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "robots/robot_arena.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot01_AI;
using skytest::RobotArena;

// The times at which first-kind shots left, one entry per shot. Nothing stops a shot in
// this arena, so every shot fired stays active.
std::vector<float> shotTimes(RobotArena& arena, float seconds) {
    std::vector<float> times;
    std::size_t seen = arena.activeShots01().size();
    const float end = arena.now() + seconds;
    while (arena.now() < end) {
        arena.step();
        for (; seen < arena.activeShots01().size(); ++seen) {
            times.push_back(arena.now());
        }
    }
    return times;
}

TEST(Bot01_AI, LandsRisesStandsAndTurnsEveryTwoSeconds) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    auto& clips = *bot.c_anim;
    EXPECT_TRUE(clips.isPlaying("bot_01_rising"));
    EXPECT_FALSE(bot.botLook);
    const float rising = clips.state("bot_01_rising").length() - bot.animBlendTime;
    arena.advance(rising + 0.05f);
    EXPECT_TRUE(bot.botLook);
    EXPECT_TRUE(bot.isInvoking("BotTurn"));
    EXPECT_TRUE(clips.isPlaying("bot_01_stand_01") || clips.isPlaying("bot_01_stand_02") ||
                clips.isPlaying("bot_01_stand_03"));
}

// Facing the character from its landing on, it fires at once at each turn: two shots 0.35 s
// apart, every 2 s, the first a second after the landing routine ends.
TEST(Bot01_AI, FiresTwoShotVolleysEveryTwoSeconds) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    const float landed = arena.now();
    const float rising = bot.c_anim->state("bot_01_rising").length() - bot.animBlendTime;
    const std::vector<float> times = shotTimes(arena, rising + 5.5f);
    ASSERT_EQ(times.size(), 6u);
    const float first = landed + rising + 1.0f;
    for (std::size_t volley = 0; volley < 3; ++volley) {
        SCOPED_TRACE(volley);
        EXPECT_NEAR(times[2 * volley], first + 2.0f * float(volley), 2.0f * RobotArena::kFrame);
        EXPECT_NEAR(times[2 * volley + 1] - times[2 * volley], Bot01_AI::kShotSpacing,
                    1.5f * RobotArena::kFrame);
    }
    for (std::size_t i = 0; i < arena.objPool->l_shoot01.size(); ++i) {
        EXPECT_EQ(arena.objPool->botOwner[i], 1);
        EXPECT_EQ(arena.objPool->botID[i], bot.thisBotID);
    }
}

// The shot leaves 0.7 ahead of the upper body at floor height, along the upper body's yaw,
// the upper body as it stood when the shot left: before the frame's clips posed it anew.
TEST(Bot01_AI, AShotLeavesAheadOfTheUpperBodyAlongItsHeading) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    const sky::Transform& joint = *bot.childJointMiddle;
    Vec3 ahead(0.0f);
    float yaw = 0.0f;
    ASSERT_TRUE(arena.stepUntil(
        [&] {
            if (!arena.activeShots01().empty()) {
                return true;
            }
            ahead = joint.position() + joint.forward() * 0.7f;
            yaw = joint.eulerAngles().y;
            return false;
        },
        5.0f));
    const SceneObject& shot = *arena.activeShots01().front();
    // One frame of flight at 9 units per second since it left.
    EXPECT_NEAR(shot.transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(sky::distance(shot.transform().position(), Vec3(ahead.x, 0.0f, ahead.z)), 0.0f,
                9.0f * RobotArena::kFrame + 0.05f);
    EXPECT_NEAR(sky::deltaAngle(shot.transform().eulerAngles().y, yaw), 0.0f, 0.01f);
}

TEST(Bot01_AI, WalksUpToFourUnitsAndNeverCloser) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, -10.0f);
    auto& bot = robot.component<Bot01_AI>();
    bool walked = false;
    for (int i = 0; i < 60 * 12; ++i) {
        arena.step();
        walked = walked || bot.updateCall == Bot01_AI::kWalking;
    }
    EXPECT_TRUE(walked);
    const Vec3 character = arena.character->transform().position();
    const float d = sky::distance(robot.transform().position(), character);
    EXPECT_LE(d, Bot01_AI::kCloseEnough + 0.2f);
    EXPECT_GT(d, Bot01_AI::kCloseEnough - 1.0f);
}

TEST(Bot01_AI, WithinFourUnitsItOnlyStandsAndShoots) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 17.0f);
    auto& bot = robot.component<Bot01_AI>();
    for (int i = 0; i < 60 * 8; ++i) {
        arena.step();
        ASSERT_NE(bot.updateCall, Bot01_AI::kWalking) << "frame " << i;
    }
    EXPECT_FALSE(arena.objPool->l_shoot01.empty());
}

// Turning starts only above 15 degrees off and ends at 25 or less, where the volley starts.
TEST(Bot01_AI, TurnsInPlaceToFaceTheCharacterBeforeItFires) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    arena.advance(bot.c_anim->state("bot_01_rising").length());
    RobotArena::stopBehaviour(bot);
    bot.botShoot = false;
    bot.updateCall = Bot01_AI::kIdle;
    arena.characterAtDistance(robot, 8.0f); // 90 degrees off
    bot.BotTurn();
    EXPECT_EQ(bot.updateCall, Bot01_AI::kTurning);
    EXPECT_TRUE(bot.botShoot);
    EXPECT_NEAR(bot.c_anim->state("bot_01_turn").time(), 1.25f, 1e-5f);
    const std::size_t before = arena.activeShots01().size();
    ASSERT_TRUE(arena.stepUntil([&] { return bot.updateCall != Bot01_AI::kTurning; }, 3.0f));
    const Vec3 to = arena.character->transform().position() - robot.transform().position();
    EXPECT_LE(sky::angle(robot.transform().forward(), Vec3(to.x, 0.0f, to.z)), 25.0f);
    EXPECT_EQ(arena.activeShots01().size(), before + 1);

    // Within 15 degrees it fires at once.
    arena.advance(1.0f);
    RobotArena::stopBehaviour(bot);
    bot.botShoot = false;
    bot.updateCall = Bot01_AI::kIdle;
    arena.placeCharacter(robot.transform().position() + robot.transform().forward() * 8.0f);
    const std::size_t shots = arena.activeShots01().size();
    bot.BotTurn();
    EXPECT_EQ(bot.updateCall, Bot01_AI::kIdle);
    EXPECT_EQ(arena.activeShots01().size(), shots + 1);
}

// Close by, the character's pivot stands well above the robot's: in 3D it is never within
// the turning window, in the floor plane it is, and the robot fires.
TEST(Bot01_AI, AtCloseRangeItStillFiresAtACharacterStandingHigher) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    arena.advance(1.0f);
    RobotArena::stopBehaviour(bot);
    bot.botShoot = false;
    bot.updateCall = Bot01_AI::kIdle;
    const sky::Transform& t = robot.transform();
    arena.placeCharacter(t.position() + t.forward() * 1.2f + t.right() * 0.8f + Vec3(0, 0.9f, 0));
    const std::size_t shots = arena.activeShots01().size();
    bot.BotTurn();
    ASSERT_TRUE(arena.stepUntil([&] { return arena.activeShots01().size() > shots; }, 2.0f));
}

// A turn timer left pending would fire on in the pool and into the next life.
TEST(Bot01_AI, DeactivationEndsItsTurnTimer) {
    RobotArena arena;
    SceneObject& robot = arena.landed(1, 30.0f, 8.0f);
    auto& bot = robot.component<Bot01_AI>();
    arena.advance(2.0f);
    ASSERT_TRUE(bot.isInvoking("BotTurn"));
    robot.setActive(false);
    EXPECT_FALSE(bot.isInvoking("BotTurn"));
}

// Right above the character there is no way to face it; the heading stays as it was.
TEST(Bot01_AI, ARobotRightAboveTheCharacterKeepsItsHeading) {
    RobotArena arena;
    SceneObject& robot = arena.drop(1, 30.0f, 20.0f);
    arena.step();
    const sky::Quat heading = robot.transform().rotation();
    arena.advance(0.5f);
    EXPECT_LT(sky::angle(robot.transform().rotation(), heading), 1e-3f);
}

} // namespace
