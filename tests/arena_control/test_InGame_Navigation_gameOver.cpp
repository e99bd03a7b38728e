/*
 * Plays whole rounds in a real arena up to the game over and checks what is stored in SQLite, sent
 * to the account and shown on the panel. play builds the arena with chosen starting values,
 * collect and destroyRobots add to the round, and loseRound hits the character until it is caught
 * and waits for the panel. Results are read from DataHolder, from the database file opened a
 * second time, and from the logs of the sound pool and the scripted account. play has to come
 * first, since it makes the arena the other steps work on.
 */
#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/headless/scripted_game_services.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "player/Character_Life.h"
#include "scenes/stage_base_fixture.h"
#include "sqlite/sqlite_key_value_store.h"
#include "state/DataHolder.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using skylorn::DataHolder;
using skylorn::InGame_Navigation;
using skylorn::RoundResults;
using skytest::StageBase;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What the player brings to the round. mode 1 is daily, and stage counts from 0, so stage 1 is the
// second. The cases name the fields they set, which C++ allows in declaration order only; moving a
// field here can break them.
struct Start {
    int mode = 0;
    int stage = 0;
    int normalBest = 0;
    int dailyBest = 0;
    int robotsDestroyed = 0;
    int coresCollected = 0;
    bool signedIn = true;
};

// The real arena on a SQLite store in a temporary folder, with an account that keeps what
// it is sent. Rounds end as a player's do: cores picked up, then hits until the character is
// caught, and the game over four seconds later.
class GameOverTest : public ::testing::Test {
protected:
    void play(const Start& start) {
        // The setup swaps in the store and the account and seeds DataHolder as the arena is built,
        // so the round starts from these values.
        arena.emplace([&](sky::World& w) {
            w.platform().store = std::make_unique<sky::SqliteKeyValueStore>(file);
            auto account = std::make_unique<sky::ScriptedGameServices>([this] { return now; });
            account->setSignedIn(start.signedIn);
            // The platform takes ownership in the next line. This plain pointer is good while the
            // arena lives, so kept has to be called before a reset.
            services = account.get();
            w.platform().services = std::move(account);
            DataHolder::GameMode(start.mode);
            DataHolder::GameStage(start.stage);
            DataHolder::BestScore(start.stage, false, start.normalBest);
            DataHolder::BestScore(start.stage, true, start.dailyBest);
            DataHolder::op_Statistics[2] = start.robotsDestroyed;
            DataHolder::op_Statistics[0] = start.coresCollected;
        });
        arena->advance(10.0f); // the introduction
    }

    // Each core is activated at the player's place and handed to OnTouched directly, so no
    // collision has to happen. It is picked up from the back of l_coreBall right after its
    // activation.
    void collect(int cores) {
        skylorn::ObjPool& pool = *arena->pool;
        for (int i = 0; i < cores; ++i) {
            pool.ActivateCoreBall(DataHolder::player01->transform().position());
            arena->life->OnTouched(*pool.l_coreBall.back());
        }
    }

    // Raises the statistic alone; no robot has to appear in the arena.
    void destroyRobots(int count) {
        for (int i = 0; i < count; ++i) {
            DataHolder::AddStatistic(DataHolder::DestroyedIndex(1));
        }
    }

    // Shots until the character is caught; its abduction is then 3 s along.
    void catchCharacter() {
        skylorn::ObjPool& pool = *arena->pool;
        // The loop watches lifePoints, so it needs no fixed number of hits. The wait follows the
        // last hit as well, which is where the 3 s of abduction come from.
        while (arena->life->lifePoints > skylorn::Character_Life::kCaught) {
            pool.ActivateShootBall01(DataHolder::player01->transform().position(), sky::Vec3(0.0f),
                                     1, 101);
            arena->life->OnTouched(*pool.l_shoot01.back());
            arena->advance(3.0f); // past the flashing
        }
    }

    // ... and up to the game over.
    void loseRound() {
        catchCharacter();
        // 3 s have gone by since the last hit; 1.05 s more passes the four-second mark.
        arena->advance(1.05f);
        ASSERT_EQ(nav().menuID, InGame_Navigation::kGameOverPanel);
        arena->step(); // the account answers
    }

    InGame_Navigation& nav() { return *arena->nav; }

    // What reached the account, by the game's names.
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        // Taken by value, because the id inside the text is replaced below.
        for (std::string report : services->kept()) {
            for (const auto* entries : {&catalog.leaderboards(), &catalog.achievements()}) {
                for (const sky::ServiceCatalog::Entry& entry : *entries) {
                    // The spaces on both sides keep an id from matching inside a longer one. The
                    // replacement starts at at + 1 to leave the leading space in place.
                    const std::size_t at = report.find(" " + entry.id + " ");
                    if (at != std::string::npos) {
                        report.replace(at + 1, entry.id.size(), entry.name);
                    }
                }
            }
            names.push_back(report);
        }
        return names;
    }

    // The file as the next start of the game finds it.
    std::optional<int> stored(const std::string& key) const {
        // A second store on the same file sees what has really been written, not what the running
        // game holds in memory. nullopt tells a key that isn't there from a stored 0.
        const sky::SqliteKeyValueStore reopened(file);
        if (!reopened.hasKey(key)) {
            return std::nullopt;
        }
        return reopened.getInt(key);
    }

    // Counts the cheers logged by this arena's sound pool. The space after the id keeps out a
    // longer id that starts with the same digits.
    int yays() {
        const int yay = nav().soundYay;
        int plays = 0;
        for (const std::string& call :
             sky::recordingSoundPool(arena->world.platform()).log().calls()) {
            plays += call.starts_with("play " + std::to_string(yay) + " ") ? 1 : 0;
        }
        return plays;
    }

    sky::TextLabel& scoreLabel() { return *nav().gameOverScore; }
    bool pulsing() { return scoreLabel().sceneObject().component<skylorn::IconPulse>().enabled(); }

    // Members are destroyed in reverse order, so the arena and its store go before the folder that
    // holds the file.
    skytest::TempFolder folder;
    std::filesystem::path file = folder.path() / "skylorn.db";
    double now = 0.0;
    sky::ScriptedGameServices* services = nullptr;
    std::optional<StageBase> arena;
    sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
};

// A round's score against two bests, one per board. normalAfter and dailyAfter are the values in
// memory; the two keys are what the file holds, nullopt meaning that nothing was written there.
// posted lists the reports in order.
struct BestCase {
    const char* name;
    Start start;
    int cores;
    int normalAfter;
    int dailyAfter;
    std::optional<int> normalKey; // in the file after the game over
    std::optional<int> dailyKey;
    std::vector<std::string> posted;
    bool celebrates;
};

class GameOverBest : public GameOverTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(GameOverBest, TheRoundsScoreAgainstTheStagesBestIsStoredAndPosted) {
    const BestCase& c = GetParam();
    play(c.start);
    collect(c.cores);
    loseRound();
    const int stage = c.start.stage;
    // The keys count stages from 1: stage 1 is stored under NS2 and DS2.
    const std::string number = std::to_string(stage + 1);
    EXPECT_EQ(DataHolder::BestScore(stage, false), c.normalAfter);
    EXPECT_EQ(DataHolder::BestScore(stage, true), c.dailyAfter);
    EXPECT_EQ(stored("NS" + number), c.normalKey);
    EXPECT_EQ(stored("DS" + number), c.dailyKey);
    // The cores are added to the total and stored whether or not the round was a best.
    EXPECT_EQ(stored("opStatistics0"), c.start.coresCollected + c.cores);
    EXPECT_EQ(scoreLabel().text(), std::to_string(c.cores));
    EXPECT_THAT(kept(), ElementsAreArray(c.posted));

    // A new best first hides the score label, then has it back within 0.55 s together with the
    // cheer, the pulse and the particles. Without a new best the label is there from the start.
    EXPECT_EQ(scoreLabel().sceneObject().activeSelf(), !c.celebrates);
    arena->advance(0.55f);
    EXPECT_EQ(yays(), c.celebrates ? 1 : 0);
    EXPECT_EQ(pulsing(), c.celebrates);
    EXPECT_EQ(nav().highScoreParticle->activeSelf(), c.celebrates);
    EXPECT_TRUE(scoreLabel().sceneObject().activeSelf());
    // 3.05 s after the first check the particles have ended, but the pulse hasn't.
    arena->advance(2.5f);
    EXPECT_FALSE(nav().highScoreParticle->activeSelf());
    EXPECT_EQ(pulsing(), c.celebrates) << "the label pulses until the next game over";
}

// A daily round counts for both boards: 12 beats the daily 10 and the normal 8, so both are
// written and posted. A normal round touches the normal board alone. Equalling the best, 7 against
// 7, is posted but neither stored nor celebrated, and a score of 0 does nothing even against a
// best of 0. Being signed out stops the posting but not the storing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverBest,
    ::testing::Values(BestCase{"DailyRoundBeatsBothBestsOfItsStage",
                               {.mode = 1, .stage = 1, .normalBest = 8, .dailyBest = 10},
                               12,
                               12,
                               12,
                               12,
                               12,
                               {"score leaderboard_normal_mode__2 12",
                                "score leaderboard_daily_play__2 12"},
                               true},
                      BestCase{"NormalRoundBelowBothBestsRaisesNothing",
                               {.mode = 0, .stage = 1, .normalBest = 15, .dailyBest = 20},
                               12,
                               15,
                               20,
                               std::nullopt,
                               std::nullopt,
                               {},
                               false},
                      BestCase{"NormalNewBestOnTheThirdStagePostsOnce",
                               {.mode = 0, .stage = 2, .normalBest = 3},
                               5,
                               5,
                               0,
                               5,
                               std::nullopt,
                               {"score leaderboard_normal_mode__3 5"},
                               true},
                      BestCase{"EqualledBestIsPostedButNotStored",
                               {.mode = 0, .stage = 0, .normalBest = 7},
                               7,
                               7,
                               0,
                               std::nullopt,
                               std::nullopt,
                               {"score leaderboard_normal_mode__1 7"},
                               false},
                      BestCase{"ZeroCoresIsNeverABestAndPostsNothing",
                               {.mode = 1, .stage = 0},
                               0,
                               0,
                               0,
                               std::nullopt,
                               std::nullopt,
                               {},
                               false},
                      BestCase{"SignedOutTheBestIsStoredButNotPosted",
                               {.mode = 0, .stage = 0, .signedIn = false},
                               4,
                               4,
                               0,
                               4,
                               std::nullopt,
                               {},
                               true}),
    [](const auto& test) { return std::string(test.param.name); });

// Totals before the round, gains in it, and the notices expected. A notice is a pair: the kind,
// which picks the picture, and 1 if the row is in use. The flag is needed because 0 is a real
// kind, so {0, 0} is an empty row and {0, 1} is not.
struct UnlockCase {
    const char* name;
    int robotsBefore;
    int robotsInRound;
    int coresBefore;
    int coresInRound;
    RoundResults::UnlockList notices;
};

class GameOverUnlocks : public GameOverTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(GameOverUnlocks, EveryRaisedLevelFillsTheNextRowAndItsIcon) {
    const UnlockCase& c = GetParam();
    // A best of 100 is out of reach of these rounds, so a cheer can come from an unlock alone.
    play({.normalBest = 100, .robotsDestroyed = c.robotsBefore, .coresCollected = c.coresBefore});
    destroyRobots(c.robotsInRound);
    collect(c.coresInRound);
    loseRound();
    EXPECT_EQ(nav().unlockList, c.notices);
    bool anyNotice = false;
    for (std::size_t r = 0; r < c.notices.size(); ++r) {
        SCOPED_TRACE(r);
        const bool shown = c.notices[r][1] == 1;
        anyNotice = anyNotice || shown;
        const sky::SpriteRenderer& icon = *nav().unlockNotices[r];
        ASSERT_EQ(icon.sceneObject().activeSelf(), shown);
        if (shown) {
            EXPECT_EQ(icon.texture, nav().noticePictures[std::size_t(c.notices[r][0])]);
            EXPECT_NE(icon.texture, nullptr);
        }
    }
    arena->advance(0.55f);
    // One cheer, however many rows are filled.
    EXPECT_EQ(yays(), anyNotice ? 1 : 0);
    EXPECT_FALSE(pulsing()) << "an unlock alone is no new best";

    nav().menuPos = 0; // play again hides the notices
    // Return confirms the highlighted row, which is why menuPos is set first.
    arena->press(sky::Key::Return);
    for (std::size_t r = 0; r < c.notices.size(); ++r) {
        EXPECT_FALSE(nav().unlockNotices[r]->sceneObject().activeSelf()) << r;
    }
}

// A level is raised when the total reaches it in this round: 299 + 1 = 300 robots, 149 + 1 = 150
// cores or 150 + 10 = 160 cores. In the last case 149 + 11 = 160 reaches 150 and 160 at once,
// which with the robots makes four notices for three rows; they fill in the order of their kind,
// so kind 3 is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverUnlocks,
    ::testing::Values(
        UnlockCase{"NothingRaised", 10, 5, 10, 5, {}},
        UnlockCase{"Robots299To300ASkinAndACharacter", 299, 1, 0, 0, {{{0, 1}, {1, 1}, {0, 0}}}},
        UnlockCase{"Cores150To160APowerUp", 0, 0, 150, 10, {{{3, 1}, {0, 0}, {0, 0}}}},
        UnlockCase{"Cores149To150AStage", 0, 0, 149, 1, {{{2, 1}, {0, 0}, {0, 0}}}},
        UnlockCase{"FourRaisedFillThreeRowsWithoutThePowerUp",
                   299,
                   1,
                   149,
                   11,
                   {{{0, 1}, {1, 1}, {2, 1}}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameOverTest, AchievementsOfTheScoreAndOfEveryCharacterAreReported) {
    play({.robotsDestroyed = 419});
    destroyRobots(1);
    collect(25);
    loseRound();
    // 419 + 1 = 420 robots and a score of 25 earn three achievements. ElementsAre checks the order
    // too: the score goes out first.
    EXPECT_THAT(kept(), ElementsAre("score leaderboard_normal_mode__1 25",
                                    "achievement achievement_quorvans_unite 100",
                                    "achievement achievement_you_can_do_it 100",
                                    "achievement achievement_dont_hide_run 100"));
    EXPECT_EQ(stored("scoreAchievement"), 25);
}

TEST_F(GameOverTest, ASecondGameOverOfTheSameRoundDoesNothing) {
    play({.robotsDestroyed = 299});
    destroyRobots(1);
    collect(3);
    loseRound();
    const std::vector<std::string> first = kept();
    const RoundResults::UnlockList notices = nav().unlockList;
    arena->advance(1.0f);
    // Another panel is opened first, so a second game over that opened its own would show in
    // menuID.
    nav().NextMenu(InGame_Navigation::kScoresPanel);
    // Called directly; gameOverCount has to stay 1, and nothing may be sent or cheered again.
    nav().GameOver();
    arena->advance(1.0f);
    EXPECT_EQ(kept(), first);
    EXPECT_EQ(nav().gameOverCount, 1);
    EXPECT_EQ(nav().unlockList, notices);
    EXPECT_EQ(nav().menuID, InGame_Navigation::kScoresPanel);
    EXPECT_EQ(yays(), 1);
}

// The window closed or the process stopped during the abduction: the arena goes before its
// game over, and the round's result still reaches the store.
TEST_F(GameOverTest, ARoundCaughtWhenTheArenaGoesIsStored) {
    play({.normalBest = 3, .coresCollected = 10});
    collect(5);
    catchCharacter();
    // Makes sure the game over hasn't come yet, so what is read below was written as the arena
    // went.
    ASSERT_EQ(nav().menuID, InGame_Navigation::kRound);
    arena.reset();
    EXPECT_EQ(stored("NS1"), 5);
    // 10 cores from before and 5 from the round.
    EXPECT_EQ(stored("opStatistics0"), 15);
    EXPECT_EQ(stored("opStatistics1"), 1) << "the round lost to robot type 1";
}

TEST_F(GameOverTest, ARoundSavedDuringItsAbductionOpensNoMenuAndIsSavedOnce) {
    play({.normalBest = 3});
    collect(5);
    catchCharacter();
    // From here on the best in DataHolder is already 5. The later game over can't find a new best
    // by comparing, as 5 isn't above 5, so the verdict of this first save has to last until the
    // cheer and the pulse.
    nav().SaveRoundResult();
    EXPECT_EQ(stored("NS1"), 5);
    EXPECT_EQ(nav().menuID, InGame_Navigation::kRound);
    EXPECT_FALSE(nav().m_Menus[InGame_Navigation::kGameOverPanel]->activeSelf());

    arena->advance(1.05f); // the game over itself still shows the new best
    arena->step();
    EXPECT_EQ(nav().menuID, InGame_Navigation::kGameOverPanel);
    EXPECT_EQ(DataHolder::BestScore(0, false), 5);
    // A single entry: the save and the game over together post the score once.
    EXPECT_THAT(kept(), ElementsAre("score leaderboard_normal_mode__1 5"));
    arena->advance(0.55f);
    EXPECT_EQ(yays(), 1);
    EXPECT_TRUE(pulsing());
}

TEST_F(GameOverTest, TheNextRoundWithoutABestStopsThePulse) {
    play({});
    // With a best of 0, 2 cores make a new one, which starts the pulse that the next round has to
    // stop.
    collect(2);
    loseRound();
    arena->advance(3.5f);
    ASSERT_TRUE(pulsing());
    nav().menuPos = 0;
    // Play again starts the next round in the same arena, so the label still carries the first
    // round's pulse.
    arena->press(sky::Key::Return);
    ASSERT_EQ(nav().menuID, InGame_Navigation::kRound);
    arena->advance(3.0f);
    loseRound();
    EXPECT_FALSE(pulsing());
    // A pulse stopped halfway must not leave the label at an odd size.
    EXPECT_EQ(scoreLabel().transform().localScale(), sky::Vec3(1.0f));
    EXPECT_EQ(scoreLabel().text(), "0");
    // Still the first round's entry alone, as a score of 0 isn't posted.
    EXPECT_THAT(kept(), ElementsAre("score leaderboard_normal_mode__1 2"));
}

TEST_F(GameOverTest, TheCheerFollowsTheStoredEffectsVolumeFromTheStart) {
    for (const int effects : {0, 4, 10}) {
        SCOPED_TRACE(effects);
        arena.reset();
        // The volume is set during setup, so the sounds have to take it up at the start, with no
        // change made in a settings panel.
        arena.emplace([&](sky::World&) { DataHolder::op_Settings[2] = effects; });
        const sky::RecordingSoundPool& sounds = sky::recordingSoundPool(arena->world.platform());
        // Each volume step gives the cheer 0.025 and the click 0.05: 4 makes 0.1 and 0.2, and 10
        // makes 0.25 and 0.5.
        EXPECT_FLOAT_EQ(sounds.sound(nav().soundYay)->left, float(effects) * 0.025f);
        EXPECT_FLOAT_EQ(sounds.sound(nav().soundMenu)->left, float(effects) * 0.05f);
    }
}

TEST_F(GameOverTest, DailyModeGreysPlayAgainAndThePauseListEndsWithBack) {
    play({.mode = 1});
    loseRound();
    EXPECT_EQ(nav().m_GameOver[0]->colour.r, 0.5f);
    EXPECT_FALSE(nav().m_PauseSettings[0]->sceneObject().activeSelf());
    // The last settings row shows string 0 here, the text of the back entries, and not the string
    // it has in a normal round.
    EXPECT_EQ(nav().m_Settings[5]->text(), nav().stringList[0]);
    EXPECT_TRUE(nav().m_Menus[InGame_Navigation::kGameOverPanel]->activeSelf());
    EXPECT_FALSE(nav().m_Menus[InGame_Navigation::kRound]->activeSelf());
}

// A round and the texts its panel should show. destroyed keeps types 1 to 5 at indices 0 to 4, and
// goal is empty together with nextUnlock.
struct DetailsCase {
    const char* name;
    Start start;
    int cores;
    std::array<int, 5> destroyed; // in the round, by robot type
    std::string best;
    std::string nextUnlock; // its kind, none once everything is unlocked
    std::string goal;
};

class GameOverDetails : public GameOverTest, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(GameOverDetails, TellTheStagesBestTheRobotsByTypeAndTheNearestUnlock) {
    const DetailsCase& c = GetParam();
    play(c.start);
    collect(c.cores);
    // Types count from 1 and the array from 0, hence type - 1.
    for (int type = 1; type <= 5; ++type) {
        for (int i = 0; i < c.destroyed[std::size_t(type - 1)]; ++i) {
            DataHolder::AddStatistic(DataHolder::DestroyedIndex(type));
        }
    }
    loseRound();
    EXPECT_EQ(nav().stageBestText->text(), c.best);
    EXPECT_EQ(nav().destroyedCaption->text(), "Robots destroyed");
    for (std::size_t t = 0; t < 5; ++t) {
        EXPECT_EQ(nav().destroyedCounts[t]->text(), std::to_string(c.destroyed[t]))
            << "type " << t + 1;
    }
    // With nothing left to unlock the heading itself changes, and the kind and goal labels must be
    // emptied.
    EXPECT_EQ(nav().nextUnlockText->text(),
              c.nextUnlock.empty() ? "Everything is unlocked!" : "Next unlock");
    EXPECT_EQ(nav().nextUnlockKind->text(), c.nextUnlock);
    EXPECT_EQ(nav().nextUnlockGoal->text(), c.goal);
}

// The goal shows the running total, while the counts by type show the round alone: 50 robots
// before and 3 + 2 + 1 in the round give 56/60 beside 3, 2, 0, 0 and 1. Cores add up the same way,
// 150 + 3 = 153. The daily case shows 4, the daily best, and not the normal 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverDetails,
    ::testing::Values(DetailsCase{"NewBest",
                                  {.normalBest = 2},
                                  5,
                                  {1, 0, 2, 0, 0},
                                  "New best!",
                                  "Power-up",
                                  "Collect 80 cores  5/80"},
                      DetailsCase{"BelowTheBest",
                                  {.stage = 1, .normalBest = 10, .coresCollected = 150},
                                  3,
                                  {0, 0, 0, 0, 0},
                                  "Best on this stage: 10",
                                  "Power-up",
                                  "Collect 160 cores  153/160"},
                      DetailsCase{"ADailyBestCountsForTheDailyBoard",
                                  {.mode = 1, .normalBest = 20, .dailyBest = 4},
                                  3,
                                  {0, 0, 0, 0, 0},
                                  "Best on this stage: 4",
                                  "Power-up",
                                  "Collect 80 cores  3/80"},
                      DetailsCase{"RobotsBeforeTheRoundAreNotItsOwn",
                                  {.normalBest = 9, .robotsDestroyed = 50},
                                  0,
                                  {3, 2, 0, 0, 1},
                                  "Best on this stage: 9",
                                  "Character",
                                  "Destroy 60 robots  56/60"},
                      DetailsCase{"EverythingUnlocked",
                                  {.normalBest = 9, .robotsDestroyed = 500, .coresCollected = 400},
                                  0,
                                  {0, 0, 0, 0, 0},
                                  "Best on this stage: 9",
                                  "",
                                  ""}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
