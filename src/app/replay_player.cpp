/*
 * Replays a recorded round by making a live world start and advance as the recorded one did.
 * start() fills DataHolder, swaps in its own display and input, loads the arena and reads one
 * frame ahead; step() feeds that frame, advances the world and reads the next. A round begun by
 * play again first steps one frame with nothing fed to it and is then turned into a restarted
 * arena. stop() hands the display and the input source back to the world.
 */
#include "app/replay_player.h"

#include "app/replay_display.h"
#include "arena_control/Camera_InGame.h"
#include "arena_control/InGame_Navigation.h"
#include "core/byte_stream.h"
#include "engine/anim/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/Controls.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <cassert>

namespace skylorn {

namespace {

InGame_Navigation& Arena(sky::World& world) {
    return world.object("Game_Manager").component<InGame_Navigation>();
}

} // namespace

void ReplayPlayer::Input::feed(std::span<const sky::InputEvent> events) {
    for (const sky::InputEvent& event : events) {
        push(event);
    }
}

// Keeps a reference to the file, which must outlive the player.
ReplayPlayer::ReplayPlayer(const ReplayFile& file) : m_file(file), m_reader(file) {}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::start(sky::World& world) {
    const ReplayFile::Header& h = m_file.header;
    const ReplayFile::Start& s = m_file.start;
    DataHolder::op_Settings = s.settings;
    DataHolder::op_Options = s.options;
    DataHolder::op_Options[1] = h.character; // whatever the rotation would have drawn
    DataHolder::op_Statistics = s.statistics;
    for (int stage = 0; stage < 3; ++stage) {
        // Slots 0 to 2 hold the scores for false and 3 to 5 those for true, so stage 1 uses 1 and
        // 4.
        DataHolder::BestScore(stage, false, s.bestScores[std::size_t(stage)]);
        DataHolder::BestScore(stage, true, s.bestScores[std::size_t(stage + 3)]);
    }
    DataHolder::TiltCenter(s.tiltCenter);
    DataHolder::GameStage(h.stage);
    DataHolder::GameMode(h.mode);
    DataHolder::conectedGPG = false; // no sign-in holds the replay's first frames
    DataHolder::GamePaused(false);
    DataHolder::GameOver(false);

    sky::Platform& platform = world.platform();
    auto display = std::make_unique<ReplayDisplay>(std::move(platform.display), s.day);
    // The plain pointer is taken before ownership moves to the platform.
    m_display = display.get();
    platform.display = std::move(display);
    m_worldInput = platform.input.get();
    world.input().setSource(&m_input);

    world.setTimeScale(1.0f);
    world.loadSceneNow(kStageBaseScene);
    m_hasNext = m_reader.next(m_next);
    if (s.restart) {
        m_restartPending = true;
    } else {
        // Done after the load, because the recorder took this state with the arena already in the
        // world; random numbers drawn while loading must not count.
        putBackStart(world);
    }
}

void ReplayPlayer::putBackStart(sky::World& world) {
    const ReplayFile::Start& s = m_file.start;
    sky::Random::restore(s.randomSeed, s.randomDraws);
    sky::ByteReader state(s.inputState);
    // Loaded outside the assert, so the state is still restored where asserts are compiled out.
    [[maybe_unused]] const bool loaded = world.input().loadState(state);
    assert(loaded); // checked when the file was read
}

bool ReplayPlayer::finished() const {
    return !m_restartPending && !m_hasNext;
}

// Meaningful only while finished() is false. The pending restart frame comes before m_next, though
// m_next is already filled.
float ReplayPlayer::nextFrameTime() const {
    return m_restartPending ? m_file.start.restartFrameTime : m_next.frameTime;
}

void ReplayPlayer::step(sky::World& world) {
    if (m_restartPending) {
        // The arena's first frame stands for the one in which play again was chosen.
        m_display->setFrameEvents({});
        world.step(m_file.start.restartFrameTime);
        ++m_frame;
        m_restartPending = false;
        continueAsRestart(world);
        return;
    }
    if (!m_hasNext) {
        return;
    }
    m_input.feed(m_next.events);
    m_display->setFrameEvents(m_next.appEvents);
    world.step(m_next.frameTime);
    ++m_frame;
    // Read right after the step, so finished() turns true as soon as the last frame has run.
    m_hasNext = m_reader.next(m_next);
}

// The arena played rounds before this one: its camera's introduction is long over, and the
// character and the camera stood where the last round left them.
void ReplayPlayer::continueAsRestart(sky::World& world) {
    InGame_Navigation& nav = Arena(world);
    Camera_InGame& camera = *nav.s_CiG;
    camera.sceneObject().component<sky::ClipPlayer>().stop(
        camera.startAnim[std::size_t(DataHolder::GameStage())]);
    camera.stopAllRoutines();
    camera.camReady = true;
    nav.stopAllRoutines(); // the first round's wait for the introduction
    // Comes before putBackStart(), since the recorder saved the random and input state after the
    // frame in which play again was chosen. The poses follow last, over whatever the restart set.
    nav.RestartGame(false);
    const ReplayFile::Start& s = m_file.start;
    putBackStart(world);
    DataHolder::player01->transform().setPosition(s.playerPosition);
    DataHolder::player01->transform().setRotation(s.playerRotation);
    camera.transform().setPosition(s.cameraPosition);
    camera.transform().setRotation(s.cameraRotation);
    if (Controls* controls = nav.s_Controls) {
        controls->joystickSprite->transform().setLocalPosition(s.joystickPosition);
        controls->c_joystickRenderer->setEnabled(s.joystickShown);
    }
}

void ReplayPlayer::stop(sky::World& world) {
    sky::Platform& platform = world.platform();
    if (m_display) {
        // release() empties the ReplayDisplay before the assignment destroys it, so the real
        // display survives and m_display has to be cleared.
        platform.display = m_display->release();
        m_display = nullptr;
    }
    world.input().setSource(m_worldInput);
}

} // namespace skylorn
