/*
 * Plays one replay file in a window or headless. run() reads the file, opens a platform with its
 * progress in memory, builds a world and lets a ReplayPlayer step it while a RoundLog follows the
 * round and yields the summary. In a window the recorded frame times are matched against the real
 * clock, scaled by the viewer's speed; headless or for a screenshot the frames run without
 * waiting.
 */
#include "app/replay_run.h"

#include "app/desktop_module_loader.h"
#include "app/replay_player.h"
#include "app/replay_shelf.h"
#include "app/round_log.h"
#include "core/printable_text.h"
#include "engine/scene/world.h"
#include "platform/app_display.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/input_source.h"
#include "platform/offline_game_services.h"
#include "platform/render_device.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace skylorn {

namespace {

constexpr int kMostFramesAtOnce = 16; // catching up after a stall, at 4x

} // namespace

ReplayRun::ReplayRun(const CommandLine& options, std::FILE* out, std::FILE* err)
    : m_options(options), m_out(out), m_err(err) {}

int ReplayRun::run() {
    const ReplayReadResult read = ReadReplayFile(*m_options.replay);
    if (!read.file) {
        std::fprintf(m_err, "skylorn: %s\n", sky::printableText(read.error).c_str());
        return 1;
    }
    const ReplayFile& file = *read.file;
    sky::PlatformOptions options;
    options.headless = m_options.headless;
    options.fullscreen = m_options.fullscreen;
    options.keepCallLogs = false;
    options.keepPictures = false;
    sky::Platform platform = options.headless ? sky::makeHeadlessPlatform(options)
                                              : openDesktopPlatform(options, std::nullopt);
    if (!options.headless && !platform.renderer) {
        std::fprintf(m_err,
                     "skylorn: cannot open the game window (--headless plays without one)\n");
        return 1;
    }
    // A replay plays on the round's own progress, in memory: the player's store and account
    // never see it.
    platform.store = std::make_unique<sky::MemoryKeyValueStore>();
    platform.services = std::make_unique<sky::OfflineGameServices>();
    GameComponents();
    sky::World world(std::move(platform));
    AddGameScenes(world);

    ReplayPlayer player(file);
    // The log is given the number before the recorded one: 4 for round 5.
    RoundLog rounds(file.header.runSeed, file.header.round - 1);
    player.start(world);
    const bool window = world.platform().renderer != nullptr;
    // One more than the file holds, for the extra frame a restarted round steps first.
    m_frameMs.reserve(std::size_t(file.frameCount) + 1);
    bool told = false;
    double due = 0.0;
    double lastPresent = world.platform().display->realTime();
    int frames = 0;
    while (!player.finished() && !m_stopped && !world.quitRequested()) {
        int batch = 1;
        if (window && !m_options.screenshot) {
            viewerKeys(world);
            const double now = world.platform().display->realTime();
            if (!m_paused) {
                // due is the recorded time still owed to the viewer: 16 ms on the real clock at
                // speed 4 adds 64 ms.
                due += (now - lastPresent) * double(m_speed);
            }
            // Moves on while paused too, so that resuming does not owe the whole pause.
            lastPresent = now;
            batch = 0;
            // Estimates how many frames to run, taking them all to last as long as the next one:
            // with 40 ms due and 16 ms frames, 40, 24 and 8 are left in turn, which gives three.
            // Beyond the cap the rest stays in due for later turns.
            for (double ahead = due; ahead > 0.0 && batch < kMostFramesAtOnce; ++batch) {
                ahead -= double(player.nextFrameTime());
            }
        }
        if (batch == 0) {
            world.platform().display->beginFrame(0.0f); // the window's events, while it waits
            world.platform().display->present();
            continue;
        }
        for (int i = 0; i < batch && !player.finished(); ++i) {
            const bool last = i == batch - 1;
            // For a screenshot only the frame at the limit is rendered: with a limit of 300, the
            // one played after 299 others.
            const bool shown = window && (!m_options.screenshot ||
                                          (m_options.frames && frames + 1 == *m_options.frames));
            // Of a batch only the last frame is drawn, as the window is presented once, after the
            // batch.
            world.setRendering(shown && last);
            // Read before step(), which moves the player on to the following frame. due may drop
            // below zero, as three 16 ms frames out of 40 ms leave -8 ms, and later turns then
            // wait for the clock to catch up.
            due -= double(player.nextFrameTime());
            const auto started = FrameStats::Clock::now();
            rounds.beforeFrame(world);
            player.step(world);
            ++frames;
            m_frameMs.push_back(
                float(std::chrono::duration<double, std::milli>(FrameStats::Clock::now() - started)
                          .count()));
            if (rounds.afterFrame(world)) {
                told = true;
                if ((m_options.headless || m_options.stats) && !printLine(summary(rounds, file))) {
                    return 1;
                }
            }
            if (m_options.frames && frames >= *m_options.frames) {
                m_stopped = true;
                break;
            }
        }
        if (window) {
            world.platform().display->present();
        }
    }
    if (m_options.screenshot && world.platform().renderer &&
        !world.platform().renderer->saveScreenshot(*m_options.screenshot)) {
        return 1;
    }
    // The frames ran out or the world quit before a summary was told, so the log is asked to close
    // the round. After Escape or the frame limit m_stopped is set and this is skipped.
    if (!told && !m_stopped && rounds.endOfRun(world) && (m_options.headless || m_options.stats) &&
        !printLine(summary(rounds, file))) {
        return 1;
    }
    player.stop(world);
    return 0;
}

nlohmann::json ReplayRun::summary(const RoundLog& rounds, const ReplayFile& file) const {
    nlohmann::json round = rounds.last();
    if (m_options.stats) {
        // The player's frame times when the round was played, for a report of a stall; and
        // what simulating each frame costs here.
        round["stats"] = {{"recorded_frame_ms", recordedFrameTimes(file)},
                          {"replay_frame_ms", FrameStats::Spread(m_frameMs)}};
    }
    return round;
}

nlohmann::json ReplayRun::recordedFrameTimes(const ReplayFile& file) const {
    std::vector<float> ms;
    ms.reserve(std::size_t(file.frameCount));
    // Reads the file from its start again, apart from the player's own reader. The extra first
    // frame of a restarted round is not in the streams and so not in these times.
    ReplayFrameReader reader(file);
    ReplayFrame frame;
    int slow = 0;
    while (reader.next(frame)) {
        ms.push_back(frame.frameTime * 1000.0f);
        // The limit itself is not slow: a frame of 0.05 s counts, one of exactly 1/30 s does not.
        slow += frame.frameTime > 1.0f / 30.0f ? 1 : 0;
    }
    nlohmann::json times = FrameStats::Spread(std::move(ms));
    if (times.is_object()) {
        times["frames"] = file.frameCount;
        times["over_33ms"] = slow;
        times["fixed_step"] = file.header.fixedStep;
    }
    return times;
}

void ReplayRun::viewerKeys(sky::World& world) {
    // This is the platform's own source, not the one the player gave the round, so the viewer's
    // keys are found here.
    sky::InputSource& keys = *world.platform().input;
    for (const sky::InputEvent& event : keys.events()) {
        if (event.kind != sky::InputEvent::Kind::KeyPressed) {
            continue;
        }
        switch (sky::Key(event.code)) {
        case sky::Key::Digit1:
            m_speed = 1;
            break;
        case sky::Key::Digit2:
            m_speed = 2;
            break;
        case sky::Key::Digit4:
            m_speed = 4;
            break;
        case sky::Key::Space:
            m_paused = !m_paused;
            break;
        case sky::Key::Escape:
            m_stopped = true;
            break;
        default:
            break;
        }
    }
    keys.clearEvents(); // the round has its own input; these were the viewer's
}

bool ReplayRun::printLine(const nlohmann::json& line) const {
    // Output may wait in the buffer, so a full disk can show only at the flush, which also hands
    // the line over at once.
    const bool written = std::fprintf(m_out, "%s\n", line.dump().c_str()) >= 0 &&
                         std::fflush(m_out) == 0 && !std::ferror(m_out);
    if (!written) {
        const std::string problem = std::error_code(errno, std::generic_category()).message();
        std::fprintf(m_err, "skylorn: cannot write the summary: %s\n", problem.c_str());
    }
    return written;
}

} // namespace skylorn
