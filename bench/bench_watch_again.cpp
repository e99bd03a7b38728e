// How long Watch again takes from the choice to its first frame, for a long round: the
// arena built anew and the round run unseen to six seconds before its fatal hit. The round
// is the pilot's, with the second shield, the longest of its first rounds on stage 1; the
// counters give its length and the cost per minute of round, the figure a ten-minute round
// multiplies (it must start within 300 ms).
#include "app/autopilot.h"
#include "app/replay_recorder.h"
#include "app/round_log.h"
#include "app/watch_again.h"
#include "engine/scene/random.h"
#include "engine/scene/world.h"
#include "platform/platform.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using skylorn::DataHolder;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRounds = 12;

std::unique_ptr<sky::World> MakeWorld() {
    skylorn::GameComponents();
    sky::PlatformOptions options;
    options.keepCallLogs = false;
    auto world = std::make_unique<sky::World>(sky::makeHeadlessPlatform(options));
    skylorn::AddGameScenes(*world);
    return world;
}

// The longest of the pilot's rounds, played as the game plays them.
skylorn::ReplayFile LongRound(sky::World& world) {
    sky::Random::seed(2);
    DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
    DataHolder::op_Options = {2, 0, 0};
    DataHolder::op_Statistics = {400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    DataHolder::GameStage(0);
    DataHolder::GameMode(0);
    DataHolder::GameOver(false);
    world.loadSceneNow(skylorn::kStageBaseScene);
    skylorn::AutoPilot pilot;
    skylorn::ReplayRecorder recorder(2, true);
    skylorn::RoundLog log(2);
    std::optional<skylorn::ReplayFile> longest;
    while (log.rounds() < kRounds) {
        pilot.steer(world, *world.platform().input);
        recorder.beforeFrame(world);
        log.beforeFrame(world);
        world.step(kFrame);
        recorder.afterFrame(world);
        if (log.afterFrame(world)) {
            const auto& s = log.last();
            const skylorn::ReplayFile* round = recorder.finish(
                s["round"].get<int>(), s["score"].get<int>(), s["frames"].get<int>());
            if (round && (!longest || round->frameCount > longest->frameCount)) {
                longest = *round;
            }
        }
    }
    return *longest;
}

void WatchAgainStart(benchmark::State& state) {
    const std::unique_ptr<sky::World> world = MakeWorld();
    const skylorn::ReplayFile round = LongRound(*world);
    double ms = 0.0;
    for (auto _ : state) {
        skylorn::WatchAgain watch(round);
        watch.start(*world);
        ms += watch.startMilliseconds();
        state.PauseTiming();
        watch.skip(*world);
        watch.finish(*world);
        state.ResumeTiming();
    }
    const double minutes = double(round.frameCount) / 60.0 / 60.0;
    state.counters["round_s"] = minutes * 60.0;
    state.counters["start_ms"] = ms / double(state.iterations());
    state.counters["ms_per_round_minute"] = ms / double(state.iterations()) / minutes;
}
BENCHMARK(WatchAgainStart)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
