#pragma once

#include "app/replay_player.h"
#include "app/robot_arrivals.h"
#include "state/ReplayFile.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class SceneObject;
class TextLabel;
class World;
} // namespace sky

namespace skylorn {

class OnlineReports;
class ReplayAudio;

// The game-over panel's "Watch again": the round that just ended plays once more from its
// replay, in the same world. It runs unseen and silent to 6 seconds before the fatal hit,
// then shows them through the arena's camera, the last second at half speed, with a red
// arrow over the robot whose shot it was, and plays on through the abduction to the round's
// own game over, which is where the player was. What the player's state was then (settings,
// progress, the random source) is put back, and nothing of the round is stored twice.
class WatchAgain {
public:
    static constexpr double kShownSeconds = 6.0;
    static constexpr double kSlowSeconds = 1.0;
    static constexpr double kSlowSpeed = 0.5;

    explicit WatchAgain(ReplayFile round);
    ~WatchAgain();
    WatchAgain(const WatchAgain&) = delete;
    WatchAgain& operator=(const WatchAgain&) = delete;

    void start(sky::World& world);
    // One frame shown, `realSeconds` after the one before.
    void frame(sky::World& world, double realSeconds);
    // The round's own game over is back: time to finish.
    bool finished() const { return m_player.finished(); }
    void finish(sky::World& world);
    // The rest of the round unseen, for a viewer who has seen enough.
    void skip(sky::World& world);

    // From the choice to the first frame shown.
    double startMilliseconds() const { return m_startMs; }
    int firstShownFrame() const { return m_firstShown; }

private:
    struct PlayerState; // what the round's replay changes in the process-wide state

    void stepUnseen(sky::World& world);
    void markFatalRobot(sky::World& world);
    void caption(sky::World& world, bool slow);
    double secondsToFatalHit() const;

    ReplayFile m_round;
    ReplayPlayer m_player;
    std::unique_ptr<PlayerState> m_saved;
    std::vector<double> m_times; // seconds from the round's start to the start of each frame
    int m_firstShown = 0;
    double m_due = 0.0; // seconds of the round owed to the viewer's clock
    double m_startMs = 0.0;
    bool m_started = false;
    RobotArrivals m_arrivals;
    sky::SceneObject* m_marker = nullptr;
    sky::TextLabel* m_caption = nullptr;
    std::string m_captionText;
    ReplayAudio* m_audio = nullptr;
    std::unique_ptr<OnlineReports> m_reports; // the arena's, kept from the replay
};

} // namespace skylorn
