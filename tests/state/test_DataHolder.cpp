/*
 * Exercises the game's process-wide state: settings, statistics, best scores, round flags and the
 * unlocks worked out from them. DataHolder is reached through static members, so what one test
 * writes would still be there for the next, and the fixture resets it on both sides of a test.
 * Several tests fill raw slots of op_Statistics and then read derived values, which checks the
 * slot layout together with the arithmetic. SetEveryValue serves the two reset tests, which need a
 * state where a missed value shows.
 */
#include "state/DataHolder.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace skylorn {
namespace {

class DataHolderTest : public ::testing::Test {
protected:
    void SetUp() override { DataHolder::Reset(); }
    void TearDown() override { DataHolder::Reset(); }
};

// The numbered properties count stages from 1 while BestScore counts from 0, so NormalScore3 and
// BestScore(2, false) are one slot; the flag picks the daily scores. Stage 2 is left unset at
// first, so a write landing in a neighbour's slot shows as something other than 0.
TEST_F(DataHolderTest, ScorePropertiesMapStagesToTheirOwnSlot) {
    DataHolder::NormalScore1(11);
    DataHolder::NormalScore3(33);
    DataHolder::DailyScore1(44);
    DataHolder::DailyScore3(66);
    EXPECT_EQ(DataHolder::NormalScore1(), 11);
    EXPECT_EQ(DataHolder::NormalScore2(), 0);
    EXPECT_EQ(DataHolder::NormalScore3(), 33);
    EXPECT_EQ(DataHolder::DailyScore1(), 44);
    EXPECT_EQ(DataHolder::DailyScore2(), 0);
    EXPECT_EQ(DataHolder::DailyScore3(), 66);
    EXPECT_EQ(DataHolder::BestScore(0, false), 11);
    EXPECT_EQ(DataHolder::BestScore(2, false), 33);
    EXPECT_EQ(DataHolder::BestScore(2, true), 66);
    DataHolder::BestScore(1, true, 55);
    EXPECT_EQ(DataHolder::DailyScore2(), 55);
    EXPECT_EQ(DataHolder::NormalScore2(), 0);
    DataHolder::DailyScore2(0);
    DataHolder::NormalScore1(0);
    DataHolder::NormalScore3(0);
    DataHolder::DailyScore1(0);
    DataHolder::DailyScore3(0);
}

// Cases sit on both sides of a threshold: 79 cores give no power-up and 80 give one, 149 give no
// extra stage and 150 give one. A negative count unlocks nothing, and 5000 gives no more than 320.
TEST_F(DataHolderTest, StagesAndPowerUpsUnlockByCoresCollected) {
    struct Case {
        int cores;
        int stages;
        int powerUps;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{79, 0, 0}, Case{80, 0, 1}, Case{149, 0, 1}, Case{150, 1, 1},
          Case{300, 2, 3}, Case{320, 2, 4}, Case{5000, 2, 4}, Case{-7, 0, 0}}) {
        DataHolder::op_Statistics[0] = c.cores;
        EXPECT_EQ(DataHolder::UnlockedStages(), c.stages) << c.cores;
        EXPECT_EQ(DataHolder::UnlockedPowerUps(), c.powerUps) << c.cores;
        // The count leaves out stage 0, which is open from the start: at 150 cores it is 1, so
        // stages 0 and 1 are open and 2 is not.
        for (int stage = 0; stage <= 2; ++stage) {
            EXPECT_EQ(DataHolder::StageUnlocked(stage), stage <= c.stages) << c.cores;
        }
    }
}

// The same number goes to each of the five types, so 12 per type is 60 robots in all and raises
// the character count to 2, while 84 per type is 420 and reaches its top of 8.
TEST_F(DataHolderTest, SkinsAndCharactersUnlockByRobotsOfEveryType) {
    struct Case {
        int perType; // robots destroyed of each of the five types
        int skins;
        int characters;
    };
    for (const Case c : {Case{0, 0, 1}, Case{11, 0, 1}, Case{12, 0, 2}, Case{20, 1, 2},
                         Case{84, 4, 8}, Case{1000, 4, 8}}) {
        for (int type = 1; type <= 5; ++type) {
            DataHolder::op_Statistics[DataHolder::DestroyedIndex(type)] = c.perType;
        }
        EXPECT_EQ(DataHolder::RobotsDestroyed(), 5 * c.perType);
        EXPECT_EQ(DataHolder::UnlockedSkins(), c.skins) << c.perType;
        EXPECT_EQ(DataHolder::UnlockedCharacters(), c.characters) << c.perType;
        EXPECT_TRUE(DataHolder::CharacterUnlocked(0));
        EXPECT_TRUE(DataHolder::CharacterUnlocked(1));
        EXPECT_TRUE(DataHolder::CharacterUnlocked(c.characters)) << c.perType;
        // The count is also the highest open index. At the top count this asks for character 9,
        // which has to be refused as well.
        EXPECT_FALSE(DataHolder::CharacterUnlocked(c.characters + 1)) << c.perType;
    }
}

TEST_F(DataHolderTest, RoundsLostAreTheOddStatisticsAndTheDestroyedOnesAreNot) {
    // Slot 0 holds cores; after it each robot type has a pair, rounds lost to it and then its
    // destroyed count. Type 5 thus has its losses in slot 2 * 5 - 1 = 9, and the odd slots add up
    // to 1 + 2 + 3 + 4 + 5 = 15.
    DataHolder::op_Statistics = {7, 1, 100, 2, 100, 3, 100, 4, 100, 5, 100};
    EXPECT_EQ(DataHolder::RoundsPlayed(), 15);
    EXPECT_EQ(DataHolder::RobotsDestroyed(), 500);
    EXPECT_EQ(DataHolder::RoundsLostToIndex(5), 9);
    EXPECT_EQ(DataHolder::RoundsLostToIndex(3), 5);
}

TEST_F(DataHolderTest, AverageNeedsACoreAndALostRound) {
    EXPECT_EQ(DataHolder::AverageCoresPerRound(), 0.0);
    DataHolder::op_Statistics[0] = 10;
    EXPECT_EQ(DataHolder::AverageCoresPerRound(), 0.0);
    DataHolder::op_Statistics[1] = 3;
    // 10 cores over 3 lost rounds is 3.333..., expected with two decimals. Without a lost round
    // there is nothing to divide by, and the result is 0.
    EXPECT_DOUBLE_EQ(DataHolder::AverageCoresPerRound(), 3.33);
    DataHolder::op_Statistics[0] = 0;
    EXPECT_EQ(DataHolder::AverageCoresPerRound(), 0.0);
}

TEST_F(DataHolderTest, FirstLaunchSettingsFollowTheSystemLanguageAndTheGamepad) {
    using Settings = std::array<int, 7>;
    struct Case {
        const char* language;
        bool gamepad;
        Settings settings;
    };
    // Slot 1 follows the language and slot 4 the gamepad, 3 with one and 0 without. A tag with a
    // region is recognised too, and a language without a value of its own, such as de, gets 0.
    for (const Case& c : {Case{"es", true, Settings{0, 2, 10, 10, 3, 0, 2}},
                          Case{"fr", false, Settings{0, 3, 10, 10, 0, 0, 2}},
                          Case{"it-IT", false, Settings{0, 4, 10, 10, 0, 0, 2}},
                          Case{"pt-BR", true, Settings{0, 1, 10, 10, 3, 0, 2}},
                          Case{"de", false, Settings{0, 0, 10, 10, 0, 0, 2}},
                          Case{"", false, Settings{0, 0, 10, 10, 0, 0, 2}}}) {
        EXPECT_EQ(DataHolder::FirstLaunchSettings(c.language, c.gamepad), c.settings) << c.language;
    }
}

TEST_F(DataHolderTest, FirstLaunchSettingsLieWithinTheirLimits) {
    const auto settings = DataHolder::FirstLaunchSettings("es", true);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        EXPECT_GE(settings[i], DataHolder::kSettingLimits[i].min) << i;
        EXPECT_LE(settings[i], DataHolder::kSettingLimits[i].max) << i;
    }
}

TEST_F(DataHolderTest, LoadingAScenePassesEveryValueOnUntouched) {
    sky::World world;
    world.addScene("scene_Main", [](sky::World&) {});
    world.addScene("scene_stageBase", [](sky::World&) {});
    world.loadSceneNow("scene_Main");
    DataHolder::op_Settings[6] = 7;
    DataHolder::op_Statistics[4] = 12;
    DataHolder::GameMode(1);
    DataHolder::GameStage(2);
    DataHolder::FirstPlay(false);
    DataHolder::TiltCenter({0.25f, -0.5f});
    world.loadScene("scene_stageBase");
    world.step(1.0f / 60.0f);
    // ASSERT, because the values below would prove nothing if the scene had not changed.
    ASSERT_EQ(world.sceneName(), "scene_stageBase");
    EXPECT_EQ(DataHolder::op_Settings[6], 7);
    EXPECT_EQ(DataHolder::op_Statistics[4], 12);
    EXPECT_EQ(DataHolder::GameMode(), 1);
    EXPECT_EQ(DataHolder::GameStage(), 2);
    EXPECT_FALSE(DataHolder::FirstPlay());
    EXPECT_EQ(DataHolder::TiltCenter(), sky::Vec2(0.25f, -0.5f));
}

TEST_F(DataHolderTest, HugeStoredStatisticsDoNotOverflowTheSums) {
    DataHolder::op_Statistics.fill(std::numeric_limits<int>::max());
    // Five counts at the integer limit do not fit an int, where signed overflow is undefined, so
    // the sum has to stop at the limit.
    EXPECT_EQ(DataHolder::RobotsDestroyed(), std::numeric_limits<int>::max());
    EXPECT_EQ(DataHolder::UnlockedSkins(), 4);
    EXPECT_EQ(DataHolder::UnlockedCharacters(), 8);
}

TEST_F(DataHolderTest, CountingPastTheLargestIntegerStaysThere) {
    DataHolder::op_Statistics[6] = std::numeric_limits<int>::max() - 1;
    DataHolder::AddStatistic(6);
    EXPECT_EQ(DataHolder::op_Statistics[6], std::numeric_limits<int>::max());
    DataHolder::AddStatistic(6);
    EXPECT_EQ(DataHolder::op_Statistics[6], std::numeric_limits<int>::max());
    DataHolder::AddStatistic(0);
    EXPECT_EQ(DataHolder::op_Statistics[0], 1);
}

// Every value away from where a process starts it, as a test or a round leaves them.
void SetEveryValue(sky::SceneObject& character) {
    DataHolder::op_Settings.fill(3);
    DataHolder::op_Options.fill(2);
    DataHolder::op_Statistics.fill(9);
    DataHolder::player01 = &character;
    DataHolder::conectedGPG = true;
    DataHolder::GamePaused(true);
    DataHolder::GameOver(true);
    DataHolder::CanControl(true);
    DataHolder::NucleoTotal(77);
    DataHolder::FirstAccess(true);
    DataHolder::FirstPlay(false);
    DataHolder::GameMode(1);
    DataHolder::GameStage(2);
    DataHolder::TiltCenter({0.5f, -0.5f});
    for (int stage = 0; stage < 3; ++stage) {
        // The offsets keep stage 0 away from 0 too: 10, 11 and 12 for normal scores, 20, 21 and 22
        // for daily ones.
        DataHolder::BestScore(stage, false, 10 + stage);
        DataHolder::BestScore(stage, true, 20 + stage);
    }
}

TEST_F(DataHolderTest, ResetPutsEveryValueBackAsAProcessStartsWithIt) {
    sky::World world;
    SetEveryValue(world.createObject("player01"));
    DataHolder::Reset();
    EXPECT_EQ(DataHolder::op_Settings, (std::array<int, 7>{}));
    EXPECT_EQ(DataHolder::op_Options, (std::array<int, 3>{}));
    EXPECT_EQ(DataHolder::op_Statistics, (std::array<int, 11>{}));
    EXPECT_EQ(DataHolder::player01, nullptr);
    EXPECT_FALSE(DataHolder::conectedGPG);
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_FALSE(DataHolder::GameOver());
    EXPECT_FALSE(DataHolder::CanControl());
    EXPECT_EQ(DataHolder::NucleoTotal(), 0);
    EXPECT_FALSE(DataHolder::FirstAccess());
    // The one flag that starts out true, which is why SetEveryValue puts it to false.
    EXPECT_TRUE(DataHolder::FirstPlay());
    EXPECT_EQ(DataHolder::GameMode(), 0);
    EXPECT_EQ(DataHolder::GameStage(), 0);
    EXPECT_EQ(DataHolder::TiltCenter(), sky::Vec2(0.0f, 0.0f));
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_EQ(DataHolder::BestScore(stage, false), 0) << stage;
        EXPECT_EQ(DataHolder::BestScore(stage, true), 0) << stage;
    }
}

TEST_F(DataHolderTest, ResetRoundClearsTheRoundsFlagsAndNothingElse) {
    sky::World world;
    SetEveryValue(world.createObject("player01"));
    DataHolder::ResetRound();
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_FALSE(DataHolder::GameOver());
    // SetEveryValue left this true and it has to stay so, where Reset would make it false.
    EXPECT_TRUE(DataHolder::CanControl());
    EXPECT_EQ(DataHolder::GameStage(), 2);
    EXPECT_EQ(DataHolder::op_Statistics[0], 9);
    EXPECT_NE(DataHolder::player01, nullptr);
}

} // namespace
} // namespace skylorn
