#pragma once

#include "app/command_line.h"
#include "app/frame_stats.h"

#include <cstdio>
#include <vector>

namespace sky {
class World;
}

namespace skylorn {

class ReplayPlayer;
struct ReplayFile;

// `--replay FILE`: plays a recorded round back, on the player's settings and progress as
// the round had them and never on the player's own store. Headless it runs flat out and
// prints the summary the round printed when it was played; in a window it shows the round
// through the arena's camera, at the speed of its own frames times 1, 2 or 4 (keys 1, 2,
// 4; Space pauses, Escape or closing the window stops).
class ReplayRun {
public:
    ReplayRun(const CommandLine& options, std::FILE* out, std::FILE* err);
    int run(); // the process exit code

private:
    int runHeadless(const ReplayFile& file);
    void viewerKeys(sky::World& world);
    nlohmann::json summary(nlohmann::json round, const ReplayFile& file) const;
    nlohmann::json recordedFrameTimes(const ReplayFile& file) const;
    bool printLine(const nlohmann::json& line) const;

    const CommandLine& m_options;
    std::FILE* m_out;
    std::FILE* m_err;
    std::vector<float> m_frameMs; // simulating each frame here
    int m_speed = 1;
    bool m_paused = false;
    bool m_stopped = false;
};

} // namespace skylorn
