// A round played with any steering, paused and resumed, with a power-up, entered from the
// arena or started again by play again, plays back from its replay to the same summary.
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/round_log.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/platform.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostFrames = 60 * 240; // a round that outlives four minutes is not waited for

// One parameter row: the control scheme and the round's settings, with a name that labels the test
// and its failures.
struct Case {
    const char* name;
    int scheme;
    int stage;
    bool daily;
    int powerUp;
};

std::unique_ptr<sky::World> MakeWorld() {
    skylorn::GameComponents();
    sky::PlatformOptions options;
    // Rounds run for thousands of frames, and nothing here reads the call logs.
    options.keepCallLogs = false;
    auto world = std::make_unique<sky::World>(sky::makeHeadlessPlatform(options));
    skylorn::AddGameScenes(*world);
    return world;
}

// Null while the loaded scene has no Game_Manager, so callers can ask on any frame.
skylorn::InGame_Navigation* Arena(sky::World& world) {
    sky::SceneObject* manager = world.find("Game_Manager");
    return manager ? manager->getComponent<skylorn::InGame_Navigation>() : nullptr;
}

// Steering that keeps changing, through the devices the scheme reads.
void Steer(sky::ScriptedInputSource& in, int scheme, int pad, int frame) {
    const float a = float(frame) * 0.02f;
    const sky::Vec2 centre{640.0f, 360.0f};
    // The two axes turn at different rates, so the path is not a circle repeated each turn. Frame
    // 0 gives (170.3, 0), a point at (810.3, 360). The fractions make the replay carry positions
    // that are not whole pixels.
    const sky::Vec2 offset{std::cos(a) * 170.3f, std::sin(a * 1.3f) * 121.7f};
    switch (scheme) {
    case skylorn::Controls::FixedJoystick:
    case skylorn::Controls::TowardsFinger:
        // A cycle of 150 frames: the finger lands on 0, moves through 139, lifts on 140 and stays
        // up until the next cycle, so beginnings and ends of touches are recorded too.
        if (frame % 150 == 0) {
            in.touchBegin(0, centre + offset);
        } else if (frame % 150 == 140) {
            in.touchEnd(0);
        } else if (frame % 150 < 140) {
            in.touchMove(0, centre + offset);
        }
        break;
    case skylorn::Controls::FloatingJoystick:
        // The position is set before the button, so a press on frame 0 of the 120-frame cycle
        // begins at the new point. The button is let go on frame 100.
        in.setMousePosition(centre + offset);
        if (frame % 120 == 0) {
            in.pressMouseButton(0);
        } else if (frame % 120 == 100) {
            in.releaseMouseButton(0);
        }
        break;
    case skylorn::Controls::GamepadAxes:
        in.setLeftStick(pad, {std::cos(a), std::sin(a * 0.7f)});
        break;
    case skylorn::Controls::Tilt:
        in.setAcceleration({std::cos(a) * 0.4f, std::sin(a) * 0.4f, -0.9f});
        break;
    default:
        // Left is held for 40 frames out of 120 and Up for 55 out of 110. The periods differ, so
        // the keys are pressed alone, together and not at all.
        in.sendKey(sky::Key::Left, (frame / 40) % 3 == 0);
        in.sendKey(sky::Key::Up, (frame / 55) % 2 == 0);
        break;
    }
}

struct Played {
    nlohmann::json summary;
    skylorn::ReplayFile replay;
    // Whether the round was really paused, so a test cannot pass without having covered a pause.
    bool paused = false;
};

// Plays `rounds` rounds as the game's loop does, recording them: a pause a few seconds into
// each, and play again at each game over.
std::vector<Played> Play(const Case& c, int rounds) {
    // Seeded before the world is made, so each case plays the same way on every run. The
    // DataHolder values are shared by the whole process, so they are all set again here and do not
    // depend on the case before.
    sky::Random::seed(777);
    DataHolder::op_Settings = {0, 0, 10, 10, c.scheme, 0, 2};
    DataHolder::op_Options = {c.powerUp, 0, 0};
    DataHolder::op_Statistics = {400, 1, 30, 1, 20, 0, 10, 0, 5, 0, 1}; // power-ups unlocked
    DataHolder::GameStage(c.stage);
    DataHolder::GameMode(c.daily ? 1 : 0);
    DataHolder::GameOver(false);
    DataHolder::conectedGPG = false;
    const std::unique_ptr<sky::World> made = MakeWorld();
    sky::World& world = *made;
    auto& in = static_cast<sky::ScriptedInputSource&>(*world.platform().input);
    const int pad = c.scheme == skylorn::Controls::GamepadAxes ? in.connectGamepad() : 0;
    skylorn::ReplayRecorder recorder(1, true);
    skylorn::RoundLog log(1);
    std::vector<Played> played;
    world.loadSceneNow(skylorn::kStageBaseScene);
    int steering = 0; // frames with the steering given, this round
    bool paused = false;
    // The frame count runs on across rounds, and the cap grows with them: two rounds may take
    // 28,800 frames in all.
    for (int frame = 0; frame < kMostFrames * rounds && int(played.size()) < rounds; ++frame) {
        skylorn::InGame_Navigation* nav = Arena(world);
        const bool over = DataHolder::GameOver();
        if (!over) {
            Steer(in, c.scheme, pad, frame);
        }
        // Latched, because the pause is long over when the round ends and its result is stored.
        paused = paused || DataHolder::GamePaused();
        // Counts only frames in which the character can be steered, so the introduction does not
        // use up the second before the pause. Game over sets it back to zero for the next round.
        steering = over ? 0 : steering + (DataHolder::CanControl() ? 1 : 0);
        // Paused a second after the steering is given, and resumed a second and a half on.
        const bool pausing = steering == 60 && !DataHolder::GamePaused();
        // Tested against the frame count of the whole run, so the resume falls on a multiple of 90
        // and not at a fixed distance from the pause. GamePaused comes first in the condition,
        // before nav is read.
        const bool resuming = DataHolder::GamePaused() && !nav->unPausing && frame % 90 == 0;
        // Sent on every frame, and false on nearly all of them, which makes each pause or resume a
        // press one frame long.
        in.sendKey(sky::Key::Escape, pausing || resuming);
        // Return goes down on a multiple of 30 and up on the frame after, so a press that comes
        // too early is followed by a fresh one.
        if (nav && nav->gameOverShown && frame % 30 == 0) {
            in.sendKey(sky::Key::Return, true); // play again
        } else if (frame % 30 == 1) {
            in.sendKey(sky::Key::Return, false);
        }
        // Input is complete by now. The recorder and the log both need to see the world before the
        // step and again after it, so new input must be sent above this line.
        recorder.beforeFrame(world);
        log.beforeFrame(world);
        world.step(kFrame);
        recorder.afterFrame(world);
        // True on the frame that completes a round. The replay is then closed with the number,
        // score and frame count from the log's summary, so both describe the same round.
        if (log.afterFrame(world)) {
            const nlohmann::json& s = log.last();
            const skylorn::ReplayFile* replay = recorder.finish(
                s["round"].get<int>(), s["score"].get<int>(), s["frames"].get<int>());
            EXPECT_NE(replay, nullptr);
            if (replay) {
                // The replay and the summary are copied, since the recorder and the log go on to
                // the next round.
                played.push_back({s, *replay, paused});
            }
            paused = false;
        }
    }
    return played;
}

nlohmann::json Replayed(const skylorn::ReplayFile& file) {
    // A different seed from the one used in play, so a round that matched only by sharing the
    // process's random state would be found out.
    sky::Random::seed(1); // whatever the process drew before, the round's own draws come back
    const std::unique_ptr<sky::World> made = MakeWorld();
    sky::World& world = *made;
    skylorn::ReplayPlayer player(file);
    // The log continues from the round before, so the summary carries the recorded number: a file
    // of round 2 starts it at 1.
    skylorn::RoundLog log(file.header.runSeed, file.header.round - 1);
    player.start(world);
    nlohmann::json told;
    while (!player.finished()) {
        log.beforeFrame(world);
        // The player steps the world itself, so the log's two calls go around it just as they go
        // around world.step in play. If no round ends, the summary stays null and cannot match.
        player.step(world);
        if (log.afterFrame(world)) {
            told = log.last();
        }
    }
    player.stop(world);
    return told;
}

class ReplayPlayerRounds : public testing::TestWithParam<Case> {};

// A daily case plays one round; the others play two, the second begun with play again. A round
// that reaches the frame cap leaves the list short and fails the size check. The summaries are
// compared as text, so every field has to agree, not just the score.
TEST_P(ReplayPlayerRounds, PlayBackToTheSameSummary) {
    const Case& c = GetParam();
    const std::vector<Played> played = Play(c, c.daily ? 1 : 2);
    ASSERT_EQ(played.size(), c.daily ? 1u : 2u);
    for (const Played& p : played) {
        // Read back from its bytes, as a file would be.
        const skylorn::ReplayReadResult read =
            skylorn::ReplayFile::read(p.replay.write(), SKYLORN_VERSION);
        ASSERT_TRUE(read.file) << read.error;
        EXPECT_TRUE(p.paused) << "the round was not paused";
        EXPECT_EQ(Replayed(*read.file).dump(), p.summary.dump()) << c.name;
    }
}

// Each scheme is played once, each stage twice, and the power-up values 0 to 4 all occur. The
// names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryScheme, ReplayPlayerRounds,
    testing::Values(Case{"fixed_joystick", skylorn::Controls::FixedJoystick, 0, false, 1},
                    Case{"floating_joystick", skylorn::Controls::FloatingJoystick, 1, false, 2},
                    Case{"towards_finger", skylorn::Controls::TowardsFinger, 2, false, 3},
                    Case{"gamepad", skylorn::Controls::GamepadAxes, 0, true, 4},
                    Case{"tilt", skylorn::Controls::Tilt, 1, true, 0},
                    Case{"keys", skylorn::Controls::Keys, 2, false, 4}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
