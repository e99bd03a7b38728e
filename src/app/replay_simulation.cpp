/*
 * Steps a recorded round through a freshly built headless world until its summary is known, a
 * limit is reached or the recording ends. ReplayPlayer drives the world, while RoundLog looks at
 * the same world before and after each step and builds the summary.
 */
#include "app/replay_simulation.h"

#include "app/replay_player.h"
#include "app/round_log.h"
#include "engine/scene/world.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/offline_game_services.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/GameState.h"

namespace skylorn {

ReplaySimulation SimulateReplay(const ReplayFile& file, const std::filesystem::path& assetDir,
                                const ReplayLimits& limits, std::vector<float>* frameMs) {
    using Clock = std::chrono::steady_clock;
    // Taken before the world is built, so the time limit covers the setup too.
    const Clock::time_point started = Clock::now();
    // A long-lived caller plays many replays; none may start from what the last one left.
    ResetGameState();
    sky::PlatformOptions options;
    options.headless = true;
    options.keepCallLogs = false;
    options.keepPictures = false;
    options.assetDir = assetDir;
    sky::Platform platform = sky::makeHeadlessPlatform(options);
    platform.store = std::make_unique<sky::MemoryKeyValueStore>();
    platform.services = std::make_unique<sky::OfflineGameServices>();
    GameComponents();
    sky::World world(std::move(platform));
    AddGameScenes(world);

    ReplayPlayer player(file);
    // Round 3 starts the count at 2, so its summary says 3 again.
    RoundLog rounds(file.header.runSeed, file.header.round - 1);
    player.start(world);
    ReplaySimulation result;
    while (!player.finished() && !world.quitRequested()) {
        world.setRendering(false);
        const Clock::time_point frameStart = Clock::now();
        rounds.beforeFrame(world);
        player.step(world);
        ++result.frames;
        if (frameMs) {
            frameMs->push_back(float(
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count()));
        }
        // Asked before the limits, so a round that ends on the last allowed frame still counts as
        // complete.
        if (rounds.afterFrame(world)) {
            result.summary = rounds.last();
            break;
        }
        if ((limits.frames && result.frames >= *limits.frames) ||
            (limits.wallTime && Clock::now() - started > *limits.wallTime)) {
            result.cutShort = true;
            break;
        }
    }
    // The recording can end after the fatal hit but before the result is stored; endOfRun() then
    // stores and describes it. A replay cut short gets no summary this way.
    if (!result.summary && !result.cutShort && rounds.endOfRun(world)) {
        result.summary = rounds.last();
    }
    player.stop(world);
    return result;
}

} // namespace skylorn
