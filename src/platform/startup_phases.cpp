#include "platform/startup_phases.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace sky {

namespace {

// Static initialisation runs before main and after the loader; it is the earliest moment
// the process itself can see.
const StartupPhases::Clock::time_point g_processStart = StartupPhases::Clock::now();

double millisecondsBetween(StartupPhases::Clock::time_point from,
                           StartupPhases::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Tenths of a millisecond: finer is noise, coarser hides the small phases.
double rounded(double milliseconds) {
    return std::round(milliseconds * 10.0) / 10.0;
}

nlohmann::ordered_json listed(const std::vector<StartupPhases::Phase>& phases) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const StartupPhases::Phase& phase : phases) {
        // A phase met twice (a second scene, a retried step) adds up rather than hiding one.
        object[phase.name] = rounded(object.value(phase.name, 0.0) + phase.milliseconds);
    }
    return object;
}

} // namespace

StartupPhases::StartupPhases() : StartupPhases(processStart()) {}

StartupPhases::StartupPhases(Clock::time_point origin) : m_origin(origin), m_last(origin) {}

StartupPhases::Clock::time_point StartupPhases::processStart() {
    return g_processStart;
}

void StartupPhases::mark(std::string_view name) {
    const Clock::time_point now = Clock::now();
    m_phases.push_back({std::string(name), millisecondsBetween(m_last, now)});
    m_last = now;
}

double StartupPhases::totalMilliseconds() const {
    return millisecondsBetween(m_origin, m_last);
}

std::string StartupPhases::json() const {
    nlohmann::ordered_json out;
    out["startup_phases_ms"] = listed(m_phases);
    out["startup_total_ms"] = rounded(totalMilliseconds());
    return out.dump();
}

} // namespace sky
