/*
 * Replays the finished round inside the running world, shows its last seconds and then puts the
 * player's state back. start() saves that state and runs unseen up to the part to show; frame()
 * turns real time into recorded frames, slower just before the fatal hit; skip() runs the rest
 * unseen. finish() has to follow start(), as it returns the audio device, the online reports and
 * the saved globals. The steps all go through stepUnseen(), which keeps the count of robot
 * arrivals complete.
 */
#include "app/watch_again.h"

#include "app/replay_audio.h"
#include "app/replay_display.h"
#include "arena/SpawnBots_Core.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"
#include "state/OnlineReports.h"

#include <algorithm>
#include <cmath>

namespace skylorn {

namespace {

constexpr const char* kMarker = "watch_again_marker";
constexpr float kMarkerHeight = 4.2f; // over a robot's head
// Bounds the work of one call after a stall; time still owed stays in m_due for the next calls.
constexpr int kMostFramesAtOnce = 8;
constexpr const char* kCaption = "watch_again_caption";
constexpr std::size_t kCaptionString = 45; // of the arena's texts: "Watch again"

InGame_Navigation* Arena(sky::World& world) {
    sky::SceneObject* manager = world.find("Game_Manager");
    return manager ? manager->getComponent<InGame_Navigation>() : nullptr;
}

} // namespace

// A copy of the global game state, taken by the member initialisers at construction. It therefore
// has to be made before the replay starts changing those globals.
struct WatchAgain::PlayerState {
    std::array<int, 7> settings = DataHolder::op_Settings;
    std::array<int, 3> options = DataHolder::op_Options;
    std::array<int, 11> statistics = DataHolder::op_Statistics;
    std::array<int, 6> bests{};
    sky::Vec2 tiltCenter = DataHolder::TiltCenter();
    bool signedIn = DataHolder::conectedGPG;
    int nucleo = DataHolder::NucleoTotal();
    int cores = SpawnBots_Core::numberCoreTotal;
    int corecheck = SpawnBots_Core::corecheck;
    std::uint64_t seed = sky::Random::lastSeed();
    std::uint64_t draws = sky::Random::drawsSinceSeed();

    PlayerState() {
        // Slots 0 to 2 hold the scores read with false and 3 to 5 those read with true, so stage 1
        // with true is slot 4.
        for (int stage = 0; stage < 3; ++stage) {
            bests[std::size_t(stage)] = DataHolder::BestScore(stage, false);
            bests[std::size_t(stage + 3)] = DataHolder::BestScore(stage, true);
        }
    }

    void putBack() const {
        DataHolder::op_Settings = settings;
        DataHolder::op_Options = options;
        DataHolder::op_Statistics = statistics;
        for (int stage = 0; stage < 3; ++stage) {
            DataHolder::BestScore(stage, false, bests[std::size_t(stage)]);
            DataHolder::BestScore(stage, true, bests[std::size_t(stage + 3)]);
        }
        DataHolder::TiltCenter(tiltCenter);
        DataHolder::conectedGPG = signedIn;
        DataHolder::NucleoTotal(nucleo);
        SpawnBots_Core::numberCoreTotal = cores;
        SpawnBots_Core::corecheck = corecheck;
        // The seed and the number of draws together give the generator's position, so later draws
        // go on as if the replay had made none.
        sky::Random::restore(seed, draws);
    }
};

// m_player is built on the member, not on the moved-from parameter, so m_round has to be
// initialised first.
WatchAgain::WatchAgain(ReplayFile round) : m_round(std::move(round)), m_player(m_round) {
    ReplayFrameReader reader(m_round);
    ReplayFrame frame;
    double t = 0.0;
    // m_times[i] is when frame i starts, and one more entry marks the end: lengths of 0.02 and
    // 0.03 give 0, 0.02, 0.05. A restart frame has an entry of its own, hence room for two extra.
    m_times.reserve(std::size_t(m_round.frameCount) + 2);
    if (m_round.start.restart) {
        m_times.push_back(t);
        t += double(m_round.start.restartFrameTime);
    }
    while (reader.next(frame)) {
        m_times.push_back(t);
        t += double(frame.frameTime);
    }
    m_times.push_back(t);
}

WatchAgain::~WatchAgain() = default;

void WatchAgain::start(sky::World& world) {
    const auto began = std::chrono::steady_clock::now();
    m_saved = std::make_unique<PlayerState>();
    sky::Platform& platform = world.platform();
    // The wrapper takes over the real device and sits in its place in the platform. m_audio is a
    // plain pointer to it, used to silence it and, in finish(), to get the device back.
    auto audio = std::make_unique<ReplayAudio>(std::move(platform.audio));
    m_audio = audio.get();
    platform.audio = std::move(audio);
    m_audio->setSilent(true);

    m_player.start(world);
    InGame_Navigation& nav = *Arena(world);
    nav.storesProgress = false; // the round is stored already
    m_reports = std::move(nav.onlineReports);
    // From the fatal frame back, the frame that starts the last seconds.
    const int fatal = std::max(1, m_round.header.fatalFrame);
    // fatalFrame counts from 1 and m_times from 0: fatal frame 300 starts at m_times[299].
    const double hit = m_times[std::size_t(std::min<int>(fatal, int(m_times.size()) - 1)) - 1];
    m_firstShown = 0;
    // Passes over frames that start more than kShownSeconds before the hit. A shorter round is
    // shown from its first frame.
    while (m_firstShown + 1 < fatal && hit - m_times[std::size_t(m_firstShown)] > kShownSeconds) {
        ++m_firstShown;
    }
    world.setRendering(false);
    m_player.display().setPumping(false);
    // The earlier frames are simulated, not jumped over, because the last seconds depend on them.
    // The loop stops one short: for m_firstShown 100 it ends at frame 99, and the step below draws
    // the next with rendering on again.
    while (m_player.frame() + 1 < m_firstShown && !m_player.finished()) {
        stepUnseen(world);
    }
    m_player.display().setPumping(true);
    m_audio->setSilent(false);
    world.setRendering(true);
    caption(world, false);
    markFatalRobot(world);
    if (!m_player.finished()) {
        stepUnseen(world); // the first frame shown
    }
    // The step may have moved the robot or brought it in, so the marker is placed anew.
    markFatalRobot(world);
    m_startMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    m_started = true;
}

void WatchAgain::stepUnseen(sky::World& world) {
    m_player.step(world);
    // Counted after each step, seen or not, because the fatal robot is known by its arrival number
    // alone.
    if (InGame_Navigation* nav = Arena(world); nav && nav->s_ObjPool) {
        m_arrivals.afterFrame(*nav->s_ObjPool);
    }
}

double WatchAgain::secondsToFatalHit() const {
    const int fatal = m_round.header.fatalFrame;
    if (fatal <= 0) {
        // Without a fatal hit the answer is far out of reach, so frame() never slows down.
        return 1.0e9;
    }
    const auto at = std::size_t(std::clamp(m_player.frame(), 0, int(m_times.size()) - 1));
    return m_times[std::size_t(std::min<int>(fatal, int(m_times.size()))) - 1] - m_times[at];
}

void WatchAgain::skip(sky::World& world) {
    world.setRendering(false);
    m_audio->setSilent(true);
    m_player.display().setPumping(false);
    // Still simulated to the end, just without picture and sound.
    while (!m_player.finished()) {
        stepUnseen(world);
    }
    m_player.display().setPumping(true);
    m_audio->setSilent(false);
    world.setRendering(true);
}

void WatchAgain::frame(sky::World& world, double realSeconds) {
    // From the hit onwards the remaining time is zero or negative, and the speed is normal again.
    const bool slow = secondsToFatalHit() <= kSlowSeconds && secondsToFatalHit() > 0.0;
    m_due += realSeconds * (slow ? kSlowSpeed : 1.0);
    // The frames the clock owes, each at least half due; the last of them is drawn.
    int steps = 0;
    const int next = m_player.frame();
    const int last = int(m_times.size()) - 1;
    // Rounds to the nearest frame. With frames of 20 ms and 31 ms due, the first leaves 11, at
    // least half a frame, so two are stepped; with 29 ms due, 9 are left and one is stepped.
    for (double owed = m_due; steps < kMostFramesAtOnce && next + steps < last; ++steps) {
        const double length =
            m_times[std::size_t(next + steps + 1)] - m_times[std::size_t(next + steps)];
        if (owed < length * 0.5) {
            break;
        }
        owed -= length;
    }
    for (int i = 0; i < steps; ++i) {
        // Read before the step, which moves the player on. m_due may fall below zero, as 31 - 40 =
        // -9 ms, and later calls make up for it.
        m_due -= double(m_player.nextFrameTime());
        world.setRendering(i == steps - 1);
        stepUnseen(world);
    }
    world.setRendering(true);
    markFatalRobot(world);
    caption(world, slow);
    if (steps == 0) {
        world.redraw(); // slow motion shows a frame twice
    }
}

void WatchAgain::markFatalRobot(sky::World& world) {
    InGame_Navigation* nav = Arena(world);
    // Arrivals are numbered from 1, so 0 stands for no robot to mark.
    if (!nav || !nav->s_ObjPool || m_round.header.fatalRobot == 0) {
        return;
    }
    if (!m_marker) {
        m_marker = &world.instantiate(world.templateNamed(kMarker));
    }
    const sky::SceneObject* robot = m_arrivals.robotArrived(m_round.header.fatalRobot);
    // Hidden while the robot is out of the arena, but kept for its return.
    m_marker->setActive(robot != nullptr);
    if (robot) {
        m_marker->transform().setPosition(robot->transform().position() +
                                          sky::Vec3(0.0f, kMarkerHeight, 0.0f));
    }
}

// "Watch again" over the view, the whole time it shows, with the half speed when it slows.
void WatchAgain::caption(sky::World& world, bool slow) {
    if (!m_caption) {
        sky::Camera* camera = sky::Camera::main(world);
        InGame_Navigation* nav = Arena(world);
        // With no camera or text yet, nothing is made and the next call tries again.
        if (!camera || !nav || nav->stringList.size() <= kCaptionString) {
            return;
        }
        m_captionText = nav->stringList[kCaptionString];
        sky::SceneObject& label = world.createObject(kCaption, &camera->sceneObject());
        const float halfHeight = std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
        label.transform().setLocalPosition({0.0f, halfHeight * 0.86f, 1.0f});
        m_caption = &label.addComponent<sky::TextLabel>();
        m_caption->characterSize = halfHeight * 0.075f;
        m_caption->colour = {0.95f, 0.12f, 0.16f, 1.0f};
        m_caption->anchor = sky::TextAnchor::MiddleCentre;
        m_caption->sortingOrder = 200;
    }
    m_caption->setText(slow ? m_captionText + "  \u00bd\u00d7" : m_captionText);
}

void WatchAgain::finish(sky::World& world) {
    // The pointers are cleared with the objects, since null tells markFatalRobot() and caption()
    // to make new ones.
    if (m_marker) {
        world.destroy(*m_marker);
        m_marker = nullptr;
    }
    if (m_caption) {
        world.destroy(m_caption->sceneObject());
        m_caption = nullptr;
    }
    m_player.stop(world);
    sky::Platform& platform = world.platform();
    if (m_audio) {
        // The assignment lets go of the wrapper m_audio points to, so the pointer must not be used
        // after it.
        platform.audio = m_audio->release();
        m_audio = nullptr;
    }
    if (m_saved) {
        // Put back after the player has stopped, so that the replay's last changes are overwritten
        // too.
        m_saved->putBack();
    }
    if (InGame_Navigation* nav = Arena(world)) {
        nav->storesProgress = true;
        nav->onlineReports = std::move(m_reports);
        // Comes after the player's settings and audio device are back in place.
        nav->SetVolumeANA();
    }
    world.setRendering(true);
}

} // namespace skylorn
