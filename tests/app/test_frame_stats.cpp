/*
 * Checks that FrameStats counts a heap allocation made between two frames, and that
 * skipAllocationsSoFar leaves out what came before it. The same steps run for both cases, and the
 * result is read as the maximum in the summary.
 */
#include "app/frame_stats.h"

#include "platform/startup_phases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Frames past the settling ones with one allocation between two of them, before or after
// which the run's own report is discounted.
struct SkipCase {
    const char* name;
    bool skippedAfterAllocating;
    int expectedMax;
};

class FrameStatsAllocations : public ::testing::TestWithParam<SkipCase> {};

TEST_P(FrameStatsAllocations, CountWhatTheFrameMadeAndNotTheReport) {
    skylorn::FrameStats stats;
    // Runs kSettlingFrames + 2 times, so the frames below are already past the settling ones.
    for (int i = 0; i <= skylorn::FrameStats::kSettlingFrames + 1; ++i) {
        stats.frame(0.016, 1, 2);
    }
    auto made = std::make_unique<int>(7);
    if (GetParam().skippedAfterAllocating) {
        // Moves the starting point past the allocation, which lowers the expected maximum from 1
        // to 0.
        stats.skipAllocationsSoFar();
    }
    stats.frame(0.016, 1, 2);
    stats.frame(0.016, 1, 2);
    const sky::StartupPhases startup;
    EXPECT_EQ(stats.summary(startup)["steady_allocations"]["max"], GetParam().expectedMax);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameStatsAllocations,
                         ::testing::Values(SkipCase{"Counted", false, 1},
                                           SkipCase{"SkippedAsTheReports", true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
