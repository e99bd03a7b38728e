#include "app/app_loop.h"

#include "app/platform_choice.h"
#include "engine/scene/random.h"
#include "engine/scene/world.h"
#include "platform/app_display.h"
#include "platform/platform.h"
#include "platform/render_device.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

namespace skylorn {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int) {
    g_stopSignal = 1;
}

std::uint64_t freshSeed() {
    std::random_device device;
    const auto clock = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return (std::uint64_t(device()) << 32) ^ clock;
}

} // namespace

AppLoop::AppLoop(CommandLine options, std::FILE* out, std::FILE* err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

int AppLoop::run() {
    m_seed = m_options.seed ? *m_options.seed : freshSeed();
    sky::Random::seed(m_seed);

    sky::PlatformOptions platformOptions;
    platformOptions.headless = m_options.headless;
    platformOptions.fullscreen = m_options.fullscreen;
    platformOptions.dataDir = m_options.dataDir;
    platformOptions.servicesDir = m_options.servicesDir;
    sky::Platform platform = openPlatform(platformOptions);
    if (!m_options.headless && !platform.renderer) {
        std::fprintf(m_err,
                     "skylorn: cannot open the game window (--headless plays without one)\n");
        return 1;
    }
    if (m_options.headless) {
        // A headless run stopped from outside still reports what it did.
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
    }
    GameComponents(); // every binding in place before a template is read
    sky::World world(std::move(platform));
    AddGameScenes(world);
    world.platform().startup.mark("world");
    world.loadSceneNow(OpeningScene());
    world.platform().startup.mark("scene");
    return play(world);
}

int AppLoop::play(sky::World& world) {
    sky::AppDisplay* display = world.platform().display.get();
    sky::RenderDevice* renderer = world.platform().renderer.get();
    int frames = 0;
    while (!finished(world, frames)) {
        world.step(frameTime(world));
        ++frames;
        if (frames == 1) {
            world.platform().startup.mark("first_step");
        }
        if (m_options.screenshot && renderer && finished(world, frames) &&
            !renderer->saveScreenshot(*m_options.screenshot)) {
            return 1;
        }
        if (display) {
            display->present();
        }
        if (frames == 1) {
            firstFrameShown(world);
        }
    }
    if (m_options.headless && !printSummary(world, frames)) {
        return 1;
    }
    return 0;
}

void AppLoop::firstFrameShown(sky::World& world) {
    sky::StartupPhases& startup = world.platform().startup;
    startup.mark("first_present");
    // For a stopwatch outside the process: the same clock as CLOCK_MONOTONIC.
    if (std::getenv("SKYLORN_FIRST_FRAME_STAMP")) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::fprintf(m_err, "skylorn: first frame shown at monotonic %.6f s\n", now);
    }
    if (m_options.stats) {
        std::fprintf(m_err, "%s\n", startup.json().c_str());
    }
}

bool AppLoop::finished(const sky::World& world, int frames) const {
    if (world.quitRequested() || g_stopSignal) {
        return true;
    }
    if (m_options.frames && frames >= *m_options.frames) {
        return true;
    }
    return m_options.seconds && world.elapsedTime() >= double(*m_options.seconds) - 1e-9;
}

float AppLoop::frameTime(sky::World& world) {
    if (m_options.headless || m_options.screenshot) {
        return kFixedStep;
    }
    const double now = world.realTime();
    // The first frame has no frame before it; it counts as one refresh.
    const double elapsed = m_lastFrameStart < 0.0
                               ? 1.0 / double(world.platform().display->refreshRate())
                               : now - m_lastFrameStart;
    m_lastFrameStart = now;
    return float(elapsed);
}

bool AppLoop::printSummary(const sky::World& world, int frames) const {
    const nlohmann::json summary = {
        {"scene", world.sceneName()},
        {"seed", m_seed},
        {"frames", frames},
        {"seconds", world.elapsedTime()},
    };
    // Scripts read this line: a full disk or a closed output must not pass for a summary.
    const bool written = std::fprintf(m_out, "%s\n", summary.dump().c_str()) >= 0 &&
                         std::fflush(m_out) == 0 && !std::ferror(m_out);
    if (!written) {
        const std::string problem = std::error_code(errno, std::generic_category()).message();
        std::fprintf(m_err, "skylorn: cannot write the summary: %s\n", problem.c_str());
    }
    return written;
}

} // namespace skylorn
