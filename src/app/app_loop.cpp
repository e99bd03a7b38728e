#include "app/app_loop.h"

#include "app/autopilot.h"
#include "app/platform_choice.h"
#include "app/preview/PreviewScenes.h"
#include "app/replay_run.h"
#include "app/round_log.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/app_display.h"
#include "platform/game_services.h"
#include "platform/input_source.h"
#include "platform/key_value_store.h"
#include "platform/platform.h"
#include "platform/render_device.h"
#include "platform/startup_phases.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"
#include "state/StoredProgress.h"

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

// Only raises the flag, because allocation and stdio are not allowed inside a signal handler.
// finished() polls the flag, so the loop ends between two frames and the summary is still printed.
extern "C" void onStopSignal(int) {
    g_stopSignal = 1;
}

std::uint64_t freshSeed() {
    std::random_device device;
    const auto clock = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The device value fills the upper 32 bits and leaves the lower ones zero; the clock is mixed
    // in so that they vary too.
    return (std::uint64_t(device()) << 32) ^ clock;
}

constexpr const char* kStatsOverlay = "stats_overlay";

// The figures F3 shows, in the view's upper left corner.
sky::TextLabel* StatsOverlay(sky::World& world) {
    // Looked up by name on each call instead of kept as a pointer, which would dangle once the
    // object was destroyed.
    if (sky::SceneObject* shown = world.find(kStatsOverlay)) {
        return &shown->component<sky::TextLabel>();
    }
    sky::Camera* camera = sky::Camera::main(world);
    if (!camera) {
        return nullptr;
    }
    sky::SceneObject& overlay = world.createObject(kStatsOverlay, &camera->sceneObject());
    // One unit in front of the camera, half the view is tan(angle / 2) high: about 0.577 for 60
    // degrees. Position and letter size are multiples of it, so the label takes the same share of
    // the view at whatever angle the camera has when it is made. The 1.7 to the left stays inside
    // a 16:9 view, whose half width is 1.78 half heights.
    const float halfHeight = std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
    overlay.transform().setLocalPosition({-halfHeight * 1.7f, halfHeight * 0.95f, 1.0f});
    auto& text = overlay.addComponent<sky::TextLabel>();
    text.characterSize = halfHeight * 0.06f;
    text.colour = {0.05f, 0.08f, 0.2f, 1.0f}; // dark reads over every stage's bright ground
    text.anchor = sky::TextAnchor::UpperLeft;
    text.sortingOrder = 200;
    return &text;
}

} // namespace

AppLoop::AppLoop(CommandLine options, std::FILE* out, std::FILE* err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

AppLoop::~AppLoop() = default;

int AppLoop::run() {
    if (m_options.replay) {
        return ReplayRun(m_options, m_out, m_err).run();
    }
    std::optional<int> exitCode = start();
    while (!exitCode) {
        exitCode = frame();
    }
    return *exitCode;
}

std::optional<int> AppLoop::start() {
    m_seed = m_options.seed ? *m_options.seed : freshSeed();
    m_rounds = RoundLog(m_seed);
    m_recorder.emplace(m_seed, m_options.headless || m_options.screenshot);
    sky::Random::seed(m_seed);

    sky::PlatformOptions platformOptions;
    platformOptions.headless = m_options.headless;
    platformOptions.fullscreen = m_options.fullscreen;
    platformOptions.dataDir = m_options.dataDir;
    platformOptions.servicesDir = m_options.servicesDir;
    platformOptions.servicesUrl = m_options.servicesUrl;
    platformOptions.keepCallLogs = false;
    platformOptions.keepPictures = false; // a window keeps them all the same
    if (!m_options.headless || m_options.dataDir) {
        if (const auto folder = dataFolder(platformOptions)) {
            m_shelf.emplace(*folder / "replays");
        }
    }
    sky::Platform platform = openPlatform(platformOptions);
    if (!m_options.headless && !platform.renderer) {
        std::fprintf(m_err,
                     "skylorn: cannot open the game window (--headless plays without one)\n");
        return 1;
    }
    // A run stopped from outside ends as a closed window does: a round in its abduction is
    // stored, the store closed, and a headless run still reports what it did.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    GameComponents(); // every binding in place before a template is read
    m_world = std::make_unique<sky::World>(std::move(platform));
    sky::World& world = *m_world;
    if (!m_options.headless) {
        sky::Platform& p = world.platform();
        p.display->setFullscreen(StartsFullScreen(m_options, p.store->getInt(kFullScreenKey, 0)));
        m_overdrawKey.emplace(sky::processEnvironment(), *p.renderer);
        m_screenshotKey.emplace(sky::processEnvironment(),
                                dataFolder(platformOptions).value_or(std::filesystem::path()),
                                p.assetDir / "texts" / "notices.xml");
    }
    // A window opens on the main menu, which reads the store itself; scripts, the pilot and
    // --stage go straight into a round.
    const bool arenaFirst = !m_options.menus && (m_options.headless || m_options.stage ||
                                                 m_options.autoplay || m_options.daily);
    if (arenaFirst) {
        startUp(world);
        // Scripts and the pilot with an online account sign in as a player would at the main
        // menu; the round does not wait for the answer, so its replay plays it as it went.
        if (m_options.servicesUrl) {
            world.platform().services->signIn(nullptr);
        }
    } else if (m_options.autoplay) {
        m_pilot.emplace();
        m_walk.emplace();
    }
    AddGameScenes(world);
    AddPreviewScenes(world, m_options.previews);
    world.platform().startup.mark("world");
    const std::string_view opening = OpeningScene(m_options.previews);
    world.loadSceneNow(arenaFirst && opening == kFirstScene ? kStageBaseScene : opening);
    world.platform().startup.mark("scene");
    // The run's own: Watch again puts a display of its own in the platform while it shows.
    m_display = world.platform().display.get();
    m_renderer = world.platform().renderer.get();
    return std::nullopt;
}

std::optional<int> AppLoop::frame() {
    return step(*m_world);
}

// What the main menu would have set before a round that skips it: the stored values, then
// what the command line asks for this run.
void AppLoop::startUp(sky::World& world) {
    sky::Platform& platform = world.platform();
    if (platform.store) {
        StoredProgress::Load(*platform.store, platform.display->systemLanguage(), false);
        if (!m_options.headless) {
            // As the main menu would have chosen; a pad is not known before the first frame.
            StoredProgress::ChooseKeysOnFirstStart(*platform.store, false,
                                                   platform.display->touchScreen());
        }
    }
    if (m_options.stage) {
        DataHolder::GameStage(*m_options.stage - 1);
    }
    DataHolder::GameMode(m_options.daily ? 1 : 0);
    if (m_options.autoplay) {
        SteerByKeys();
        m_pilot.emplace();
    }
}

// The pilot presses arrow keys, which the keys and gamepad schemes both steer by.
void AppLoop::SteerByKeys() {
    int& scheme = DataHolder::op_Settings[4];
    if (scheme != Controls::Keys && scheme != Controls::GamepadAxes) {
        scheme = Controls::Keys;
    }
}

std::optional<int> AppLoop::step(sky::World& world) {
    if (finished(world, m_frames)) {
        return finish(world);
    }
    sky::AppDisplay* display = m_display;
    sky::RenderDevice* renderer = m_renderer;
    const bool printing = m_options.headless || m_options.stats;
    int& frames = m_frames;
    const auto frameStart = FrameStats::Clock::now();
    if (m_walk) {
        m_walk->steer(world, *world.platform().input);
        m_pilot->run(world, *world.platform().input);
    } else if (m_pilot) {
        m_pilot->steer(world, *world.platform().input);
    }
    if (!watchingAgain(world)) {
        stepRound(world);
    }
    ++frames;
    if (frames == 1) {
        world.platform().startup.mark("first_step");
        if (m_walk) {
            SteerByKeys(); // over what the main menu's first frame read from the store
        }
    }
    if (m_walk && m_walk->stuck()) {
        std::fprintf(m_err, "skylorn: the menu walk is stuck at its step \"%s\"\n",
                     std::string(m_walk->stuck()->name).c_str());
        return 1;
    }
    if (display && !m_options.headless && world.input().keyDown(sky::Key::F11)) {
        display->setFullscreen(!display->fullscreen());
        world.platform().store->setInt(kFullScreenKey, display->fullscreen() ? 1 : 0);
    }
    if (m_overdrawKey) {
        m_overdrawKey->afterStep(world);
    }
    if (m_screenshotKey) {
        m_screenshotKey->afterStep(world);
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
    afterFrame(world, std::chrono::duration<double>(FrameStats::Clock::now() - frameStart).count());
    if (!m_watch && m_rounds.afterFrame(world)) {
        keepReplay(*world.platform().services);
        if (printing && !printLine(roundSummary(world))) {
            return 1;
        }
        m_stats.skipAllocationsSoFar(); // the report's own, not the next frame's
    }
    if (m_walk && roundsDone()) {
        m_walk->leave();
    }
    return std::nullopt;
}

int AppLoop::finish(sky::World& world) {
    const bool printing = m_options.headless || m_options.stats;
    if (m_rounds.endOfRun(world)) {
        keepReplay(*world.platform().services);
        if (printing && !printLine(roundSummary(world))) {
            return 1;
        }
    }
    if (printing && !printSummary(world, m_frames)) {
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
    // On the error stream, so that a script reading summaries from the output stream does not meet
    // this line.
    if (m_options.stats) {
        std::fprintf(m_err, "%s\n", startup.json().c_str());
    }
}

void AppLoop::afterFrame(sky::World& world, double realSeconds) {
    const sky::RenderDevice* renderer = world.platform().renderer.get();
    const int draws = renderer ? renderer->drawCallsLastFrame() : 0;
    // Recorded before the overlay is filled, so the label carries the figures of the frame just
    // ended; they become visible with the next present().
    m_stats.frame(realSeconds, draws, FrameStats::Triangles(world.render().drawList()));
    if (world.input().keyDown(sky::Key::F3)) {
        m_overlay = !m_overlay;
        if (!m_overlay) {
            if (sky::SceneObject* shown = world.find(kStatsOverlay)) {
                world.destroy(*shown);
            }
        }
    }
    if (m_overlay) {
        // Null while the world has no main camera; the next frame tries again.
        if (sky::TextLabel* text = StatsOverlay(world)) {
            char line[64];
            std::snprintf(line, sizeof line, "%.1f ms  %d draws", m_stats.lastFrameMs(),
                          m_stats.lastDrawCalls());
            text->setText(line);
        }
    }
}

nlohmann::json AppLoop::roundSummary(sky::World& world) const {
    nlohmann::json round = m_rounds.last();
    if (m_options.stats) {
        // The figures are never reset between rounds, so they cover the run up to now and not this
        // round alone.
        round["stats"] = m_stats.summary(world.platform().startup);
    }
    return round;
}

bool AppLoop::finished(const sky::World& world, int frames) const {
    if (world.quitRequested() || g_stopSignal) {
        return true;
    }
    if (roundsDone() && !m_walk) {
        return true; // a walk leaves through the menus, and its quit ends the run
    }
    if (m_options.frames && frames >= *m_options.frames) {
        return true;
    }
    return m_options.seconds && world.elapsedTime() >= double(*m_options.seconds) - 1e-9;
}

bool AppLoop::roundsDone() const {
    return m_options.rounds && m_rounds.rounds() >= *m_options.rounds;
}

void AppLoop::stepRound(sky::World& world) {
    m_recorder->beforeFrame(world);
    m_rounds.beforeFrame(world);
    world.step(frameTime(world));
    m_recorder->afterFrame(world);
}

// Asked for on the game-over panel, Watch again takes over the frames until the round it
// shows is back at its game over.
bool AppLoop::watchingAgain(sky::World& world) {
    sky::SceneObject* manager = world.find("Game_Manager");
    auto* nav = manager ? manager->getComponent<InGame_Navigation>() : nullptr;
    if (!m_watch && nav && nav->watchAgainRequested) {
        nav->watchAgainRequested = false;
        if (const ReplayFile* round = m_recorder->lastRound()) {
            m_watch = std::make_unique<WatchAgain>(*round);
            m_watch->start(world);
            if (m_options.stats) {
                // The run's frame that shows it first, for a picture of it.
                std::fprintf(m_err,
                             "{\"watch_again_ms\":%.1f,\"round_frames\":%d,\"shown_from\":%d,"
                             "\"run_frame\":%d}\n",
                             m_watch->startMilliseconds(), round->frameCount,
                             m_watch->firstShownFrame(), m_frames + 1);
            }
            return true;
        }
    }
    if (!m_watch) {
        return false;
    }
    const float elapsed = frameTime(world);
    if (m_watch->finished()) {
        // What the viewer (or the pilot) pressed at the game over shown again is theirs.
        m_watch->finish(world);
        m_watch.reset();
        m_recorder->continueIn(world);
        m_rounds.beforeFrame(world);
        world.step(elapsed);
        m_recorder->afterFrame(world);
        return true;
    }
    // The round has its own input; the viewer's keys only end the showing early.
    sky::InputSource& keys = *world.platform().input;
    for (const sky::InputEvent& event : keys.events()) {
        if (event.kind == sky::InputEvent::Kind::KeyPressed &&
            sky::Key(event.code) == sky::Key::Escape) {
            m_watch->skip(world);
        }
    }
    keys.clearEvents();
    m_watch->frame(world, double(elapsed));
    return true;
}

void AppLoop::keepReplay(sky::GameServices& services) {
    const nlohmann::json& round = m_rounds.last();
    const ReplayFile* replay = m_recorder->finish(
        round["round"].get<int>(), round["score"].get<int>(), round["frames"].get<int>());
    if (replay && m_shelf) {
        m_shelf->put(*replay);
    }
    if (replay) {
        services.attachReplay(replay->header.score, replay->write());
    }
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
    // Rounded to what a replay records, so that the replay steps the very same times.
    return RoundFrameTime(elapsed, m_frameTimeCarry);
}

bool AppLoop::printSummary(sky::World& world, int frames) const {
    nlohmann::json summary = {
        {"scene", world.sceneName()},
        {"seed", m_seed},
        {"frames", frames},
        {"seconds", world.elapsedTime()},
        {"rounds", m_rounds.rounds()},
    };
    if (m_walk) {
        summary["walk"] = {{"steps", m_walk->stepsDone()}, {"laps", m_walk->laps()}};
    }
    if (m_options.stats) {
        summary["stats"] = m_stats.summary(world.platform().startup);
    }
    return printLine(summary);
}

bool AppLoop::printLine(const nlohmann::json& line) const {
    // Scripts read these lines: a full disk or a closed output must not pass for a summary.
    const bool written = std::fprintf(m_out, "%s\n", line.dump().c_str()) >= 0 &&
                         std::fflush(m_out) == 0 && !std::ferror(m_out);
    if (!written) {
        // The message is fetched before the next stdio call can overwrite errno.
        const std::string problem = std::error_code(errno, std::generic_category()).message();
        std::fprintf(m_err, "skylorn: cannot write the summary: %s\n", problem.c_str());
    }
    return written;
}

} // namespace skylorn
