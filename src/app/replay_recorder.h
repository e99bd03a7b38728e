#pragma once

#include "app/robot_arrivals.h"
#include "state/ReplayFile.h"

#include <cstdint>
#include <optional>

namespace sky {
class World;
}

namespace skylorn {

class InGame_Navigation;

// Records every round of the arena as a ReplayFile: the state it started from, then each
// frame's input events, focus changes and frame time, as the frames run. A round starts in
// the arena's first frame, or just after the frame in which play again was chosen; it is
// finished when its summary is told. Recording a frame allocates nothing.
class ReplayRecorder {
public:
    static constexpr std::size_t kReservedBytes = 256 * 1024; // an hour of most play

    ReplayRecorder(std::uint64_t runSeed, bool fixedStep);

    void beforeFrame(sky::World& world);
    void afterFrame(sky::World& world);
    // The round whose summary was just told, complete; null when none was being recorded.
    const ReplayFile* finish(int round, int score, int frames);
    // The last round finished, while no other is being recorded; else null.
    const ReplayFile* lastRound() const {
        return m_writer ? nullptr : m_round ? &*m_round : nullptr;
    }
    // The arena now in the world stands at the game over of the last round (Watch again
    // built it anew): the next round starts by play again there.
    void continueIn(sky::World& world);

private:
    void beginAtArenaStart(sky::World& world, InGame_Navigation& nav);
    void beginAfterRestart(sky::World& world, InGame_Navigation& nav);
    void begin(sky::World& world, InGame_Navigation& nav);

    std::uint64_t m_runSeed;
    bool m_fixedStep;
    std::optional<ReplayFile> m_round;         // being recorded, or the last finished
    std::optional<ReplayFrameWriter> m_writer; // while recording
    const InGame_Navigation* m_nav = nullptr;  // the arena of the last frame
    bool m_wasOver = true;
    bool m_characterKnown = false;
    int m_frames = 0; // as the round's summary counts them
    RobotArrivals m_arrivals;
};

} // namespace skylorn
