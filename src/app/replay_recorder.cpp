/*
 * Watches the arena from outside its frames and writes down what a replay needs to run a round
 * again. beforeFrame() opens a round when a new arena appears, afterFrame() appends the frame that
 * just ran and notices game over and play again, and finish() closes the round with its results.
 * m_nav and m_wasOver carry what the last frame saw, and a set m_writer means a round is being
 * recorded. The two frame calls have to surround the same world step.
 */
#include "app/replay_recorder.h"

#include "arena_control/Camera_InGame.h"
#include "arena_control/InGame_Navigation.h"
#include "core/byte_stream.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "state/DataHolder.h"

#include <array>
#include <ctime>

namespace skylorn {

namespace {

// A manager whose stagesList is empty does not count as an arena, so no round is recorded for it.
InGame_Navigation* Arena(sky::World& world) {
    sky::SceneObject* manager = world.find("Game_Manager");
    auto* nav = manager ? manager->getComponent<InGame_Navigation>() : nullptr;
    return nav && !nav->stagesList.empty() ? nav : nullptr;
}

// Counts from 1: a first active entry at index 2 gives 3. With none active the answer is 1.
int ShownCharacter(const InGame_Navigation& nav) {
    for (std::size_t i = 0; i < nav.playerChars.size(); ++i) {
        if (nav.playerChars[i]->activeSelf()) {
            return int(i) + 1;
        }
    }
    return 1;
}

} // namespace

ReplayRecorder::ReplayRecorder(std::uint64_t runSeed, bool fixedStep)
    : m_runSeed(runSeed), m_fixedStep(fixedStep) {}

void ReplayRecorder::beforeFrame(sky::World& world) {
    InGame_Navigation* nav = Arena(world);
    // Only a new arena opens a round here; play again in the same arena is caught by afterFrame().
    if (nav && nav != m_nav) {
        beginAtArenaStart(world, *nav);
    }
    m_nav = nav;
}

void ReplayRecorder::begin(sky::World& world, InGame_Navigation& nav) {
    // Destroys the round held before, so a pointer from finish() or lastRound() must not be used
    // past this point.
    m_round.emplace();
    ReplayFile& file = *m_round;
    for (std::vector<std::uint8_t>& stream : file.frameStreams) {
        stream.reserve(kReservedBytes);
    }
    file.header.fixedStep = m_fixedStep;
    file.header.runSeed = m_runSeed;
    file.header.stage = DataHolder::GameStage();
    file.header.mode = DataHolder::GameMode();
    file.header.character = ShownCharacter(nav);
    ReplayFile::Start& start = file.start;
    start.settings = DataHolder::op_Settings;
    start.options = DataHolder::op_Options;
    start.statistics = DataHolder::op_Statistics;
    for (int stage = 0; stage < 3; ++stage) {
        start.bestScores[std::size_t(stage)] = DataHolder::BestScore(stage, false);
        start.bestScores[std::size_t(stage + 3)] = DataHolder::BestScore(stage, true);
    }
    start.tiltCenter = DataHolder::TiltCenter();
    if (const sky::AppDisplay* display = world.platform().display.get()) {
        start.day = display->localDate();
    }
    // The seed and the number of draws since it together fix the place in the random sequence.
    start.randomSeed = sky::Random::lastSeed();
    start.randomDraws = sky::Random::drawsSinceSeed();
    sky::ByteWriter state(start.inputState);
    world.input().saveState(state);
    m_writer.emplace(file);
    m_arrivals.clear();
    m_frames = 0;
}

void ReplayRecorder::beginAtArenaStart(sky::World& world, InGame_Navigation& nav) {
    begin(world, nav);
    m_characterKnown = false; // chosen in the round's first frame
    // Game over may still be set from an earlier round; taking it as already seen keeps the first
    // frame from being marked fatal.
    m_wasOver = true;
}

void ReplayRecorder::beginAfterRestart(sky::World& world, InGame_Navigation& nav) {
    begin(world, nav);
    m_characterKnown = true;
    ReplayFile::Start& start = m_round->start;
    start.restart = true;
    start.restartFrameTime = world.time().unscaledDeltaTime;
    start.playerPosition = DataHolder::player01->transform().position();
    start.playerRotation = DataHolder::player01->transform().rotation();
    const sky::Transform& camera = sky::Camera::main(world)->sceneObject().transform();
    start.cameraPosition = camera.position();
    start.cameraRotation = camera.rotation();
    if (const Controls* controls = nav.s_Controls) {
        start.joystickPosition = controls->joystickSprite->transform().localPosition();
        start.joystickShown = controls->c_joystickRenderer->enabled();
    }
    m_frames = 1; // the frame of play again is the round's first, as its summary counts
}

void ReplayRecorder::afterFrame(sky::World& world) {
    InGame_Navigation* nav = Arena(world);
    if (!nav || nav != m_nav) {
        m_writer.reset(); // the arena was left: that round ended without a summary
        return;
    }
    const bool over = DataHolder::GameOver();
    if (m_writer) {
        std::array<sky::AppEvent, 16> focus{};
        std::size_t changes = 0;
        if (const sky::AppDisplay* display = world.platform().display.get()) {
            for (const sky::AppEvent event : display->events()) {
                // Focus changes go into a fixed array to avoid allocating; past sixteen in one
                // frame the rest are dropped.
                if (event != sky::AppEvent::CloseRequested && changes < focus.size()) {
                    focus[changes++] = event;
                }
            }
        }
        m_writer->write(world.time().unscaledDeltaTime, world.input().receivedEvents(),
                        std::span(focus).first(changes));
        if (!m_characterKnown) {
            m_round->header.character = ShownCharacter(*nav);
            m_characterKnown = true;
        }
        // Counted before the game over test, so fatalFrame counts from 1: a round lost in its
        // 300th frame stores 300, and 0 is left to mean none yet.
        ++m_frames;
        if (nav->s_ObjPool) {
            m_arrivals.afterFrame(*nav->s_ObjPool);
        }
        if (over && !m_wasOver && m_round->header.fatalFrame == 0) {
            m_round->header.fatalFrame = m_frames;
            if (nav->s_CharLife) {
                m_round->header.fatalRobot = m_arrivals.arrivalOf(nav->s_CharLife->killerBotId);
            }
        }
    } else if (m_wasOver && !over) {
        // No round is open and game over has just cleared, so play again was chosen in this frame.
        // The frame itself is not written; only its time is kept, as restartFrameTime.
        beginAfterRestart(world, *nav);
    }
    m_wasOver = over;
}

// Adopting the arena keeps beforeFrame() from opening a round in it; with game over noted, the
// first afterFrame() that finds it cleared starts one.
void ReplayRecorder::continueIn(sky::World& world) {
    m_nav = Arena(world);
    m_wasOver = DataHolder::GameOver();
}

const ReplayFile* ReplayRecorder::finish(int round, int score, int frames) {
    // A second call for the same round gets null, since the first one dropped the writer.
    if (!m_writer || !m_round) {
        return nullptr;
    }
    m_writer.reset();
    ReplayFile::Header& header = m_round->header;
    header.gameVersion = SKYLORN_VERSION;
    header.recordedAt = std::int64_t(std::time(nullptr));
    header.round = round;
    header.score = score;
    header.frames = frames;
    return &*m_round;
}

} // namespace skylorn
