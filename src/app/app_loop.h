#pragma once

#include "app/autopilot.h"
#include "app/command_line.h"
#include "app/frame_stats.h"
#include "app/menu_walk.h"
#include "app/overdraw_key.h"
#include "app/replay_recorder.h"
#include "app/replay_shelf.h"
#include "app/round_log.h"
#include "app/screenshot_key.h"
#include "app/watch_again.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace sky {
class AppDisplay;
class GameServices;
class RenderDevice;
class World;
} // namespace sky

namespace skylorn {

// Runs the game as the command line asked: a window with real frame times, or headless
// (and screenshot runs) with a fixed 1/60 s step so that the same seed gives the same run.
class AppLoop {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    AppLoop(CommandLine options, std::FILE* out, std::FILE* err);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    int run(); // the process exit code

    // The same run a frame at a time, for a host that owns the loop (a browser page): start()
    // and then frame() until one of them gives the exit code.
    std::optional<int> start();
    std::optional<int> frame();
    sky::World* world() { return m_world.get(); } // between start() and the end of the run

private:
    void startUp(sky::World& world);
    static void SteerByKeys();
    std::optional<int> step(sky::World& world); // one frame; the exit code once it is the last
    int finish(sky::World& world);
    void afterFrame(sky::World& world, double realSeconds);
    nlohmann::json roundSummary(sky::World& world) const;
    bool printLine(const nlohmann::json& line) const; // false: not written
    void firstFrameShown(sky::World& world);
    bool finished(const sky::World& world, int frames) const;
    bool roundsDone() const; // --rounds N reached
    float frameTime(sky::World& world);
    bool printSummary(sky::World& world, int frames) const; // false: not written
    void keepReplay(sky::GameServices& services); // of the round just told; its score's proof
    void stepRound(sky::World& world);
    bool watchingAgain(sky::World& world); // true while Watch again shows a round

    CommandLine m_options;
    std::FILE* m_out;
    std::FILE* m_err;
    std::uint64_t m_seed = 0;
    double m_lastFrameStart = -1.0;
    double m_frameTimeCarry = 0.0; // what rounding a window's frame times left over
    int m_frames = 0;              // of the run
    std::unique_ptr<sky::World> m_world;
    sky::AppDisplay* m_display = nullptr; // the platform's as the run started
    sky::RenderDevice* m_renderer = nullptr;
    FrameStats m_stats;
    RoundLog m_rounds{0};
    std::optional<ReplayRecorder> m_recorder;
    std::optional<ReplayShelf> m_shelf; // none for a headless run without a data folder
    std::unique_ptr<WatchAgain> m_watch;
    std::optional<AutoPilot> m_pilot;
    std::optional<MenuWalk> m_walk;               // with the pilot, from the main menu
    std::optional<ScreenshotKey> m_screenshotKey; // a window's F12
    std::optional<OverdrawKey> m_overdrawKey;     // a window's F4
    bool m_overlay = false;                       // F3's figures on screen
};

} // namespace skylorn
