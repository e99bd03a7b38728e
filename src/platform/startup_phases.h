#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Where the time from launch to the first frame on screen went: one phase after another,
// each ended by a mark, so that the phases add up to the whole wait.
class StartupPhases {
public:
    using Clock = std::chrono::steady_clock;

    struct Phase {
        std::string name;
        double milliseconds = 0.0;
    };

    // The clock starts with the process, before main.
    StartupPhases();
    explicit StartupPhases(Clock::time_point origin);

    // Ends the phase that ran since the last mark, or since the origin, under `name`.
    void mark(std::string_view name);

    const std::vector<Phase>& phases() const { return m_phases; }
    double totalMilliseconds() const; // the origin to the last mark
    // One JSON object: {"startup_phases_ms":{name:ms,...},"startup_total_ms":t}
    std::string json() const;

    // When the process started, by this clock.
    static Clock::time_point processStart();

private:
    Clock::time_point m_origin;
    Clock::time_point m_last;
    std::vector<Phase> m_phases;
};

} // namespace sky
