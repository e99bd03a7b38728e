/*
 * Checks a stopwatch that splits startup into named phases. Each mark closes the phase that began
 * at the mark before it, or at the origin given to the constructor, so the phases add up to the
 * total. The list keeps repeated names apart, while the JSON line merges them.
 */
#include "platform/startup_phases.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

namespace {

using sky::StartupPhases;

TEST(StartupPhases, PhasesFollowOneAnotherAndAddUpToTheWhole) {
    StartupPhases phases(StartupPhases::Clock::now());
    phases.mark("window");
    // A sleep lasts at least as long as asked but may last longer, so the check below sets a lower
    // bound and no upper one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    phases.mark("shaders");
    phases.mark("scene");

    ASSERT_EQ(phases.phases().size(), 3u);
    EXPECT_EQ(phases.phases()[0].name, "window");
    EXPECT_EQ(phases.phases()[2].name, "scene");
    EXPECT_GE(phases.phases()[1].milliseconds, 2.0) << "each phase runs from the mark before it";
    double sum = 0.0;
    for (const StartupPhases::Phase& phase : phases.phases()) {
        sum += phase.milliseconds;
    }
    EXPECT_NEAR(sum, phases.totalMilliseconds(), 1e-6);
}

TEST(StartupPhases, PrintsOneJsonObjectInOrderWithRepeatsAddedUp) {
    const auto origin = StartupPhases::Clock::now();
    StartupPhases phases(origin);
    phases.mark("scene");
    phases.mark("first_frame");
    // A third phase in the list, but its time joins the first "scene" entry in the JSON, which
    // leaves two entries.
    phases.mark("scene");

    const std::string line = phases.json();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The ordered type keeps keys as they stand in the text; the plain json type would sort them
    // and hide a wrong order.
    const auto parsed = nlohmann::ordered_json::parse(line);
    const auto& listed = parsed.at("startup_phases_ms");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.begin().key(), "scene");
    EXPECT_NEAR(listed.at("scene").get<double>(),
                phases.phases()[0].milliseconds + phases.phases()[2].milliseconds, 0.1);
    EXPECT_NEAR(parsed.at("startup_total_ms").get<double>(), phases.totalMilliseconds(), 0.1);
}

} // namespace
