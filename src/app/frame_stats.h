#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace sky {
struct DrawList;
class StartupPhases;
} // namespace sky

namespace skylorn {

// What --stats reports: real frame times, draw calls and triangles per frame, heap
// allocations per steady frame, and where start-up went up to the first frame shown.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kSettlingFrames = 120; // not steady yet: pools and caches grow

    FrameStats();

    void frame(double realSeconds, int drawCalls, std::uint64_t triangles);
    // Heap allocations made since the last frame are not counted towards the next one.
    void skipAllocationsSoFar();
    // The last frame's real time and draw calls, for the on-screen figures.
    double lastFrameMs() const { return m_lastMs; }
    int lastDrawCalls() const { return m_lastDraws; }

    // With the start-up phases the platform marked.
    nlohmann::json summary(const sky::StartupPhases& startup) const;

    // Triangles a draw list sends: meshes and shadows by their index counts, sprites,
    // particles and glyphs as two each.
    static std::uint64_t Triangles(const sky::DrawList& list);
    // p50, p95, p99 and max of the values; null when there are none.
    static nlohmann::json Spread(std::vector<float> values);

private:
    std::vector<float> m_frameMs;
    std::vector<int> m_drawCalls;
    std::vector<std::uint64_t> m_triangles;
    std::vector<std::uint32_t> m_allocations; // per frame, from the settling frames on
    std::uint64_t m_allocationsBefore = 0;
    double m_lastMs = 0.0;
    int m_lastDraws = 0;
};

} // namespace skylorn
