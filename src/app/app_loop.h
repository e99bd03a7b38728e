#pragma once

#include "app/command_line.h"

#include <cstdint>
#include <cstdio>

namespace sky {
class World;
}

namespace skylorn {

// Runs the game as the command line asked: a window with real frame times, or headless
// (and screenshot runs) with a fixed 1/60 s step so that the same seed gives the same run.
class AppLoop {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    AppLoop(CommandLine options, std::FILE* out, std::FILE* err);

    int run(); // the process exit code

private:
    int play(sky::World& world);
    void firstFrameShown(sky::World& world);
    bool finished(const sky::World& world, int frames) const;
    float frameTime(sky::World& world);
    bool printSummary(const sky::World& world, int frames) const; // false: not written

    CommandLine m_options;
    std::FILE* m_out;
    std::FILE* m_err;
    std::uint64_t m_seed = 0;
    double m_lastFrameStart = -1.0;
};

} // namespace skylorn
