/*
 * Carries the game's values between DataHolder, the copy in memory, and the key-value store. Load
 * looks at the first-access marker and takes one of two paths: a first start fills in defaults and
 * moves the older release's keys, a later start reads each key through a StoredReader, which swaps
 * damaged values for defaults and queues the mending. Saving runs the other way: the Add helpers
 * copy DataHolder's present values into a batch, and one apply writes it. Load therefore has to
 * run before the saves, or they would store whatever DataHolder began with.
 */
#include "state/StoredProgress.h"

#include "core/log.h"
#include "platform/app_display.h"
#include "platform/key_value_store.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace skylorn {

namespace {

constexpr const char* kFirstAccessKey = "FirstAccess";
constexpr const char* kTodayStringKey = "todayString";
constexpr const char* kTodayDateKey = "todayDate";
constexpr const char* kScoreAchievementKey = "scoreAchievement";
constexpr const char* kTiltXKey = "tiltCenterX";
constexpr const char* kTiltYKey = "tiltCenterY";
constexpr int kStageCount = 3;
// Two counters per type and the core total make 1 + 5 * 2 = 11 statistics, the number of keys
// OldStatisticMoves lists.
constexpr int kBotTypes = 5;

// One value the older release kept under another name.
struct Move {
    std::string oldKey;
    std::string newKey;
};

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The old keys' spellings differ between the families ("int" and "Int"), as that release
// wrote them.
std::vector<Move> OldBestScoreMoves(bool daily) {
    std::vector<Move> moves;
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Old keys count stages from 01: stage 0 gives "scoreLocal01int00", moved to "NS1", and
        // "scoreCoin01Int00", moved to "DS1".
        const std::string number = TwoDigits(stage + 1);
        moves.push_back(
            daily ? Move{"scoreCoin" + number + "Int00", StoredProgress::DailyScoreKey(stage)}
                  : Move{"scoreLocal" + number + "int00", StoredProgress::NormalScoreKey(stage)});
    }
    return moves;
}

// The position in this list is also the statistic's index, which FirstStart relies on. Type 1
// lands on 1 and 2, type 5 on 9 and 10, after the core total at 0.
std::vector<Move> OldStatisticMoves() {
    std::vector<Move> moves{{"statsCoreTotal", StoredProgress::StatisticKey(0)}};
    for (int type = 1; type <= kBotTypes; ++type) {
        for (int k = 0; k <= 1; ++k) {
            moves.push_back({"statsBot" + std::to_string(type) + "_" + std::to_string(k),
                             StoredProgress::StatisticKey(2 * type - 1 + k)});
        }
    }
    return moves;
}

std::string IsoDate(const sky::LocalDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

struct Range {
    int min;
    int max;
};
constexpr Range kNotNegative{0, std::numeric_limits<int>::max()};

// Takes a whole or a real number; a text would make std::get throw. Repair is the one caller, and
// its fallbacks come from Int and Float, so they are of those two types.
std::string Shown(const sky::StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(std::get<float>(value)));
    return text;
}

// Reads the stored values. One the game cannot have written (nothing a store reads, a text
// or a real number where a whole number belongs, a number out of its range) is said with
// its key, read as its default, and the default joins the given batch, so that the load's
// own write mends the file. What is said comes from the game, never from the file, so it
// stays one line of printable text.
class StoredReader {
public:
    // Keeps references to both, so the store and the batch must outlive the reader. Nothing
    // reaches the store until the caller applies the batch.
    StoredReader(const sky::KeyValueStore& store, sky::KeyValueBatch& repairs)
        : m_store(store), m_repairs(repairs) {}

    int Int(const std::string& key, int fallback, Range range) {
        // A missing key is no damage: it yields the fallback without a warning or a repair.
        if (!m_store.hasKey(key)) {
            return fallback;
        }
        const std::optional<sky::StoredValue> value = m_store.stored(key);
        // A null number stands for two cases, an unreadable value and one of another type; Damage
        // tells them apart below.
        const int* number = value ? std::get_if<int>(&*value) : nullptr;
        if (number && *number >= range.min && *number <= range.max) {
            return *number;
        }
        if (number) {
            Repair(key, "holds " + std::to_string(*number) + ", out of its range", fallback);
        } else {
            Repair(key, Damage(value, "a whole number"), fallback);
        }
        return fallback;
    }

    float Float(const std::string& key, float fallback) {
        if (!m_store.hasKey(key)) {
            return fallback;
        }
        const std::optional<sky::StoredValue> value = m_store.stored(key);
        if (const float* number = value ? std::get_if<float>(&*value) : nullptr) {
            if (std::isfinite(*number)) {
                return *number;
            }
            Repair(key, "holds a number too large to use", fallback);
            return fallback;
        }
        // A whole number is accepted and converted, not repaired, as it is still usable: 2 reads
        // as 2.0.
        if (const int* number = value ? std::get_if<int>(&*value) : nullptr) {
            return float(*number);
        }
        Repair(key, Damage(value, "a number"), fallback);
        return fallback;
    }

private:
    static std::string Damage(const std::optional<sky::StoredValue>& value,
                              std::string_view belongs) {
        if (!value) {
            return "holds nothing the game reads";
        }
        // Int gets here with a text or a real number, Float with a text alone, so the two wordings
        // cover both callers.
        const char* found =
            std::holds_alternative<std::string>(*value) ? "a text" : "a real number";
        return std::string("holds ") + found + " where " + std::string(belongs) + " belongs";
    }

    void Repair(const std::string& key, const std::string& damage, sky::StoredValue fallback) {
        sky::logWarning("store: \"" + key + "\" " + damage + "; " + Shown(fallback) +
                        " is used and stored instead");
        m_repairs.set(key, std::move(fallback));
    }

    const sky::KeyValueStore& m_store;
    sky::KeyValueBatch& m_repairs;
};

// The value under the old key when it is still there (and then moved), else the value a
// run that moved it before has left under the new key.
int Migrate(const sky::KeyValueStore& store, const Move& move, sky::KeyValueBatch& batch) {
    StoredReader reader(store, batch);
    // Testing for the old key first matters after an interrupted first start: if the move reached
    // the store but the marker did not, the old key is gone and the value is found under the new
    // one. A fresh store has neither and gives 0.
    if (!store.hasKey(move.oldKey)) {
        return reader.Int(move.newKey, 0, kNotNegative);
    }
    const int value = reader.Int(move.oldKey, 0, kNotNegative);
    batch.setInt(move.newKey, value);
    batch.deleteKey(move.oldKey);
    return value;
}

void AddSettings(sky::KeyValueBatch& batch) {
    for (int i = 0; i < int(DataHolder::op_Settings.size()); ++i) {
        batch.setInt(StoredProgress::SettingKey(i), DataHolder::op_Settings[std::size_t(i)]);
    }
    for (int i = 0; i < int(DataHolder::op_Options.size()); ++i) {
        batch.setInt(StoredProgress::OptionKey(i), DataHolder::op_Options[std::size_t(i)]);
    }
    batch.setFloat(kTiltXKey, DataHolder::TiltCenter().x);
    batch.setFloat(kTiltYKey, DataHolder::TiltCenter().y);
    batch.setInt(StoredProgress::kReducedEffectsKey, DataHolder::ReducedEffects() ? 1 : 0);
    batch.setInt(StoredProgress::kLargerTextKey, DataHolder::LargerText() ? 1 : 0);
}

void AddStatistics(sky::KeyValueBatch& batch) {
    for (int i = 0; i < int(DataHolder::op_Statistics.size()); ++i) {
        batch.setInt(StoredProgress::StatisticKey(i), DataHolder::op_Statistics[std::size_t(i)]);
    }
}

void AddScore(sky::KeyValueBatch& batch, int stage, bool daily) {
    batch.setInt(daily ? StoredProgress::DailyScoreKey(stage)
                       : StoredProgress::NormalScoreKey(stage),
                 DataHolder::BestScore(stage, daily));
}

void FirstStart(sky::KeyValueStore& store, std::string_view systemLanguage, bool gamepadConnected) {
    DataHolder::op_Settings = DataHolder::FirstLaunchSettings(systemLanguage, gamepadConnected);
    DataHolder::op_Options.fill(0);
    DataHolder::TiltCenter({0.0f, 0.0f});
    DataHolder::ReducedEffects(false);
    DataHolder::LargerText(false);

    sky::KeyValueBatch migration;
    for (const bool daily : {false, true}) {
        const std::vector<Move> moves = OldBestScoreMoves(daily);
        for (int stage = 0; stage < kStageCount; ++stage) {
            DataHolder::BestScore(stage, daily,
                                  Migrate(store, moves[std::size_t(stage)], migration));
        }
    }
    const std::vector<Move> statistics = OldStatisticMoves();
    for (std::size_t i = 0; i < statistics.size(); ++i) {
        DataHolder::op_Statistics[i] = Migrate(store, statistics[i], migration);
    }
    // Without the move on disk the marker must not be written either, or the old values
    // would never be read again.
    if (!migration.empty() && !store.apply(migration)) {
        return;
    }
    sky::KeyValueBatch defaults;
    AddSettings(defaults);
    // The marker goes in the same batch as the defaults. If this write fails, the next start is a
    // first start again, and Migrate then finds the moved values under their new keys.
    defaults.setInt(kFirstAccessKey, 1);
    store.apply(defaults);
}

void LaterStart(sky::KeyValueStore& store, std::string_view systemLanguage, bool gamepadConnected) {
    sky::KeyValueBatch repairs;
    StoredReader reader(store, repairs);
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (const bool daily : {false, true}) {
            const std::string key = daily ? StoredProgress::DailyScoreKey(stage)
                                          : StoredProgress::NormalScoreKey(stage);
            DataHolder::BestScore(stage, daily, reader.Int(key, 0, kNotNegative));
        }
    }
    for (int i = 0; i < int(DataHolder::op_Statistics.size()); ++i) {
        DataHolder::op_Statistics[std::size_t(i)] =
            reader.Int(StoredProgress::StatisticKey(i), 0, kNotNegative);
    }
    // Worked out afresh at each later start, so a missing or damaged setting follows the present
    // system language and gamepad rather than those of the first start.
    const std::array<int, 7> defaults =
        DataHolder::FirstLaunchSettings(systemLanguage, gamepadConnected);
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[i];
        DataHolder::op_Settings[i] =
            reader.Int(StoredProgress::SettingKey(int(i)), defaults[i], {limits.min, limits.max});
    }
    // The options are checked against the unlocks, so after the statistics.
    DataHolder::op_Options[0] =
        reader.Int(StoredProgress::OptionKey(0), 0, {0, DataHolder::UnlockedPowerUps()});
    // A statistic that was damaged counts as 0 by now, which can lower this limit and send a
    // choice that was valid before back to 0.
    DataHolder::op_Options[1] =
        reader.Int(StoredProgress::OptionKey(1), 0, {0, DataHolder::UnlockedCharacters()});
    DataHolder::op_Options[2] =
        reader.Int(StoredProgress::OptionKey(2), 0, {0, DataHolder::UnlockedSkins()});

    DataHolder::TiltCenter({reader.Float(kTiltXKey, 0.0f), reader.Float(kTiltYKey, 0.0f)});
    DataHolder::ReducedEffects(reader.Int(StoredProgress::kReducedEffectsKey, 0, {0, 1}) == 1);
    DataHolder::LargerText(reader.Int(StoredProgress::kLargerTextKey, 0, {0, 1}) == 1);
    // An undamaged store is not written to here. If the write fails, the defaults still hold in
    // memory and the next start meets the same damage again.
    if (!repairs.empty()) {
        store.apply(repairs);
    }
}

} // namespace

std::string StoredProgress::SettingKey(int index) {
    return "opSettings" + std::to_string(index);
}

std::string StoredProgress::OptionKey(int index) {
    return "opOptions" + std::to_string(index);
}

std::string StoredProgress::StatisticKey(int index) {
    return "opStatistics" + std::to_string(index);
}

std::string StoredProgress::NormalScoreKey(int stage) {
    return "NS" + std::to_string(stage + 1);
}

std::string StoredProgress::DailyScoreKey(int stage) {
    return "DS" + std::to_string(stage + 1);
}

void StoredProgress::Load(sky::KeyValueStore& store, std::string_view systemLanguage,
                          bool gamepadConnected) {
    // A marker of 0 counts as a first start just as a missing one does. The flag stays set after
    // FirstStart, since ChooseKeysOnFirstStart asks for it and SaveOptions clears it.
    DataHolder::FirstAccess(store.getInt(kFirstAccessKey) == 0);
    if (DataHolder::FirstAccess()) {
        FirstStart(store, systemLanguage, gamepadConnected);
    } else {
        LaterStart(store, systemLanguage, gamepadConnected);
    }
}

bool StoredProgress::ChooseKeysOnFirstStart(sky::KeyValueStore& store, bool gamepadConnected,
                                            bool touchScreen) {
    // Must run between Load, which sets FirstAccess, and the first SaveOptions, which clears it.
    if (!DataHolder::FirstAccess() || gamepadConnected || touchScreen) {
        return false;
    }
    DataHolder::op_Settings[4] = DataHolder::kControlKeys;
    // The result tells that the keys were chosen, not that this write succeeded.
    store.setInt(SettingKey(4), DataHolder::kControlKeys);
    return true;
}

bool StoredProgress::SaveOptions(sky::KeyValueStore& store) {
    sky::KeyValueBatch batch;
    AddSettings(batch);
    DataHolder::FirstAccess(false);
    return store.apply(batch);
}

bool StoredProgress::SalvaStats(sky::KeyValueStore& store, bool settingsChanged, bool saveScore) {
    sky::KeyValueBatch batch;
    if (settingsChanged) {
        AddSettings(batch);
    }
    AddStatistics(batch);
    if (saveScore) {
        // A stage outside 0..2 is brought to the nearest, so the key stays one of NS1..NS3 and
        // DS1..DS3.
        const int stage = std::clamp(DataHolder::GameStage(), 0, kStageCount - 1);
        AddScore(batch, stage, false);
        if (DataHolder::GameMode() == 1) {
            AddScore(batch, stage, true);
        }
    }
    return store.apply(batch);
}

bool StoredProgress::SaveBestScores(sky::KeyValueStore& store) {
    // Unlike SalvaStats, this writes both modes of each stage, whatever round is current, since
    // adopted values can touch any of them.
    sky::KeyValueBatch batch;
    for (int stage = 0; stage < kStageCount; ++stage) {
        AddScore(batch, stage, false);
        AddScore(batch, stage, true);
    }
    return store.apply(batch);
}

std::string StoredProgress::TodayString(const sky::LocalDate& date) {
    // Without padding or separators different days can coincide: day 1 of month 11 and day 11 of
    // month 1 both begin with "111".
    return std::to_string(date.day) + std::to_string(date.month) + std::to_string(date.year);
}

bool StoredProgress::DailyPlayedOn(const sky::KeyValueStore& store, const sky::LocalDate& date) {
    // The ISO date decides alone when it is there; the run-together text is consulted for a store
    // that has just the older key. The fallback "none" equals no date, so a store with neither key
    // means not played.
    if (store.hasKey(kTodayDateKey)) {
        return store.getString(kTodayDateKey) == IsoDate(date);
    }
    return store.getString(kTodayStringKey, "none") == TodayString(date);
}

bool StoredProgress::MarkDailyPlay(sky::KeyValueStore& store, const sky::LocalDate& date) {
    sky::KeyValueBatch batch;
    batch.setString(kTodayStringKey, TodayString(date));
    batch.setString(kTodayDateKey, IsoDate(date));
    return store.apply(batch);
}

int StoredProgress::ScoreAchievement(const sky::KeyValueStore& store) {
    // A missing key and a stored 4 both give 15, while 40 stays 40.
    return std::max(store.getInt(kScoreAchievementKey, kFirstScoreAchievement),
                    kFirstScoreAchievement);
}

bool StoredProgress::SaveScoreAchievement(sky::KeyValueStore& store, int value) {
    sky::KeyValueBatch batch;
    batch.setInt(kScoreAchievementKey, value);
    return store.apply(batch);
}

} // namespace skylorn
