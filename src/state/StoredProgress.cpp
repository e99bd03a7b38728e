/*
 * Moves settings, options, statistics and best scores between DataHolder and the key-value store.
 * Load comes first and takes one of two paths: a first start sets defaults and carries over values
 * kept under old keys, a later start reads the current keys and replaces values that are out of
 * range. The save methods gather DataHolder's present values into a batch and apply it, returning
 * whether the store took it, so memory must be up to date before they are called.
 */
#include "state/StoredProgress.h"

#include "platform/app_display.h"
#include "platform/key_value_store.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
    // Element i belongs to stage i, which FirstStart relies on. Stage 0 moves "scoreLocal01int00"
    // to "NS1", or "scoreCoin01Int00" to "DS1" for daily.
    std::vector<Move> moves;
    for (int stage = 0; stage < kStageCount; ++stage) {
        const std::string number = TwoDigits(stage + 1);
        moves.push_back(
            daily ? Move{"scoreCoin" + number + "Int00", StoredProgress::DailyScoreKey(stage)}
                  : Move{"scoreLocal" + number + "int00", StoredProgress::NormalScoreKey(stage)});
    }
    return moves;
}

std::vector<Move> OldStatisticMoves() {
    std::vector<Move> moves{{"statsCoreTotal", StoredProgress::StatisticKey(0)}};
    for (int type = 1; type <= kBotTypes; ++type) {
        for (int k = 0; k <= 1; ++k) {
            // The list runs in index order, so element i fills statistic i in FirstStart: type 3
            // with k = 1 moves "statsBot3_1" to index 6.
            moves.push_back({"statsBot" + std::to_string(type) + "_" + std::to_string(k),
                             StoredProgress::StatisticKey(2 * type - 1 + k)});
        }
    }
    return moves;
}

// Padded and separated, unlike TodayString, so different days do not share a text.
std::string IsoDate(const sky::LocalDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

int NotNegative(int value) {
    return std::max(value, 0);
}

// The value under the old key when it is still there (and then moved), else the value a
// run that moved it before has left under the new key.
int Migrate(const sky::KeyValueStore& store, const Move& move, sky::KeyValueBatch& batch) {
    if (!store.hasKey(move.oldKey)) {
        return NotNegative(store.getInt(move.newKey));
    }
    const int value = NotNegative(store.getInt(move.oldKey));
    // Only queued here: the new value and the removal of the old key go into one batch, and
    // nothing reaches the store until the caller applies it.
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
}

void AddStatistics(sky::KeyValueBatch& batch) {
    for (int i = 0; i < int(DataHolder::op_Statistics.size()); ++i) {
        batch.setInt(StoredProgress::StatisticKey(i), DataHolder::op_Statistics[std::size_t(i)]);
    }
}

// Takes the score from DataHolder, so a new best must be there before the call.
void AddScore(sky::KeyValueBatch& batch, int stage, bool daily) {
    batch.setInt(daily ? StoredProgress::DailyScoreKey(stage)
                       : StoredProgress::NormalScoreKey(stage),
                 DataHolder::BestScore(stage, daily));
}

void FirstStart(sky::KeyValueStore& store, std::string_view systemLanguage, bool gamepadConnected) {
    DataHolder::op_Settings = DataHolder::FirstLaunchSettings(systemLanguage, gamepadConnected);
    DataHolder::op_Options.fill(0);
    DataHolder::TiltCenter({0.0f, 0.0f});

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
        // The values are already in DataHolder, so this session goes on with them, and the next
        // start tries the move again.
        return;
    }
    // A second batch, applied after the move. If it fails, the next start is a first start again;
    // moved keys are gone by then, and Migrate reads the new ones instead.
    sky::KeyValueBatch defaults;
    AddSettings(defaults);
    defaults.setInt(kFirstAccessKey, 1);
    store.apply(defaults);
}

// The store is const here: corrected values go to memory alone and reach the disk with a later
// save.
void LaterStart(const sky::KeyValueStore& store, std::string_view systemLanguage,
                bool gamepadConnected) {
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (const bool daily : {false, true}) {
            const std::string key = daily ? StoredProgress::DailyScoreKey(stage)
                                          : StoredProgress::NormalScoreKey(stage);
            DataHolder::BestScore(stage, daily, NotNegative(store.getInt(key)));
        }
    }
    for (int i = 0; i < int(DataHolder::op_Statistics.size()); ++i) {
        DataHolder::op_Statistics[std::size_t(i)] =
            NotNegative(store.getInt(StoredProgress::StatisticKey(i)));
    }
    const std::array<int, 7> defaults =
        DataHolder::FirstLaunchSettings(systemLanguage, gamepadConnected);
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const int value = store.getInt(StoredProgress::SettingKey(int(i)), defaults[i]);
        const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[i];
        // An out-of-range value is replaced by the default, not clamped: a stored music volume of
        // -3 becomes 10, not 0.
        DataHolder::op_Settings[i] =
            value >= limits.min && value <= limits.max ? value : defaults[i];
    }
    // The options are checked against the unlocks, so after the statistics.
    const int powerUp = store.getInt(StoredProgress::OptionKey(0));
    const int character = store.getInt(StoredProgress::OptionKey(1));
    const int skin = store.getInt(StoredProgress::OptionKey(2));
    // With 170 cores two power-ups are open, so a stored 3 falls back to 0.
    DataHolder::op_Options[0] =
        powerUp >= 0 && powerUp <= DataHolder::UnlockedPowerUps() ? powerUp : 0;
    DataHolder::op_Options[1] = DataHolder::CharacterUnlocked(character) ? character : 0;
    DataHolder::op_Options[2] = skin >= 0 && skin <= DataHolder::UnlockedSkins() ? skin : 0;

    // A stored NaN or infinity would spread into whatever is computed from the tilt centre, so it
    // becomes 0.
    const auto finite = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    DataHolder::TiltCenter({finite(store.getFloat(kTiltXKey)), finite(store.getFloat(kTiltYKey))});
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
    // FirstStart stores 1 under this key along with the defaults, which sends later starts to
    // LaterStart.
    DataHolder::FirstAccess(store.getInt(kFirstAccessKey) == 0);
    if (DataHolder::FirstAccess()) {
        FirstStart(store, systemLanguage, gamepadConnected);
    } else {
        LaterStart(store, systemLanguage, gamepadConnected);
    }
}

bool StoredProgress::ChooseKeysOnFirstStart(sky::KeyValueStore& store, bool gamepadConnected,
                                            bool touchScreen) {
    // Needs Load first, which sets FirstAccess and the default controls replaced here; after
    // SaveOptions the flag is down and this does nothing.
    if (!DataHolder::FirstAccess() || gamepadConnected || touchScreen) {
        return false;
    }
    DataHolder::op_Settings[4] = DataHolder::kControlKeys;
    store.setInt(SettingKey(4), DataHolder::kControlKeys);
    return true;
}

bool StoredProgress::SaveOptions(sky::KeyValueStore& store) {
    sky::KeyValueBatch batch;
    AddSettings(batch);
    // Ends the first start for this run, whether or not the write succeeds; the stored marker is
    // not touched here.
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
        // The same clamp as in RoundResults::UpdateBestScore, so the stage saved is the stage
        // updated.
        const int stage = std::clamp(DataHolder::GameStage(), 0, kStageCount - 1);
        // Saved in daily mode too, since a daily best can raise the normal one.
        AddScore(batch, stage, false);
        if (DataHolder::GameMode() == 1) {
            AddScore(batch, stage, true);
        }
    }
    return store.apply(batch);
}

bool StoredProgress::SaveBestScores(sky::KeyValueStore& store) {
    sky::KeyValueBatch batch;
    // Covers both modes of the three stages, while SalvaStats writes just the current stage.
    for (int stage = 0; stage < kStageCount; ++stage) {
        AddScore(batch, stage, false);
        AddScore(batch, stage, true);
    }
    return store.apply(batch);
}

std::string StoredProgress::TodayString(const sky::LocalDate& date) {
    // Without padding, different dates can give the same text: day 1 of month 12 and day 11 of
    // month 2 both start with 112. DailyPlayedOn therefore goes by the ISO date when there is one.
    return std::to_string(date.day) + std::to_string(date.month) + std::to_string(date.year);
}

bool StoredProgress::DailyPlayedOn(const sky::KeyValueStore& store, const sky::LocalDate& date) {
    if (store.hasKey(kTodayDateKey)) {
        return store.getString(kTodayDateKey) == IsoDate(date);
    }
    // Reached when no ISO date is stored; the default "none" has no digits and so matches no date.
    return store.getString(kTodayStringKey, "none") == TodayString(date);
}

bool StoredProgress::MarkDailyPlay(sky::KeyValueStore& store, const sky::LocalDate& date) {
    sky::KeyValueBatch batch;
    batch.setString(kTodayStringKey, TodayString(date));
    batch.setString(kTodayDateKey, IsoDate(date));
    return store.apply(batch);
}

int StoredProgress::ScoreAchievement(const sky::KeyValueStore& store) {
    // A missing value starts at the first threshold, and a smaller stored one is raised to it.
    return std::max(store.getInt(kScoreAchievementKey, kFirstScoreAchievement),
                    kFirstScoreAchievement);
}

bool StoredProgress::SaveScoreAchievement(sky::KeyValueStore& store, int value) {
    sky::KeyValueBatch batch;
    batch.setInt(kScoreAchievementKey, value);
    return store.apply(batch);
}

} // namespace skylorn
