/*
 * Checks the Bot04_AI robot's two running modes, the timing of its stand, run and shoot cycle, and
 * the shape of its four-shot fan. The distance cases stop the robot's routines and force a mode,
 * so that a single step shows the switch. The timing test leaves the routines alone and measures
 * each phase from the one before. The fan test calls the shooting method directly and compares the
 * shots with the robot's own table.
 */
#include "robots/Bot04_AI.h"

#include "arena/ObjPool.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "platform/headless/recording_audio_device.h"
#include "robots/robot_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::Bot04_AI;
using skytest::RobotArena;

// Goes through the whole audio log, so the result is a running total and a caller has to compare
// two readings. The space in the prefix keeps out calls whose names merely begin with "play".
std::size_t plays(sky::World& world) {
    std::size_t n = 0;
    for (const std::string& call : sky::recordingAudio(world.platform()).log().calls()) {
        n += call.starts_with("play ") ? 1 : 0;
    }
    return n;
}

// The robot held in place in one of its running modes, so that only the distance decides.
struct Band {
    const char* name;
    // The outcome depends on the mode the robot is already in: between 7 and 10 units it keeps
    // whichever it has. So a case needs a starting mode as well as a distance.
    int from;
    float distance;
    int to;
};

class Bot04Bands : public testing::TestWithParam<Band> {};

INSTANTIATE_TEST_SUITE_P(
    Robots, Bot04Bands,
    testing::Values(
        Band{"TenKeepsBackingAway", Bot04_AI::kBackingAway, 10.0f, Bot04_AI::kBackingAway},
        Band{"JustBeyondTenClosesIn", Bot04_AI::kBackingAway, 10.02f, Bot04_AI::kClosingIn},
        Band{"SevenKeepsClosingIn", Bot04_AI::kClosingIn, 7.0f, Bot04_AI::kClosingIn},
        Band{"JustInsideSevenBacksAway", Bot04_AI::kClosingIn, 6.98f, Bot04_AI::kBackingAway}),
    [](const testing::TestParamInfo<Band>& p) { return std::string(p.param.name); });

TEST_P(Bot04Bands, SwitchesWithinTheFrame) {
    RobotArena arena;
    SceneObject& robot = arena.landed(4, 30.0f, 0.0f);
    auto& bot = robot.component<Bot04_AI>();
    arena.advance(bot.c_anim->state("bot_04_rising").length());
    // With the routines stopped, the timed end of the run cannot change the mode during the step.
    RobotArena::stopBehaviour(bot);
    bot.moveSpeed = 0.0f; // it turns but stays where it is
    bot.updateCall = GetParam().from;
    arena.characterAtDistance(robot, GetParam().distance);
    arena.step();
    EXPECT_EQ(bot.updateCall, GetParam().to);
}

// Stand 2.5 s after the landing routine, run 2 s, then the fan: all four shots in one frame
// with one shot sound, the shoot clip's length x 0.25 after the clip began.
TEST(Bot04_AI, RunsTwoSecondsThenFiresItsFan) {
    RobotArena arena;
    SceneObject& robot = arena.landed(4, 30.0f, 0.0f);
    auto& bot = robot.component<Bot04_AI>();
    const float rising = bot.c_anim->state("bot_04_rising").length() - bot.animBlendTime;
    const float runFrom = arena.now() + rising + Bot04_AI::kStandTime;
    // The limit leaves half a second beyond the 2.5 s stand, so a late start fails here instead of
    // waiting on.
    ASSERT_TRUE(
        arena.stepUntil([&] { return bot.updateCall == Bot04_AI::kBackingAway; }, rising + 3.0f));
    EXPECT_NEAR(arena.now(), runFrom, 2.0f * RobotArena::kFrame);
    ASSERT_TRUE(arena.stepUntil([&] { return bot.c_anim->isPlaying("bot_04_shoot"); }, 3.0f));
    EXPECT_NEAR(arena.now(), runFrom + Bot04_AI::kRunTime, 2.0f * RobotArena::kFrame);
    EXPECT_EQ(bot.updateCall, Bot04_AI::kIdle);
    const float clipStart = arena.now();

    // Read before the fan, because the log already holds the sounds played since the landing.
    const std::size_t playsBefore = plays(arena.world);
    ASSERT_TRUE(arena.stepUntil([&] { return !arena.activeShots01().empty(); }, 2.0f));
    EXPECT_NEAR(arena.now() - clipStart, bot.c_anim->state("bot_04_shoot").length() * 0.25f,
                1.5f * RobotArena::kFrame);
    // The wait ended in the first frame with any active shot, so finding four here means that they
    // all left together.
    EXPECT_EQ(arena.activeShots01().size(), 4u);
    EXPECT_EQ(plays(arena.world), playsBefore + 1);
    EXPECT_EQ(robot.component<sky::SoundEmitter>().clip().name(), "shoot01Fx.ogg");
}

// The fan leaves from four points of the upper body, turned 6 and 20 degrees either way.
TEST(Bot04_AI, TheFanSpreadsFromTheUpperBody) {
    RobotArena arena;
    SceneObject& robot = arena.landed(4, 30.0f, 0.0f);
    auto& bot = robot.component<Bot04_AI>();
    // One second is too short for the robot's own first fan, which needs a stand and a run after
    // the landing, so the four shots found are those of the direct call.
    arena.advance(1.0f);
    bot.BotShootAction();
    const std::vector<SceneObject*> shots = arena.activeShots01();
    ASSERT_EQ(shots.size(), 4u);
    const sky::Transform& joint = *bot.childJointMiddle;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        // Pairs the shots with the table by index, so they have to leave in the table's order.
        const Bot04_AI::FanShot fan = Bot04_AI::kFan[i];
        const Vec3 p = joint.transformPoint(fan.local);
        // Only x and z come from the joint. The shots are placed at floor height, however high the
        // upper body is.
        EXPECT_LT(sky::distance(shots[i]->transform().position(), Vec3(p.x, 0.0f, p.z)), 1e-4f);
        // The angles are compared round the circle: a joint at 350 degrees with an offset of 20
        // gives 370, which equals a shot at 10.
        EXPECT_NEAR(sky::deltaAngle(shots[i]->transform().eulerAngles().y,
                                    joint.eulerAngles().y + fan.yawOffset),
                    0.0f, 0.01f);
    }
}

} // namespace
