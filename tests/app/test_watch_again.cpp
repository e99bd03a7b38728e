// Watch again shows the six seconds before the fatal hit, the last at half speed, marks the
// robot that fired, and leaves the player at the round's game over with their state as it
// was.
#include "app/replay_recorder.h"
#include "app/round_log.h"
#include "app/watch_again.h"
#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/platform.h"
#include "player/Character_Life.h"
#include "robots/Bot_AI.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using skylorn::DataHolder;

constexpr float kFrame = 1.0f / 60.0f;

skylorn::InGame_Navigation& Arena(sky::World& world) {
    return world.object("Game_Manager").component<skylorn::InGame_Navigation>();
}

// Plays a whole round to its game over before the test and records it frame by frame, which yields
// a replay with a known fatal frame and robot. The world is left at that game over, and the
// watching starts from there.
class WatchAgainTest : public testing::Test {
protected:
    void SetUp() override {
        // Seed, settings, key pattern and step length are all fixed, so the length of the round
        // and the robot that ends it are not left to chance.
        sky::Random::seed(31);
        DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
        DataHolder::op_Options = {0, 0, 0};
        DataHolder::op_Statistics = {};
        DataHolder::GameStage(1);
        DataHolder::GameMode(0);
        DataHolder::GameOver(false);
        skylorn::GameComponents();
        sky::PlatformOptions options;
        // The round may run to 18000 frames and the test reads no call logs, so none are kept.
        options.keepCallLogs = false;
        world = std::make_unique<sky::World>(sky::makeHeadlessPlatform(options));
        skylorn::AddGameScenes(*world);
        world->loadSceneNow(skylorn::kStageBaseScene);
        // A round of steering to and fro, to its game over.
        auto& keys = static_cast<sky::ScriptedInputSource&>(*world->platform().input);
        // The limit is 60 * 300 = 18000 frames, five minutes of game time. A round that has not
        // ended by then leaves round null and fails the assertion below instead of looping on.
        for (int frame = 0; frame < 60 * 300 && !round; ++frame) {
            // The direction changes every 50 frames: Left is held in frames 0 to 49, Right in 50
            // to 99, and so on. Both keys are sent in each frame, so one is released in the same
            // frame as the other goes down.
            keys.sendKey(sky::Key::Left, (frame / 50) % 2 == 0);
            keys.sendKey(sky::Key::Right, (frame / 50) % 2 == 1);
            // The recorder and the log each enclose the step: beforeFrame once the keys are sent,
            // afterFrame once the world has moved. The recorder's afterFrame has to come before
            // the log's, because a true result from the log leads straight to finish, and the
            // fatal frame must be recorded by then.
            recorder.beforeFrame(*world);
            log.beforeFrame(*world);
            world->step(kFrame);
            recorder.afterFrame(*world);
            if (log.afterFrame(*world)) {
                round = recorder.finish(1, log.last()["score"].get<int>(),
                                        log.last()["frames"].get<int>());
            }
        }
        ASSERT_NE(round, nullptr);
        ASSERT_GT(round->header.fatalFrame, 60 * 12) << "a round long enough to show 6 s of";
        ASSERT_GT(round->header.fatalRobot, 0);
    }

    skylorn::ReplayRecorder recorder{1, true};
    skylorn::RoundLog log{1};
    // Null until the round has ended, which is also what keeps the loop in SetUp going. It is a
    // plain pointer that the fixture does not free.
    const skylorn::ReplayFile* round = nullptr;
    std::unique_ptr<sky::World> world;
};

TEST_F(WatchAgainTest, ShowsTheLastSixSecondsSlowingForTheLastAndMarksTheFatalRobot) {
    // Settings, statistics and the number of random draws are noted before the watching starts and
    // compared after finish, since showing the round again must not count it twice or use up
    // random numbers.
    const auto statistics = DataHolder::op_Statistics;
    const auto settings = DataHolder::op_Settings;
    const std::uint64_t draws = sky::Random::drawsSinceSeed();
    skylorn::WatchAgain watch(*round);
    watch.start(*world);
    const int fatal = round->header.fatalFrame;
    // Six seconds at 60 frames each are 360 frames: a hit at frame 1000 is watched from frame 640.
    EXPECT_EQ(watch.firstShownFrame(), fatal - 360);

    int shownFrames = 0;
    int shownInLastSecond = 0;
    bool markedAtTheHit = false;
    // About 420 frames are expected up to the hit, so the limit of 1800 is reached only if the
    // watching does not finish.
    while (!watch.finished() && shownFrames < 60 * 30) {
        // Read before the frame is shown: false here and true afterwards picks out the single
        // frame in which the hit lands.
        const bool hitDone = DataHolder::GameOver();
        watch.frame(*world, kFrame);
        ++shownFrames;
        skylorn::InGame_Navigation& nav = Arena(*world);
        if (!hitDone && !DataHolder::GameOver()) {
            continue;
        }
        if (!hitDone && DataHolder::GameOver()) {
            // The frame of the hit: the arrow stands over the robot that fired.
            const sky::SceneObject* marker = world->find("watch_again_marker");
            ASSERT_NE(marker, nullptr);
            // The replayed hit leaves the id of the robot that fired in killerBotId. That robot is
            // searched for in all five robot pools, and the marker must match its x and z to
            // within 0.01 and stand higher than it.
            const int killer = nav.s_CharLife->killerBotId;
            for (const auto* pool :
                 {&nav.s_ObjPool->l_bot01, &nav.s_ObjPool->l_bot02, &nav.s_ObjPool->l_bot03,
                  &nav.s_ObjPool->l_bot04, &nav.s_ObjPool->l_bot05}) {
                for (const sky::SceneObject* robot : *pool) {
                    const auto* ai = robot->getComponent<skylorn::Bot_AI>();
                    if (ai && ai->thisBotID == killer) {
                        const sky::Vec3 over = marker->transform().position();
                        const sky::Vec3 at = robot->transform().position();
                        markedAtTheHit = std::abs(over.x - at.x) < 0.01f &&
                                         std::abs(over.z - at.z) < 0.01f && over.y > at.y;
                    }
                }
            }
            shownInLastSecond = shownFrames;
        }
    }
    EXPECT_TRUE(markedAtTheHit);
    // 5 s at full speed, then 1 s at half: 300 + 120 frames shown up to the hit.
    EXPECT_NEAR(shownInLastSecond, 300 + 120, 3);
    EXPECT_TRUE(watch.finished());
    watch.finish(*world);

    // The controller is looked up afresh after finish, so these checks do not rely on the object
    // seen in the loop.
    skylorn::InGame_Navigation& nav = Arena(*world);
    EXPECT_EQ(nav.menuID, skylorn::InGame_Navigation::kGameOverPanel);
    EXPECT_TRUE(nav.storesProgress);
    EXPECT_EQ(DataHolder::op_Statistics, statistics) << "the round is counted once";
    EXPECT_EQ(DataHolder::op_Settings, settings);
    EXPECT_EQ(sky::Random::drawsSinceSeed(), draws);
    EXPECT_EQ(world->find("watch_again_marker"), nullptr);
}

} // namespace
