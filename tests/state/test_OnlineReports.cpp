/*
 * Checks when scores and achievements go out to the game services, and which ones. OnlineReports
 * is given a scripted service, a key-value store and the catalog that pairs the game's names with
 * service ids; it takes a round's mode and stage from DataHolder and keeps its score threshold in
 * the store. Requests are answered when the service is polled, so the tests act, poll, and then
 * read what was kept. Comparing requests with kept reports tells a report that was held back from
 * one the service dropped.
 */
#include "state/OnlineReports.h"

#include "engine/scene/world.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/scripted_game_services.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "state/DataHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace skylorn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Step = sky::ScriptedGameServices::Step;

class OnlineReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataHolder::Reset();
        services.setSignedIn(true);
    }
    void TearDown() override { DataHolder::Reset(); }

    // The account's view: what reached it, by the game's names.
    std::vector<std::string> kept() {
        services.poll();
        std::vector<std::string> names;
        for (const std::string& report : services.kept()) {
            names.push_back(gameName(report));
        }
        return names;
    }

    std::string gameName(const std::string& report) const {
        for (const auto* entries : {&catalog.leaderboards(), &catalog.achievements()}) {
            for (const sky::ServiceCatalog::Entry& entry : *entries) {
                // Reports read as kind, id and number. In "score ID 12" the match is at 5, so the
                // name goes between "score" and " 12".
                const std::size_t at = report.find(" " + entry.id);
                if (at != std::string::npos) {
                    return report.substr(0, at) + " " + entry.name +
                           report.substr(at + 1 + entry.id.size());
                }
            }
        }
        return report;
    }

    double now = 0.0;
    // The service reads the time through this lambda, so a test moves the clock by writing now; a
    // request left unanswered for 10 seconds times out.
    sky::ScriptedGameServices services{[this] { return now; }, 10.0};
    sky::MemoryKeyValueStore store;
    // gameName leaves an id the catalog does not list as it is, so the names expected below also
    // check that the asset file has them.
    sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
};

// The count is a gate, not a record of the score: a score below it does nothing, and one above it
// reports each achievement that score reaches, then moves the count by one step. So 60 from 15
// reports three and leaves 25, and 30 from 25 reports two of them again.
TEST_F(OnlineReportsTest, ScoreAchievementsReportTheChainReachedAndStepTheThresholdOnce) {
    struct Case {
        const char* name;
        int count;
        int score;
        std::vector<std::string> reported;
        int countAfter;
    };
    const std::vector<Case> cases{
        {"SixtyFromFifteen",
         15,
         60,
         {"achievement achievement_you_can_do_it 100", "achievement achievement_dont_hide_run 100",
          "achievement achievement_youre_almost_a_survivor 100"},
         25},
        {"ThirtyFromTwentyFive",
         25,
         30,
         {"achievement achievement_you_can_do_it 100", "achievement achievement_dont_hide_run 100"},
         50},
        {"EveryOneFromAHundred",
         100,
         130,
         {"achievement achievement_you_can_do_it 100", "achievement achievement_dont_hide_run 100",
          "achievement achievement_youre_almost_a_survivor 100",
          "achievement achievement_you_are_the_resistance 100",
          "achievement achievement_the_last_quorvan 100"},
         125},
        {"JustBelowTheCount", 15, 14, {}, 15},
    };
    for (const Case& c : cases) {
        store.deleteAll();
        sky::ScriptedGameServices fresh([this] { return now; });
        fresh.setSignedIn(true);
        // Has to be stored before OnlineReports is built, which reads it on construction;
        // deleteAll has cleared what the case before wrote.
        store.setInt("scoreAchievement", c.count);
        OnlineReports reports(fresh, store, catalog);
        ASSERT_EQ(reports.scoreAchievementCount, c.count) << c.name;
        reports.GoogleAchievements(c.score);
        fresh.poll();
        std::vector<std::string> names;
        for (const std::string& report : fresh.kept()) {
            names.push_back(gameName(report));
        }
        EXPECT_EQ(names, c.reported) << c.name;
        EXPECT_EQ(reports.scoreAchievementCount, c.countAfter) << c.name;
        EXPECT_EQ(store.getInt("scoreAchievement"), c.countAfter) << c.name;
    }
}

TEST_F(OnlineReportsTest, AfterSixtyFromFifteenTwentyReportsAndStoresNothing) {
    OnlineReports reports(services, store, catalog);
    EXPECT_EQ(reports.scoreAchievementCount, 15) << "the count of a store without it";
    reports.GoogleAchievements(60);
    EXPECT_EQ(kept().size(), 3u);
    store.setInt("scoreAchievement", -1); // so that any write shows
    reports.GoogleAchievements(20);
    EXPECT_EQ(kept().size(), 3u);
    // Counting requests as well shows that the service was not even asked: the count is 25 by now,
    // and 20 falls short of it.
    EXPECT_EQ(services.requests().size(), 3u);
    EXPECT_EQ(store.getInt("scoreAchievement"), -1);
    EXPECT_EQ(reports.scoreAchievementCount, 25);
}

TEST_F(OnlineReportsTest, SignedOutNoScoreAchievementIsReportedAndTheThresholdStays) {
    services.setSignedIn(false);
    OnlineReports reports(services, store, catalog);
    reports.GoogleAchievements(60);
    EXPECT_THAT(kept(), IsEmpty());
    // Had it stepped to 25 here, a later score of 20 would report nothing although none had gone
    // out.
    EXPECT_EQ(reports.scoreAchievementCount, 15);
    EXPECT_FALSE(store.hasKey("scoreAchievement"));
    services.setSignedIn(true);
    reports.GoogleAchievements(60);
    EXPECT_EQ(kept().size(), 3u) << "signed in again, nothing was skipped";
}

TEST_F(OnlineReportsTest, TheThresholdStepsFromFifteenToTwentyFiveThenByTwentyFiveAndSaturates) {
    EXPECT_EQ(OnlineReports::NextScoreAchievement(15), 25);
    EXPECT_EQ(OnlineReports::NextScoreAchievement(25), 50);
    EXPECT_EQ(OnlineReports::NextScoreAchievement(100), 125);
    // Adding 25 to a value 3 below the integer limit would overflow, so the step stops at the
    // limit.
    EXPECT_EQ(OnlineReports::NextScoreAchievement(std::numeric_limits<int>::max() - 3),
              std::numeric_limits<int>::max());
}

TEST_F(OnlineReportsTest, ARoundsBestGoesToItsStagesNormalBoardThenInDailyModeToItsDailyBoard) {
    struct Case {
        const char* name;
        int mode;
        int stage;
        int mS;
        int coreCount;
        bool genuine;
        bool signedIn;
        std::vector<std::string> posted;
    };
    // A stage maps to the board numbered one higher, so stage 2 posts to normal_mode__3, and daily
    // mode adds the daily board after the normal one. The cases that post nothing each break one
    // condition: no cores, a score of 15 against a count of 12, a count not genuine, signed out,
    // and stage 3, which has no board.
    const std::vector<Case> cases{
        {"NormalStage2", 0, 2, 12, 12, true, true, {"score leaderboard_normal_mode__3 12"}},
        {"DailyStage0",
         1,
         0,
         7,
         7,
         true,
         true,
         {"score leaderboard_normal_mode__1 7", "score leaderboard_daily_play__1 7"}},
        {"NoCores", 0, 1, 0, 0, true, true, {}},
        {"NotTheRoundsCount", 0, 1, 15, 12, true, true, {}},
        {"TamperedCount", 0, 1, 12, 12, false, true, {}},
        {"SignedOut", 1, 1, 12, 12, true, false, {}},
        {"NoSuchStage", 0, 3, 12, 12, true, true, {}},
    };
    for (const Case& c : cases) {
        sky::ScriptedGameServices fresh([this] { return now; });
        fresh.setSignedIn(c.signedIn);
        OnlineReports reports(fresh, store, catalog);
        DataHolder::GameMode(c.mode);
        DataHolder::GameStage(c.stage);
        EXPECT_EQ(reports.PostGoogleScore(c.mS, c.coreCount, c.genuine), !c.posted.empty())
            << c.name;
        fresh.poll();
        std::vector<std::string> names;
        for (const std::string& report : fresh.kept()) {
            names.push_back(gameName(report));
        }
        EXPECT_EQ(names, c.posted) << c.name;
        if (c.posted.empty()) {
            EXPECT_THAT(fresh.requests(), IsEmpty()) << c.name;
        }
    }
}

TEST_F(OnlineReportsTest, RobotFeatsReportWithoutAskingWhoIsSignedIn) {
    OnlineReports reports(services, store, catalog);
    reports.Bot02Achievement();
    reports.Bot04Achievement();
    reports.Bot05Achievement();
    reports.Bot05Achievement();
    EXPECT_THAT(kept(), ElementsAre("achievement achievement_i_am_a_machine 100",
                                    "achievement achievement_hasta_la_vista_baby 100",
                                    "achievement achievement_ill_be_back 100",
                                    "achievement achievement_ill_be_back 100"));
    // Unlike GoogleAchievements, these do not look at the sign-in state: the fifth request is made
    // and the service leaves it out. Repeats are not filtered either, as the second Bot05 above
    // shows.
    services.setSignedIn(false);
    reports.Bot02Achievement();
    EXPECT_EQ(services.requests().size(), 5u) << "asked";
    EXPECT_EQ(kept().size(), 4u) << "and the client dropped it";
}

TEST_F(OnlineReportsTest, EveryCharacterUnlockedEarnsQuorvansUnite) {
    OnlineReports reports(services, store, catalog);
    // 420 is 84 robots of each of five types, the total at which the character count reaches its
    // top of 8; 419 is one short.
    reports.GameOverAchievement(419);
    EXPECT_THAT(kept(), IsEmpty());
    reports.GameOverAchievement(420);
    EXPECT_THAT(kept(), ElementsAre("achievement achievement_quorvans_unite 100"));
}

TEST_F(OnlineReportsTest, ASignInThatFailsStillEndsTheWait) {
    services.setSignedIn(false);
    services.script("signIn", Step::Fail);
    OnlineReports reports(services, store, catalog);
    bool ended = false;
    // The callback runs from poll, not from within GPGConnect, and it runs on failure too, so a
    // caller waiting for it can go on. Authenticated then tells the outcome.
    reports.GPGConnect([&] { ended = true; });
    EXPECT_FALSE(ended);
    services.poll();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(reports.Authenticated());
}

TEST(OnlineReports, AServiceThatNeverAnswersTimesOutInsideItWhileTheFramesGoOn) {
    double now = 0.0;
    sky::Platform platform = sky::makeHeadlessPlatform({});
    auto scripted = std::make_unique<sky::ScriptedGameServices>([&] { return now; }, 10.0);
    // The platform and then the world take over the unique_ptr, but the object itself does not
    // move, so this reference stays good while the world lives.
    sky::ScriptedGameServices& services = *scripted;
    services.setSignedIn(true);
    services.script("reportScore", Step::Silent);
    services.script("signIn", Step::Silent);
    platform.services = std::move(scripted);
    sky::World world(std::move(platform));
    sky::MemoryKeyValueStore store;
    const sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
    OnlineReports reports(services, store, catalog);

    // Daily mode turns one post into two requests, for the normal and the daily board. No fixture
    // resets DataHolder here, so the mode is put back by hand below.
    DataHolder::GameMode(1);
    EXPECT_TRUE(reports.PostGoogleScore(9, 9, true)) << "posting does not wait";
    DataHolder::GameMode(0);
    bool signInEnded = false;
    reports.GPGConnect([&] { signInEnded = true; });
    // 599 frames of 1/60 s reach about 9.98 s, just under the limit, with two scores and the
    // sign-in still pending. The clock is then set to exactly 10, as 600 added fractions could
    // round to either side of it.
    for (int frame = 0; frame < 599; ++frame) {
        now += 1.0 / 60.0;
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(services.pendingRequests(), 3u);
    EXPECT_FALSE(signInEnded);
    now = 10.0;
    world.step(1.0f / 60.0f);
    EXPECT_EQ(services.pendingRequests(), 0u);
    EXPECT_TRUE(signInEnded) << "the time-out is the sign-in's answer";
    EXPECT_THAT(services.kept(), IsEmpty());
}

} // namespace
} // namespace skylorn
