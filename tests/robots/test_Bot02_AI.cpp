/*
 * Runs one Bot02_AI robot in a simulated arena and checks how it picks a mode by distance, turns,
 * fires its volleys and takes a hit. Some tests leave the robot's own routines running from the
 * landing on and watch its mode, shots or place frame by frame. Others take the robot over with
 * standingAlone, set the mode or the character's place by hand and then call one method or step
 * the arena. In those the helper has to come before the character is placed, because it first lets
 * the rising clip play out.
 */
#include "robots/Bot02_AI.h"

#include "arena/ObjPool.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "robots/robot_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot02_AI;
using skytest::RobotArena;

// The robot standing after its landing, left alone to be sorted into a band by hand.
Bot02_AI& standingAlone(RobotArena& arena, SceneObject& robot) {
    // The rising clip gets its full length before the routines are stopped, so the robot is past
    // its landing when a test takes over. Clearing botShoot and setting kIdle by hand then gives
    // each caller the same start, whatever the routines had reached.
    auto& bot = robot.component<Bot02_AI>();
    arena.advance(bot.c_anim->state("bot_02_rising").length());
    RobotArena::stopBehaviour(bot);
    bot.botShoot = false;
    bot.updateCall = Bot02_AI::kIdle;
    return bot;
}

// One case of the sorting: the character is put at this distance and updateCall is the mode
// expected straight after. The rows lie on both sides of each limit: 30 and 15 themselves belong
// to the moving modes, 29.95 and 15.05 already to the stand.
struct Band {
    const char* name;
    float distance;
    int updateCall;
};

class Bot02Bands : public testing::TestWithParam<Band> {};

INSTANTIATE_TEST_SUITE_P(Robots, Bot02Bands,
                         testing::Values(Band{"ThirtyApproaches", 30.0f, Bot02_AI::kApproaching},
                                         Band{"JustInsideThirtyStands", 29.95f, Bot02_AI::kIdle},
                                         Band{"TwentyStands", 20.0f, Bot02_AI::kIdle},
                                         Band{"JustBeyondFifteenStands", 15.05f, Bot02_AI::kIdle},
                                         Band{"FifteenBacksAway", 15.0f, Bot02_AI::kBackingAway}),
                         [](const testing::TestParamInfo<Band>& p) {
                             return std::string(p.param.name);
                         });

TEST_P(Bot02Bands, TheWalkSortsItByTheDistance) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 0.0f);
    Bot02_AI& bot = standingAlone(arena, robot);
    arena.characterAtDistance(robot, GetParam().distance);
    // The mode is chosen inside this call, so it is read below before the arena takes a step.
    bot.BotWalk();
    EXPECT_EQ(bot.updateCall, GetParam().updateCall);
    if (GetParam().updateCall == Bot02_AI::kIdle) {
        // It stands 3 s and sorts itself again.
        arena.step();
        EXPECT_TRUE(bot.c_anim->isPlaying("bot_02_stand_01"));
    }
}

TEST(Bot02_AI, ApproachesUntilInsideThirtyThenStands) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, -20.0f); // 40 units away
    auto& bot = robot.component<Bot02_AI>();
    // Approaching has to be seen first. Without this wait the next one would be met at once by
    // whatever mode follows the landing.
    ASSERT_TRUE(arena.stepUntil([&] { return bot.updateCall == Bot02_AI::kApproaching; }, 8.0f));
    ASSERT_TRUE(arena.stepUntil([&] { return bot.updateCall != Bot02_AI::kApproaching; }, 8.0f));
    const float d =
        sky::distance(robot.transform().position(), arena.character->transform().position());
    // With the limit at 30 the robot must stop between 29.8 and 30, so the mode has to change
    // within the first frames inside the limit.
    EXPECT_LT(d, Bot02_AI::kFarFrom);
    EXPECT_GT(d, Bot02_AI::kFarFrom - 0.2f);
}

// Its turns to fire come in between; each stretch of backing away that ends in a stand ends
// just past 15 units.
TEST(Bot02_AI, BacksAwayPastFifteenThenStands) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 12.0f); // 8 units away
    auto& bot = robot.component<Bot02_AI>();
    std::vector<float> standsAt;
    // Holds the mode of the frame before, so that only the change from backing away to idle
    // records a distance, not every idle frame.
    int last = bot.updateCall;
    for (int i = 0; i < 60 * 12; ++i) {
        arena.step();
        if (last == Bot02_AI::kBackingAway && bot.updateCall == Bot02_AI::kIdle) {
            standsAt.push_back(sky::distance(robot.transform().position(),
                                             arena.character->transform().position()));
        }
        last = bot.updateCall;
    }
    // Without a single recorded stand the loop below would check nothing and still pass.
    ASSERT_FALSE(standsAt.empty());
    for (const float d : standsAt) {
        EXPECT_GT(d, Bot02_AI::kNearTo);
        EXPECT_LT(d, Bot02_AI::kNearTo + 0.2f);
    }
}

TEST(Bot02_AI, BackingIntoAWallItStandsOnceItSlowsBelowTwo) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 12.0f);
    Bot02_AI& bot = standingAlone(arena, robot);
    const Vec3 at = robot.transform().position();
    // The character goes 8 units in front, well inside 15, so distance alone would keep the robot
    // backing away.
    arena.placeCharacter(at + Vec3(0.0f, 0.0f, 8.0f));
    arena.addBox(at + Vec3(0.0f, 1.0f, -2.5f), {20.0f, 2.0f, 1.0f}); // right behind it
    bot.updateCall = Bot02_AI::kBackingAway;
    ASSERT_TRUE(arena.stepUntil([&] { return bot.updateCall != Bot02_AI::kBackingAway; }, 3.0f));
    // The robot is still nearer than 15 here, which shows that the wall ended the backing away and
    // not the distance.
    EXPECT_LT(sky::distance(robot.transform().position(), arena.character->transform().position()),
              Bot02_AI::kNearTo);
}

// A pause moves nothing: that is no wall, and the robot backs on once play resumes.
TEST(Bot02_AI, APauseDoesNotStopARobotBackingAway) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 12.0f);
    Bot02_AI& bot = standingAlone(arena, robot);
    arena.placeCharacter(robot.transform().position() + Vec3(0.0f, 0.0f, 8.0f));
    bot.updateCall = Bot02_AI::kBackingAway;
    // The robot gets moving before the pause, so the zero movement of the paused frames follows
    // real movement, just as it would at a wall.
    arena.advance(0.2f);
    arena.world.setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        arena.step();
        ASSERT_EQ(bot.updateCall, Bot02_AI::kBackingAway) << "paused frame " << i;
    }
    arena.world.setTimeScale(1.0f);
    arena.advance(0.2f);
    EXPECT_EQ(bot.updateCall, Bot02_AI::kBackingAway);
}

// Standing between the bands and facing the character, it fires three shots 0.35 s apart
// a second after its landing routine ends, and again every 3 s.
TEST(Bot02_AI, FiresThreeShotVolleysEveryThreeSeconds) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 0.0f); // 20 units away
    auto& bot = robot.component<Bot02_AI>();
    // The first shot is due one second after the landing routine ends, and that routine ends one
    // blend time before the rising clip does.
    const float start =
        arena.now() + bot.c_anim->state("bot_02_rising").length() - bot.animBlendTime + 1.0f;
    std::vector<float> times;
    std::size_t seen = 0;
    while (arena.now() < start + 7.0f) {
        arena.step();
        // Each shot beyond those already seen is stamped with the current time, so two shots in
        // one frame would give two equal times. This holds as long as no shot goes inactive during
        // the run, since the count would then shrink and hide new ones.
        for (; seen < arena.activeShots01().size(); ++seen) {
            times.push_back(arena.now());
        }
    }
    // Volleys are due at 0, 3 and 6 s after start. The last shot of the third comes at 6 + 2 x
    // 0.35 = 6.7 s, before the loop ends at 7, and a fourth volley would need 9 s.
    ASSERT_EQ(times.size(), 9u);
    for (std::size_t volley = 0; volley < 3; ++volley) {
        SCOPED_TRACE(volley);
        EXPECT_NEAR(times[3 * volley], start + 3.0f * float(volley), 2.0f * RobotArena::kFrame);
        for (std::size_t shot = 1; shot < 3; ++shot) {
            EXPECT_NEAR(times[3 * volley + shot] - times[3 * volley + shot - 1],
                        Bot02_AI::kShotSpacing, 1.5f * RobotArena::kFrame);
        }
    }
    // Owner and id are kept beside the shots under the same index. The loop covers the whole pool,
    // active or not, so it also fails on a shot that belongs to anyone else.
    for (std::size_t i = 0; i < arena.objPool->l_shoot01.size(); ++i) {
        EXPECT_EQ(arena.objPool->botOwner[i], 2);
        EXPECT_EQ(arena.objPool->botID[i], bot.thisBotID);
    }
}

// Off by more than 35 degrees it turns in place on its walk clip, then fires.
TEST(Bot02_AI, TurnsOnItsWalkClipBeforeItFires) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 0.0f);
    Bot02_AI& bot = standingAlone(arena, robot);
    arena.characterAtDistance(robot, 20.0f);
    bot.BotTurn();
    EXPECT_EQ(bot.updateCall, Bot02_AI::kTurning);
    EXPECT_FLOAT_EQ(bot.c_anim->state("bot_02_walk").speed(), 1.5f);
    // Taken after BotTurn, so the comparison below counts just what is fired from the turn
    // onwards.
    const std::size_t shots = arena.activeShots01().size();
    ASSERT_TRUE(arena.stepUntil([&] { return bot.updateCall != Bot02_AI::kTurning; }, 3.0f));
    // Exactly one more shot in the frame the turn ends: the first of the volley leaves at once,
    // the other two are still to come.
    EXPECT_EQ(arena.activeShots01().size(), shots + 1);
    EXPECT_TRUE(bot.c_anim->isPlaying("bot_02_shoot"));
}

// The first hit leaves it with sparks and a tenth of a second's flash.
TEST(Bot02_AI, AFirstHitFlashesForATenthOfASecond) {
    RobotArena arena;
    SceneObject& robot = arena.landed(2, 30.0f, 0.0f);
    auto& bot = robot.component<Bot02_AI>();
    // The id 12345 stands for another robot, so the hit counts and takes one of its two hit
    // points.
    arena.shotInto(robot, 4, 12345);
    arena.step();
    EXPECT_EQ(bot.bot_lifePoints, 1);
    EXPECT_TRUE(bot.sparkBase->activeSelf());
    int flashFrames = 0;
    // Counts the frames from the hit until the flag clears. The sparks are checked again
    // afterwards because they have to outlast the flash.
    while (bot.hitBool) {
        ++flashFrames;
        arena.step();
    }
    EXPECT_NEAR(flashFrames * RobotArena::kFrame, 0.1f, 1.5f * RobotArena::kFrame);
    EXPECT_TRUE(bot.sparkBase->activeSelf());
    EXPECT_TRUE(robot.activeSelf());
}

} // namespace
