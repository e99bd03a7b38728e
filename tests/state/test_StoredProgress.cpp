/*
 * Runs StoredProgress against real SQLite files and checks what Load puts into DataHolder and what
 * Load and the save calls leave in the file. A missing FirstAccess key makes Load treat the run as
 * a first start: it moves old keys to their new names and writes defaults. With the key present it
 * reads the stored values and replaces unusable ones by defaults. Tests therefore put keys or
 * damage into the file first, then call Load, then look at memory and the file, often through a
 * second store that sees just what was really written.
 */
#include "state/StoredProgress.h"

#include "core/log.h"
#include "platform/app_display.h"
#include "sqlite/sqlite_key_value_store.h"
#include "state/DataHolder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skylorn {
namespace {

using Settings = std::array<int, 7>;

// DataHolder and the captured log are shared by the whole process, so both are put back around a
// test; the log must hold just this test's lines, since some tests count them.
class StoredProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataHolder::Reset();
        sky::setLogCapture(true);
        sky::clearCapturedLog();
    }
    void TearDown() override {
        DataHolder::Reset();
        sky::setLogCapture(false);
        sky::clearCapturedLog();
    }

    // What a later start in another process finds in the file.
    sky::SqliteKeyValueStore reopen() const { return sky::SqliteKeyValueStore(file); }

    // The order of these members matters: file needs folder, and store needs file. Destruction
    // runs backwards, so the store goes before the folder object does.
    skytest::TempFolder folder;
    std::filesystem::path file = folder.path() / "skylorn.db";
    sky::SqliteKeyValueStore store{file};
};

// The value in memory that a key is loaded into.
int InMemory(const std::string& key) {
    const std::array<std::pair<const char*, int>, 6> scores{{{"NS1", DataHolder::NormalScore1()},
                                                             {"NS2", DataHolder::NormalScore2()},
                                                             {"NS3", DataHolder::NormalScore3()},
                                                             {"DS1", DataHolder::DailyScore1()},
                                                             {"DS2", DataHolder::DailyScore2()},
                                                             {"DS3", DataHolder::DailyScore3()}}};
    for (const auto& [name, value] : scores) {
        if (key == name) {
            return value;
        }
    }
    // Other keys must be opStatistics plus an index: "opStatistics10" leaves "10" and so reads
    // op_Statistics[10]. The check is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    const std::string prefix = "opStatistics";
    EXPECT_EQ(key.rfind(prefix, 0), 0u) << key;
    return DataHolder::op_Statistics[std::stoul(key.substr(prefix.size()))];
}

TEST_F(StoredProgressTest, FirstStartOnASpanishSystemWithAGamepadWritesItsDefaultsAtOnce) {
    StoredProgress::Load(store, "es", true);
    EXPECT_TRUE(DataHolder::FirstAccess());
    // Place 1 is the language, 2 for Spanish, and place 4 is the control scheme, 3 because a pad
    // is present; without a pad the default there is 0.
    const Settings expected{0, 2, 10, 10, 3, 0, 2};
    EXPECT_EQ(DataHolder::op_Settings, expected);

    // Before any round: a crash now still starts the next run with these settings.
    sky::SqliteKeyValueStore later = reopen();
    // In the file 1 means that a first start is complete, while DataHolder::FirstAccess() is still
    // true for this run.
    EXPECT_EQ(later.getInt("FirstAccess"), 1);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(later.hasKey(StoredProgress::SettingKey(i))) << i;
        EXPECT_EQ(later.getInt(StoredProgress::SettingKey(i)), expected[std::size_t(i)]) << i;
    }
    for (const char* key :
         {"opOptions0", "opOptions1", "opOptions2", "tiltCenterX", "tiltCenterY"}) {
        EXPECT_TRUE(later.hasKey(key)) << key;
    }
    DataHolder::Reset();
    // Language and pad differ from the first start, so defaults worked out again would give scheme
    // 0 and not the stored 3.
    StoredProgress::Load(later, "fr", false);
    EXPECT_FALSE(DataHolder::FirstAccess());
    EXPECT_EQ(DataHolder::op_Settings, expected) << "the later start reads what the first wrote";
}

TEST_F(StoredProgressTest, AFirstStartSteersWithTheKeysOnlyWithoutAPadOrATouchScreen) {
    struct Case {
        bool firstStart;
        bool gamepad;
        bool touchScreen;
        bool keys;
    };
    // The last case has neither pad nor touch screen and still keeps its scheme, because it isn't
    // a first start.
    for (const Case c : {Case{true, false, false, true}, Case{true, true, false, false},
                         Case{true, false, true, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstStart << " pad " << c.gamepad
                                        << " touch " << c.touchScreen);
        DataHolder::Reset();
        // A file per case, such as case100 for a first start without pad or touch screen; in a
        // shared file the marker of an earlier case would turn the next one into a later start.
        sky::SqliteKeyValueStore fresh(folder.path() /
                                       ("case" + std::to_string(c.firstStart) +
                                        std::to_string(c.gamepad) + std::to_string(c.touchScreen)));
        StoredProgress::Load(fresh, "en", c.gamepad);
        if (!c.firstStart) {
            // The first Load left the marker in the file; SaveOptions ends the first access in
            // memory, and the second Load then runs as a later start.
            StoredProgress::SaveOptions(fresh);
            StoredProgress::Load(fresh, "en", c.gamepad);
        }
        const int before = DataHolder::op_Settings[4];
        EXPECT_EQ(StoredProgress::ChooseKeysOnFirstStart(fresh, c.gamepad, c.touchScreen), c.keys);
        const int expected = c.keys ? DataHolder::kControlKeys : before;
        EXPECT_EQ(DataHolder::op_Settings[4], expected);
        EXPECT_EQ(fresh.getInt(StoredProgress::SettingKey(4)), expected) << "stored at once";
    }
}

struct MigrationCase {
    const char* name;
    std::vector<std::pair<std::string, int>> before;
    // Each key afterwards (none: absent) and, for new keys, the value now in memory.
    std::vector<std::pair<std::string, std::optional<int>>> after;
};

// GoogleTest finds this by argument type and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const MigrationCase& c, std::ostream* out) {
    *out << c.name;
}

class Migration : public StoredProgressTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(Migration, MovesOnlyTheOldKeysThatExist) {
    // The old keys go in without FirstAccess, so Load takes the file for one that hasn't been
    // migrated.
    for (const auto& [key, value] : GetParam().before) {
        store.setInt(key, value);
    }
    StoredProgress::Load(store, "en", false);
    sky::SqliteKeyValueStore later = reopen();
    for (const auto& [key, value] : GetParam().after) {
        // No value stands for a key that must be absent: an old one that was moved, or a new one
        // that had no source.
        if (!value) {
            EXPECT_FALSE(later.hasKey(key)) << key;
            continue;
        }
        // An absent key reads as -99, so a case that expects 0, such as the negative old value,
        // can't pass by the key being missing.
        EXPECT_EQ(later.getInt(key, -99), *value) << key;
        // Old names that stay in the file aren't loaded, and InMemory knows just the new names.
        if (!key.starts_with("score") && !key.starts_with("stats")) {
            EXPECT_EQ(InMemory(key), *value) << key;
        }
    }
    EXPECT_EQ(later.getInt("FirstAccess"), 1);
}

// statsBotN_S goes to index 1 + 2 * (N - 1) + S: statsBot3_1 gives 1 + 4 + 1 = 6 and statsBot5_1
// gives 10, while statsCoreTotal takes 0. Names must match in upper and lower case: normal bests
// use int and daily bests Int, and the swapped spellings stay where they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, Migration,
    ::testing::Values(
        MigrationCase{"RobotType3Destroyed",
                      {{"statsBot3_1", 7}},
                      {{"opStatistics6", 7}, {"statsBot3_1", std::nullopt}}},
        MigrationCase{"EveryStatisticToItsIndex",
                      {{"statsCoreTotal", 321},
                       {"statsBot1_0", 1},
                       {"statsBot1_1", 2},
                       {"statsBot5_0", 9},
                       {"statsBot5_1", 10}},
                      {{"opStatistics0", 321},
                       {"opStatistics1", 1},
                       {"opStatistics2", 2},
                       {"opStatistics9", 9},
                       {"opStatistics10", 10},
                       {"statsCoreTotal", std::nullopt},
                       {"statsBot5_1", std::nullopt}}},
        MigrationCase{"NormalBestsWithLowerCaseInt",
                      {{"scoreLocal01int00", 4}, {"scoreLocal03int00", 31}},
                      {{"NS1", 4}, {"NS3", 31}, {"scoreLocal01int00", std::nullopt}}},
        MigrationCase{"DailyBestsWithUpperCaseInt",
                      {{"scoreCoin02Int00", 12}},
                      {{"DS2", 12}, {"scoreCoin02Int00", std::nullopt}, {"DS1", std::nullopt}}},
        MigrationCase{"AnotherSpellingIsNotTheOldKey",
                      {{"scoreLocal01Int00", 5}, {"scoreCoin01int00", 6}},
                      {{"scoreLocal01Int00", 5},
                       {"scoreCoin01int00", 6},
                       {"NS1", std::nullopt},
                       {"DS1", std::nullopt}}},
        MigrationCase{"AbsentOldKeysWriteNothing",
                      {},
                      {{"NS1", std::nullopt}, {"opStatistics0", std::nullopt}}},
        MigrationCase{"AMoveCommittedBeforeACrashIsKept",
                      {{"opStatistics0", 40}, {"NS2", 8}},
                      {{"opStatistics0", 40}, {"NS2", 8}}},
        MigrationCase{
            "ANegativeOldValueArrivesAsZero", {{"statsBot2_0", -3}}, {{"opStatistics3", 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoredProgressTest, AFirstStartRunAgainAfterACrashMovesNothingTwice) {
    store.setInt("statsCoreTotal", 90);
    store.setInt("scoreLocal02int00", 14);
    StoredProgress::Load(store, "en", false);
    store.deleteKey("FirstAccess");    // as if the process died before the marker
    store.setInt("opStatistics0", 95); // and a round was saved meanwhile
    DataHolder::Reset();
    StoredProgress::Load(store, "en", false);
    // The first run moved 90 and deleted its old key, so the second migration finds no source and
    // leaves the newer 95 alone.
    EXPECT_EQ(DataHolder::op_Statistics[0], 95);
    EXPECT_EQ(DataHolder::NormalScore2(), 14);
    EXPECT_FALSE(store.hasKey("statsCoreTotal"));
    EXPECT_EQ(store.getInt("FirstAccess"), 1);
}

TEST_F(StoredProgressTest, AMigrationTheFileRefusesKeepsTheOldKeysForTheNextStart) {
    store.setInt("statsBot4_1", 6);
    // The trigger is made through a second connection but becomes part of the database file, so it
    // also stops deletes made by store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE DELETE ON entries "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Deleting the old key fails, and the checks below require the rest of the move to be absent
    // from the file too: no new key and no marker. A new key left beside the old one would be half
    // a migration.
    StoredProgress::Load(store, "en", false);
    EXPECT_EQ(DataHolder::op_Statistics[8], 6) << "this run still has the value";
    EXPECT_EQ(store.getInt("statsBot4_1"), 6);
    EXPECT_FALSE(store.hasKey("opStatistics8"));
    EXPECT_FALSE(store.hasKey("FirstAccess")) << "so the next start migrates again";
    // With the trigger gone, the same migration must succeed from the untouched old key.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    DataHolder::Reset();
    StoredProgress::Load(store, "en", false);
    EXPECT_EQ(store.getInt("opStatistics8"), 6);
    EXPECT_FALSE(store.hasKey("statsBot4_1"));
}

TEST_F(StoredProgressTest, MissingKeysOfALaterStartReadAsTheirFirstStartDefaults) {
    store.setInt("FirstAccess", 1);
    // Just the marker is in the file. The defaults still depend on the arguments: Italian gives
    // language 4, and the pad gives scheme 3.
    StoredProgress::Load(store, "it", true);
    EXPECT_FALSE(DataHolder::FirstAccess());
    EXPECT_EQ(DataHolder::op_Settings, (Settings{0, 4, 10, 10, 3, 0, 2}));
    EXPECT_EQ(StoredProgress::ScoreAchievement(store), 15);
}

struct StoredValueCase {
    const char* name;
    std::vector<std::pair<std::string, sky::StoredValue>> stored;
    // A function rather than a value, because it must read DataHolder after Load has run.
    std::function<int()> loaded;
    int expected;
};

void PrintTo(const StoredValueCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredValues : public StoredProgressTest,
                     public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValues, OutOfRangeFallBackToTheirDefaults) {
    sky::KeyValueBatch batch;
    // Marks a later start, so Load checks the stored values and doesn't begin with a migration.
    batch.setInt("FirstAccess", 1);
    for (const auto& [key, value] : GetParam().stored) {
        // Stored with the type the case holds, so that text can sit under a key that should be an
        // integer.
        if (const int* i = std::get_if<int>(&value)) {
            batch.setInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            batch.setFloat(key, *f);
        } else {
            batch.setString(key, std::get<std::string>(value));
        }
    }
    ASSERT_TRUE(store.apply(batch));
    StoredProgress::Load(store, "pt", false);
    EXPECT_EQ(GetParam().loaded(), GetParam().expected);
}

int Setting(int i) {
    return DataHolder::op_Settings[std::size_t(i)];
}
int Option(int i) {
    return DataHolder::op_Options[std::size_t(i)];
}
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A value outside its range gets the default and isn't moved to the nearest bound: delay 11
// becomes 2, though 10 is accepted. Options are also held against the statistics in the same file:
// power-up 1 falls to 0 at 79 cores and stays at 80, character 2 changes between 59 and 60, and
// skin 1 between 99 and 100. Power-up 5 and character 9 fall to 0 even with 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(
        StoredValueCase{
            "LanguageBeyondTheFive", {{"opSettings1", 5}}, [] { return Setting(1); }, 1},
        StoredValueCase{"NegativeLanguage", {{"opSettings1", -1}}, [] { return Setting(1); }, 1},
        StoredValueCase{"GoodLanguageKept", {{"opSettings1", 3}}, [] { return Setting(1); }, 3},
        StoredValueCase{"GraphicsTwo", {{"opSettings0", 2}}, [] { return Setting(0); }, 0},
        StoredValueCase{"VolumeEleven", {{"opSettings2", 11}}, [] { return Setting(2); }, 10},
        StoredValueCase{"MutedMusicKept", {{"opSettings3", 0}}, [] { return Setting(3); }, 0},
        StoredValueCase{"SchemeSix", {{"opSettings4", 6}}, [] { return Setting(4); }, 0},
        StoredValueCase{"DelayOne", {{"opSettings6", 1}}, [] { return Setting(6); }, 2},
        StoredValueCase{"DelayEleven", {{"opSettings6", 11}}, [] { return Setting(6); }, 2},
        StoredValueCase{"DelayTenKept", {{"opSettings6", 10}}, [] { return Setting(6); }, 10},
        StoredValueCase{
            "TextForAnInteger", {{"opSettings6", std::string("7")}}, [] { return Setting(6); }, 2},
        StoredValueCase{"PowerUpNotYetUnlocked",
                        {{"opOptions0", 1}, {"opStatistics0", 79}},
                        [] { return Option(0); },
                        0},
        StoredValueCase{"PowerUpUnlocked",
                        {{"opOptions0", 1}, {"opStatistics0", 80}},
                        [] { return Option(0); },
                        1},
        StoredValueCase{"PowerUpFive",
                        {{"opOptions0", 5}, {"opStatistics0", 9999}},
                        [] { return Option(0); },
                        0},
        StoredValueCase{"CharacterNotYetUnlocked",
                        {{"opOptions1", 2}, {"opStatistics2", 59}},
                        [] { return Option(1); },
                        0},
        StoredValueCase{"CharacterUnlocked",
                        {{"opOptions1", 2}, {"opStatistics2", 60}},
                        [] { return Option(1); },
                        2},
        StoredValueCase{"CharacterNine",
                        {{"opOptions1", 9}, {"opStatistics4", 9999}},
                        [] { return Option(1); },
                        0},
        StoredValueCase{"SkinNotYetUnlocked",
                        {{"opOptions2", 1}, {"opStatistics10", 99}},
                        [] { return Option(2); },
                        0},
        StoredValueCase{"SkinUnlocked",
                        {{"opOptions2", 1}, {"opStatistics10", 100}},
                        [] { return Option(2); },
                        1},
        StoredValueCase{"NegativeStatistic",
                        {{"opStatistics5", -4}},
                        [] { return DataHolder::op_Statistics[5]; },
                        0},
        StoredValueCase{
            "NegativeBestScore", {{"DS3", -1}}, [] { return DataHolder::DailyScore3(); }, 0},
        StoredValueCase{"InfiniteTilt",
                        {{"tiltCenterX", kInfinity}, {"tiltCenterY", 0.25f}},
                        [] {
                            // One number checks both axes: x falls to 0 and y stays 0.25, so 0 *
                            // 100 + 0.25 * 1000 = 250. Resetting both would give 0.
                            return int(DataHolder::TiltCenter().x * 100 +
                                       DataHolder::TiltCenter().y * 1000);
                        },
                        250}),
    [](const auto& param) { return std::string(param.param.name); });

// A value another program (or a damaged disk) left in the file, in SQL.
struct DamagedValueCase {
    const char* name;
    const char* key;
    // Pasted into the INSERT as an expression, so a case can store NULL, a blob or a real, and
    // text brings its own quotes.
    const char* sql;
    sky::StoredValue mended; // the default, read and written back
    std::function<float()> loaded;
};

void PrintTo(const DamagedValueCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedValues : public StoredProgressTest,
                      public ::testing::WithParamInterface<DamagedValueCase> {};

TEST_P(DamagedValues, AreNamedOnOneLineAndTheirDefaultIsWrittenBack) {
    const DamagedValueCase& c = GetParam();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    const std::string sql = "INSERT INTO entries VALUES ('FirstAccess', 1), ('NS1', 40), ('" +
                            std::string(c.key) + "', " + c.sql + ")";
    ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);

    StoredProgress::Load(store, "pt", false);
    const float mended = std::holds_alternative<int>(c.mended) ? float(std::get<int>(c.mended))
                                                               : std::get<float>(c.mended);
    EXPECT_FLOAT_EQ(c.loaded(), mended);
    EXPECT_EQ(DataHolder::NormalScore1(), 40) << "the sound values are read as they are";
    const std::string log(sky::capturedLog());
    // One newline means one log line, even for the value that contains a newline itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(std::string("\"") + c.key + "\""), std::string::npos) << log;
    // The range stops before the closing newline. The volume case holds a newline, an escape and a
    // character beyond ASCII, and none of them may appear raw in the log.
    EXPECT_TRUE(
        std::all_of(log.begin(), log.end() - 1, [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
        << "printable: " << log;
    // The comparison includes the type: int 0 and float 0.0 differ, so a tilt must be written back
    // as a float.
    EXPECT_EQ(reopen().stored(c.key), std::optional<sky::StoredValue>(c.mended))
        << "the default is in the file";
}

// Stages count from 0, so NS3 is stage 2 and DS1 is stage 0 with daily set.
float BestScore(int stage, bool daily) {
    return float(DataHolder::BestScore(stage, daily));
}

// 1099511627776 is 2 to the power 40 and doesn't fit an int; 1e308 fits a double but not a float.
// Skin 3 falls back because the file holds no statistics that would unlock it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedValues,
    ::testing::Values(DamagedValueCase{"TextForABestScore", "NS3", "'zzz'", 0,
                                       [] { return BestScore(2, false); }},
                      DamagedValueCase{"NothingForABestScore", "NS3", "NULL", 0,
                                       [] { return BestScore(2, false); }},
                      DamagedValueCase{"HugeRealForABestScore", "NS3", "1e308", 0,
                                       [] { return BestScore(2, false); }},
                      DamagedValueCase{"PastThirtyTwoBits", "DS1", "1099511627776", 0,
                                       [] { return BestScore(0, true); }},
                      DamagedValueCase{"BytesForAStatistic", "opStatistics4", "x'00ff'", 0,
                                       [] { return float(DataHolder::op_Statistics[4]); }},
                      DamagedValueCase{"NegativeStatistic", "opStatistics5", "-4", 0,
                                       [] { return float(DataHolder::op_Statistics[5]); }},
                      DamagedValueCase{"ControlBytesForAVolume", "opSettings2",
                                       "'9' || char(10) || char(27) || '[31m' || char(255)", 10,
                                       [] { return float(DataHolder::op_Settings[2]); }},
                      DamagedValueCase{"LanguageOutOfRange", "opSettings1", "7", 1,
                                       [] { return float(DataHolder::op_Settings[1]); }},
                      DamagedValueCase{"SkinNotUnlocked", "opOptions2", "3", 0,
                                       [] { return float(DataHolder::op_Options[2]); }},
                      DamagedValueCase{"TextForTheTilt", "tiltCenterX", "'left'", 0.0f,
                                       [] { return DataHolder::TiltCenter().x; }},
                      DamagedValueCase{"HugeRealForTheTilt", "tiltCenterY", "1e308", 0.0f,
                                       [] { return DataHolder::TiltCenter().y; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoredProgressTest, SoundValuesOfALaterStartAreReadWithoutAWordOrAWrite) {
    sky::KeyValueBatch batch;
    batch.setInt("FirstAccess", 1);
    batch.setInt("NS3", 12);
    batch.setInt("opSettings2", 4);
    batch.setFloat("tiltCenterX", 0.5f);
    batch.setInt("tiltCenterY", 0); // an integer reads as a float
    ASSERT_TRUE(store.apply(batch));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Added after the batch, which inserts into the same table and would be stopped too. Keys the
    // batch leaves out, such as opSettings0, must take their defaults without a log line.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON entries "
                           "BEGIN SELECT RAISE(ABORT, 'no write expected'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    StoredProgress::Load(store, "en", false);
    EXPECT_EQ(DataHolder::NormalScore3(), 12);
    EXPECT_EQ(DataHolder::op_Settings[2], 4);
    EXPECT_FLOAT_EQ(DataHolder::TiltCenter().x, 0.5f);
    EXPECT_TRUE(sky::capturedLog().empty()) << sky::capturedLog();
}

TEST_F(StoredProgressTest, TheScoreAchievementThresholdNeverReadsBelowFifteen) {
    for (const auto& [stored, loaded] :
         {std::pair{-5, 15}, std::pair{14, 15}, std::pair{15, 15}, std::pair{50, 50}}) {
        ASSERT_TRUE(StoredProgress::SaveScoreAchievement(store, stored));
        // Values under 15 come back as 15, so 14 gives 15 and 50 stays 50; the save itself
        // succeeds even for -5.
        EXPECT_EQ(StoredProgress::ScoreAchievement(reopen()), loaded) << stored;
    }
}

TEST_F(StoredProgressTest, SaveOptionsWritesTheSettingsAndEndsTheFirstAccess) {
    DataHolder::FirstAccess(true);
    DataHolder::op_Settings = {1, 4, 3, 2, 5, 0, 9};
    DataHolder::op_Options = {2, 1, 3};
    DataHolder::TiltCenter({0.5f, -0.25f});
    ASSERT_TRUE(StoredProgress::SaveOptions(store));
    EXPECT_FALSE(DataHolder::FirstAccess());
    sky::SqliteKeyValueStore later = reopen();
    // The last place of each array is checked, which a loop one step short would miss.
    EXPECT_EQ(later.getInt("opSettings6"), 9);
    EXPECT_EQ(later.getInt("opOptions2"), 3);
    EXPECT_FLOAT_EQ(later.getFloat("tiltCenterY"), -0.25f);
    EXPECT_FALSE(later.hasKey("opStatistics0")) << "statistics wait for the game over";
}

TEST_F(StoredProgressTest, GameOverWritesTheStatisticsAndOnlyTheStageBestsItSet) {
    struct Case {
        const char* name;
        int mode;
        bool settingsChanged;
        bool saveScore;
        std::vector<std::string> written;
        std::vector<std::string> notWritten;
    };
    // A daily best brings NS2 as well as DS2, since a daily score can raise the normal best too; a
    // normal best leaves DS2 out. The first flag adds settings, options and tilt, the second the
    // bests, and the statistics go in whatever the flags are.
    const std::vector<Case> cases{
        {"NoBest",
         0,
         false,
         false,
         {"opStatistics0", "opStatistics10"},
         {"NS2", "DS2", "opSettings0"}},
        {"NormalBest", 0, false, true, {"NS2"}, {"DS2", "NS1", "opSettings0"}},
        {"DailyBest", 1, false, true, {"NS2", "DS2"}, {"NS1", "DS1", "DS3"}},
        {"SettingsChangedInTheArena",
         0,
         true,
         false,
         {"opSettings6", "opOptions0", "tiltCenterX"},
         {"NS2"}},
    };
    for (const Case& c : cases) {
        // Keys left by the previous case would defeat the checks for absent ones.
        store.deleteAll();
        DataHolder::GameMode(c.mode);
        // SalvaStats takes the stage from here: 1 selects NS2 and DS2.
        DataHolder::GameStage(1);
        DataHolder::op_Statistics[10] = 300;
        DataHolder::NormalScore2(12);
        DataHolder::DailyScore2(12);
        ASSERT_TRUE(StoredProgress::SalvaStats(store, c.settingsChanged, c.saveScore)) << c.name;
        sky::SqliteKeyValueStore later = reopen();
        for (const std::string& key : c.written) {
            EXPECT_TRUE(later.hasKey(key)) << c.name << " " << key;
        }
        for (const std::string& key : c.notWritten) {
            EXPECT_FALSE(later.hasKey(key)) << c.name << " " << key;
        }
        if (c.saveScore) {
            EXPECT_EQ(later.getInt("NS2"), 12) << c.name;
        }
        EXPECT_EQ(later.getInt("opStatistics10"), 300) << c.name;
    }
}

TEST_F(StoredProgressTest, CloudBestScoresReachTheStoreAtOnce) {
    // Two different stages and modes: SaveBestScores isn't tied to the round last played, unlike
    // SalvaStats.
    DataHolder::NormalScore1(5);
    DataHolder::DailyScore3(7);
    ASSERT_TRUE(StoredProgress::SaveBestScores(store));
    DataHolder::Reset();
    // Memory was cleared, so the scores can come back just from the file; the marker keeps Load
    // from treating this as a first start.
    store.setInt("FirstAccess", 1);
    StoredProgress::Load(store, "en", false);
    EXPECT_EQ(DataHolder::NormalScore1(), 5);
    EXPECT_EQ(DataHolder::DailyScore3(), 7);
}

TEST_F(StoredProgressTest, TheDailyDateTellsApartDaysWhoseOldTextIsTheSame) {
    const sky::LocalDate firstOfNovember{2026, 11, 1};
    const sky::LocalDate eleventhOfJanuary{2026, 1, 11};
    // Day, month and year are joined without padding: 1, 11, 2026 and 11, 1, 2026 both give
    // 1112026.
    EXPECT_EQ(StoredProgress::TodayString(firstOfNovember), "1112026");
    EXPECT_EQ(StoredProgress::TodayString(eleventhOfJanuary), "1112026");
    EXPECT_EQ(StoredProgress::TodayString({2026, 3, 5}), "532026");

    EXPECT_FALSE(StoredProgress::DailyPlayedOn(store, firstOfNovember)) << "never played";
    ASSERT_TRUE(StoredProgress::MarkDailyPlay(store, eleventhOfJanuary));
    sky::SqliteKeyValueStore later = reopen();
    EXPECT_EQ(later.getString("todayString"), "1112026") << "still written for the older release";
    EXPECT_EQ(later.getString("todayDate"), "2026-01-11");
    EXPECT_TRUE(StoredProgress::DailyPlayedOn(later, eleventhOfJanuary));
    // The old text matches this day too, but todayDate is present and decides.
    EXPECT_FALSE(StoredProgress::DailyPlayedOn(later, firstOfNovember));

    store.deleteKey("todayDate"); // a store the older release wrote last
    // Without todayDate the old text decides, so November 1 counts as played although January 11
    // was marked. November 2 gives 2112026 and doesn't match.
    EXPECT_TRUE(StoredProgress::DailyPlayedOn(store, firstOfNovember));
    EXPECT_FALSE(StoredProgress::DailyPlayedOn(store, {2026, 11, 2}));
}

} // namespace
} // namespace skylorn
