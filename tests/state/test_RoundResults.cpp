/*
 * Plays finished rounds against RoundResults and checks the two things it decides: which unlock
 * notices follow, and whether the score is a new best. The inputs travel through DataHolder's
 * static values, so a test must fill them before it calls. Unlock levels are read once before and
 * once after the statistics change, and the notices come from comparing the two. The last test
 * carries a best score on into the store and the leaderboards, where the result of UpdateBestScore
 * steers both steps.
 */
#include "state/RoundResults.h"

#include "platform/headless/scripted_game_services.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "sqlite/sqlite_key_value_store.h"
#include "state/DataHolder.h"
#include "state/OnlineReports.h"
#include "state/StoredProgress.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace skylorn {
namespace {

using Levels = RoundResults::UnlockLevels;
using List = RoundResults::UnlockList;

// DataHolder is static and outlives a test, so it is reset on both sides: a test starts from the
// defaults and leaves nothing behind for the next one.
class RoundResultsTest : public ::testing::Test {
protected:
    void SetUp() override { DataHolder::Reset(); }
    void TearDown() override { DataHolder::Reset(); }

    static void SetScores(int stage, int normal, int daily) {
        switch (stage) {
        case 0:
            DataHolder::NormalScore1(normal);
            DataHolder::DailyScore1(daily);
            break;
        case 1:
            DataHolder::NormalScore2(normal);
            DataHolder::DailyScore2(daily);
            break;
        default:
            DataHolder::NormalScore3(normal);
            DataHolder::DailyScore3(daily);
            break;
        }
    }

    static std::pair<int, int> Scores(int stage) {
        switch (stage) {
        case 0:
            return {DataHolder::NormalScore1(), DataHolder::DailyScore1()};
        case 1:
            return {DataHolder::NormalScore2(), DataHolder::DailyScore2()};
        default:
            return {DataHolder::NormalScore3(), DataHolder::DailyScore3()};
        }
    }

    // The levels before and after a round that changed the statistics.
    static std::pair<Levels, Levels> Round(int robotsBefore, int robotsAfter, int coresBefore,
                                           int coresAfter) {
        // Both statistics are overwritten on every call, so the cases of a loop don't affect one
        // another. The first reading must be taken before the new values go in, because
        // CurrentUnlockLevels looks at the live statistics.
        DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(1))] = robotsBefore;
        DataHolder::op_Statistics[0] = coresBefore;
        const Levels before = RoundResults::CurrentUnlockLevels();
        DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(1))] = robotsAfter;
        DataHolder::op_Statistics[0] = coresAfter;
        return {before, RoundResults::CurrentUnlockLevels()};
    }
};

TEST_F(RoundResultsTest, EachRisenLevelGivesOneNoticeInKindOrder) {
    struct Case {
        const char* name;
        int robotsBefore, robotsAfter, coresBefore, coresAfter;
        List list;
    };
    // A notice is {kind, 1} and {0, 0} is an unused place, so the second number tells kind 0 from
    // no notice. With 299 to 300 robots and 149 to 160 cores, kinds 0 to 3 all rise, but the list
    // has three places and kind 3 drops out. A level that jumps several steps still gives one
    // notice.
    const std::vector<Case> cases{
        {"Robots299To300", 299, 300, 0, 0, List{{{0, 1}, {1, 1}, {0, 0}}}},
        {"Cores150To160", 0, 0, 150, 160, List{{{3, 1}, {0, 0}, {0, 0}}}},
        {"Cores149To150", 0, 0, 149, 150, List{{{2, 1}, {0, 0}, {0, 0}}}},
        {"RobotsTwoCharacterStepsAtOnce", 0, 130, 0, 0, List{{{0, 1}, {1, 1}, {0, 0}}}},
        {"AllFourRiseThePowerUpGivesWay", 299, 300, 149, 160, List{{{0, 1}, {1, 1}, {2, 1}}}},
        {"NothingRose", 10, 20, 10, 20, List{}},
        {"PastTheLastCharacter", 420, 500, 320, 400, List{}},
    };
    for (const Case& c : cases) {
        const auto [before, after] =
            Round(c.robotsBefore, c.robotsAfter, c.coresBefore, c.coresAfter);
        EXPECT_EQ(RoundResults::UnlockNotices(before, after), c.list) << c.name;
    }
}

TEST_F(RoundResultsTest, TheLevelsAreTheUnlocksOfTheStatistics) {
    const auto [before, after] = Round(299, 300, 149, 160);
    EXPECT_EQ(before, (Levels{2, 5, 0, 1}));
    EXPECT_EQ(after, (Levels{3, 6, 1, 2}));
}

TEST_F(RoundResultsTest, OnlyAScoreAboveTheModesBestIsANewBest) {
    struct Case {
        const char* name;
        int mode, stage, normal, daily, score;
        bool saveScore;
        int posted, normalAfter, dailyAfter;
    };
    // In the fourth row a normal round of 10 beats the normal best of 9 while the daily best is
    // 30: the normal best becomes 30, and 30 is posted. Without a new best, the posted number is
    // the existing best of the mode played, as with 12 against 15.
    const std::vector<Case> cases{
        {"NoCoresOnNoBest", 0, 0, 0, 0, 0, false, 0, 0, 0},
        {"EqualsTheBest", 0, 1, 9, 0, 9, false, 9, 9, 0},
        {"NormalBeatsNormal", 0, 2, 9, 0, 10, true, 10, 10, 0},
        {"ANormalBestBelowTheDailyIsRaisedToIt", 0, 2, 9, 30, 10, true, 30, 30, 30},
        {"NormalBelowItsBestThoughAboveTheDaily", 0, 1, 15, 20, 12, false, 15, 15, 20},
        {"DailyRaisesBoth", 1, 1, 8, 10, 12, true, 12, 12, 12},
        {"DailyBelowTheNormalBest", 1, 0, 40, 10, 12, true, 12, 40, 12},
        {"DailyEqualsItsBest", 1, 2, 3, 12, 12, false, 12, 3, 12},
    };
    for (const Case& c : cases) {
        DataHolder::Reset();
        DataHolder::GameMode(c.mode);
        DataHolder::GameStage(c.stage);
        SetScores(c.stage, c.normal, c.daily);
        const RoundResults::BestScore result = RoundResults::UpdateBestScore(c.score);
        EXPECT_EQ(result.saveScore, c.saveScore) << c.name;
        EXPECT_EQ(result.posted, c.posted) << c.name;
        EXPECT_EQ(Scores(c.stage), std::make_pair(c.normalAfter, c.dailyAfter)) << c.name;
    }
}

TEST_F(RoundResultsTest, ADailyRoundThatBeatsBothBestsWritesBothAndPostsNormalThenDaily) {
    skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "skylorn.db";
    sky::SqliteKeyValueStore store(file);
    sky::ScriptedGameServices services([] { return 0.0; });
    services.setSignedIn(true);
    const sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
    OnlineReports reports(services, store, catalog);
    DataHolder::GameMode(1);
    DataHolder::GameStage(1);
    SetScores(1, 8, 10);

    // 12 beats both 8 and 10, so both bests change in memory first; SalvaStats then writes what
    // memory holds, and saveScore tells it to include the bests.
    const RoundResults::BestScore best = RoundResults::UpdateBestScore(12);
    ASSERT_TRUE(StoredProgress::SalvaStats(store, false, best.saveScore));
    ASSERT_TRUE(reports.PostGoogleScore(best.posted, 12, true));
    services.poll();

    sky::SqliteKeyValueStore later(file);
    EXPECT_EQ(later.getInt("NS2"), 12);
    EXPECT_EQ(later.getInt("DS2"), 12);
    EXPECT_FALSE(later.hasKey("NS1"));
    // ElementsAre fixes order and number, so a third post or daily before normal fails.
    EXPECT_THAT(services.kept(),
                ::testing::ElementsAre(
                    "score " + catalog.leaderboardId("leaderboard_normal_mode__2") + " 12",
                    "score " + catalog.leaderboardId("leaderboard_daily_play__2") + " 12"));
}

} // namespace
} // namespace skylorn
