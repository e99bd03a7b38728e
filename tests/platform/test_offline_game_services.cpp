/*
 * Exercises game services that have nobody signed in: requests are recorded as lines of text, and
 * their callbacks wait for a poll, where they answer with failure. The first test reaches the
 * services through a world, whose step makes the waiting callbacks run; the second polls by hand
 * to see what happens to a request made inside a callback.
 */
#include "platform/offline_game_services.h"

#include "engine/scene/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

using sky::ServiceStatus;

TEST(OfflineGameServices, NobodySignsInAndEveryRequestFailsLaterOnTheGameThread) {
    sky::World world;
    // The cast to a reference throws if the world was given another kind of service, which fails
    // the test at once.
    auto& services = dynamic_cast<sky::OfflineGameServices&>(*world.platform().services);
    services.initialise({.savedGames = true, .debugLog = true});
    EXPECT_FALSE(services.isSignedIn());

    // An unset optional means the callback has not run, which differs from an answer of false.
    std::optional<bool> signedIn;
    std::optional<ServiceStatus> score, achievement, opened, read, committed;
    services.signIn([&](bool success) { signedIn = success; });
    services.reportScore(42, "board", [&](ServiceStatus s) { score = s; });
    services.reportAchievement("feat", 100.0, [&](ServiceStatus s) { achievement = s; });
    services.openSavedGame("Skylorn", [&](ServiceStatus s, int) { opened = s; });
    services.readSavedGame(0, [&](ServiceStatus s, std::vector<std::uint8_t> bytes) {
        read = s;
        EXPECT_TRUE(bytes.empty());
    });
    services.commitSavedGame(0, "Saved game at noon", {1, 2, 3},
                             [&](ServiceStatus s) { committed = s; });
    services.reportScore(1, "board", nullptr); // a caller that does not care
    // An optional counts as true once it is set, even if signedIn holds false, so this catches an
    // early answer of either kind.
    EXPECT_FALSE(signedIn || score || achievement || opened || read || committed)
        << "nothing answers inside the call";

    world.step(1.0f / 60.0f);
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(score, ServiceStatus::NotSignedIn);
    EXPECT_EQ(achievement, ServiceStatus::NotSignedIn);
    EXPECT_EQ(opened, ServiceStatus::NotSignedIn);
    EXPECT_EQ(read, ServiceStatus::NotSignedIn);
    EXPECT_EQ(committed, ServiceStatus::NotSignedIn);
    EXPECT_EQ(services.pendingCallbacks(), 0u);
    EXPECT_THAT(services.requests(),
                ::testing::ElementsAre(
                    "initialise savedGames debugLog", "signIn", "reportScore 42 board",
                    "reportAchievement feat 100", "openSavedGame Skylorn", "readSavedGame 0",
                    "commitSavedGame 0 Saved game at noon (3 bytes)", "reportScore 1 board"));
}

TEST(OfflineGameServices, ARequestMadeInACallbackIsAnsweredAtTheNextPoll) {
    sky::OfflineGameServices services;
    int answers = 0;
    services.signIn([&](bool) {
        ++answers;
        // Added while the poll is running its callbacks: the count stays at 1 after this poll and
        // reaches 2 at the next.
        services.signIn([&](bool) { ++answers; });
    });
    services.poll();
    EXPECT_EQ(answers, 1);
    services.poll();
    EXPECT_EQ(answers, 2);
}

} // namespace
