/*
 * Tests game services whose answers are scripted. Requests are recorded when made, but their
 * callbacks run only in poll, so each test makes its requests, polls and then looks at what came
 * back. The clock is a function passed in, which lets a test move time by changing a variable.
 */
#include "platform/headless/scripted_game_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

using Step = sky::ScriptedGameServices::Step;
using sky::ServiceStatus;

TEST(ScriptedGameServices, EachKindOfRequestAnswersFailsOrStaysSilentAsScripted) {
    double now = 0.0;
    sky::ScriptedGameServices services([&] { return now; }, 5.0);
    // Scripts go by the name of the request. Those without one, such as reportScore here, succeed.
    services.script("reportAchievement", Step::Fail, ServiceStatus::NotAvailable);
    services.script("openSavedGame", Step::Silent);

    std::optional<bool> signedIn;
    std::optional<ServiceStatus> score, feat, opened;
    services.signIn([&](bool success) { signedIn = success; });
    services.poll();
    EXPECT_EQ(signedIn, true);
    services.reportScore(7, "board", [&](ServiceStatus s) { score = s; });
    services.reportAchievement("feat", 100.0, [&](ServiceStatus s) { feat = s; });
    services.openSavedGame("Skylorn", [&](ServiceStatus s, int) { opened = s; });
    EXPECT_FALSE(score || feat || opened) << "nothing answers inside the call";
    services.poll();
    EXPECT_EQ(score, ServiceStatus::Success);
    EXPECT_EQ(feat, ServiceStatus::NotAvailable);
    EXPECT_FALSE(opened);
    // The silent request was made at time 0 and the limit given above is 5.0, so reaching exactly
    // 5.0 is enough for poll to answer it with TimedOut.
    now = 5.0;
    services.poll();
    EXPECT_EQ(opened, ServiceStatus::TimedOut);
    // Only the successful score is kept, while the refused achievement still appears among the
    // requests.
    EXPECT_THAT(services.kept(), ::testing::ElementsAre("score board 7"));
    EXPECT_THAT(services.requests(),
                ::testing::ElementsAre("signIn", "reportScore 7 board",
                                       "reportAchievement feat 100", "openSavedGame Skylorn"));
}

TEST(ScriptedGameServices, ReportsOfASignedOutPlayerAreNotKept) {
    sky::ScriptedGameServices services([] { return 0.0; });
    std::optional<ServiceStatus> status;
    services.reportAchievement("feat", 100.0, [&](ServiceStatus s) { status = s; });
    services.poll();
    EXPECT_EQ(status, ServiceStatus::NotSignedIn);
    EXPECT_TRUE(services.kept().empty());
}

TEST(ScriptedGameServices, ASavedGameCommittedIsReadBack) {
    sky::ScriptedGameServices services([] { return 0.0; });
    services.setSignedIn(true);
    int handle = 0;
    services.openSavedGame("Skylorn", [&](ServiceStatus, int h) { handle = h; });
    services.poll();
    // The handle arrives only in the callback, so poll has to run before the commit. The read is
    // requested without a poll in between and still finds the committed bytes.
    services.commitSavedGame(handle, "Saved game", {'-', '1'}, nullptr);
    std::vector<std::uint8_t> read;
    services.readSavedGame(handle, [&](ServiceStatus, std::vector<std::uint8_t> b) { read = b; });
    services.poll();
    EXPECT_EQ(read, (std::vector<std::uint8_t>{'-', '1'}));
}

} // namespace
