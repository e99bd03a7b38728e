/*
 * Plays one whole round without a window or a player and hands back its replay together with the
 * round's summary as JSON. The shared game state is reset and filled first, then a world is built
 * on the headless platform and the stage scene is loaded. A loop presses scripted keys and steps
 * the world, with the recorder and the round log called on both sides of the step. When the log
 * reports the end of the round, its numbers finish the replay.
 */
#include "recorded_round.h"

#include "app/replay_recorder.h"
#include "app/round_log.h"
#include "engine/scene/random.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/platform.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/GameState.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace skytest {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 60 frames a second for 600 seconds, 36000 in all: past that the round counts as stuck, and the
// test fails instead of hanging.
constexpr int kMostFrames = 60 * 600;

} // namespace

RecordedRound RecordRound(int stage, bool daily, sky::LocalDate day) {
    using skylorn::DataHolder;
    skylorn::ResetGameState();
    sky::Random::seed(4242);
    DataHolder::op_Settings = {0, 0, 10, 10, skylorn::Controls::Keys, 0, 2};
    DataHolder::op_Options = {0, 0, 0};
    DataHolder::GameStage(stage);
    DataHolder::GameMode(daily ? 1 : 0);
    DataHolder::GameOver(false);
    DataHolder::conectedGPG = false;
    skylorn::GameComponents();
    sky::PlatformOptions options;
    options.keepCallLogs = false;
    sky::World world(sky::makeHeadlessPlatform(options));
    static_cast<sky::HeadlessDisplay&>(*world.platform().display).setLocalDate(day);
    skylorn::AddGameScenes(world);
    auto& in = static_cast<sky::ScriptedInputSource&>(*world.platform().input);
    skylorn::ReplayRecorder recorder(1, true);
    skylorn::RoundLog log(1);
    world.loadSceneNow(skylorn::kStageBaseScene);
    for (int frame = 0; frame < kMostFrames; ++frame) {
        // Left is down for 40 frames of each 120 and Up for 55 of each 110, so the two drift
        // against each other: at frame 45 only Up is held, at frame 120 Left is pressed again
        // while Up is held too.
        in.sendKey(sky::Key::Left, (frame / 40) % 3 == 0);
        in.sendKey(sky::Key::Up, (frame / 55) % 2 == 0);
        recorder.beforeFrame(world);
        log.beforeFrame(world);
        world.step(kFrame);
        recorder.afterFrame(world);
        if (log.afterFrame(world)) {
            const nlohmann::json& s = log.last();
            const skylorn::ReplayFile* replay = recorder.finish(
                s["round"].get<int>(), s["score"].get<int>(), s["frames"].get<int>());
            // Without a replay the loop goes on to the next frame, and the failure below is met if
            // none ever comes.
            if (replay) {
                return {*replay, s};
            }
        }
    }
    ADD_FAILURE() << "the recorded round did not end";
    return {};
}

} // namespace skytest
