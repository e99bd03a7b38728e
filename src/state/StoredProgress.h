#pragma once

#include <string>
#include <string_view>

namespace sky {
class KeyValueStore;
struct LocalDate;
} // namespace sky

namespace skylorn {

// The game's values in the persistent store: the key of each, the first start (with the
// older release's keys), and the save points of the menus and of the game over. DataHolder
// is the master copy while the app runs; the store is read once per process, then written.
// Every save is one transaction, so a crash leaves either the old values or the new ones.
class StoredProgress {
public:
    StoredProgress() = delete;

    static constexpr int kFirstScoreAchievement = 15;
    static constexpr const char* kReducedEffectsKey = "opReducedEffects"; // 0 full, 1 reduced
    static constexpr const char* kLargerTextKey = "opLargerText";         // 0 normal, 1 larger

    static std::string SettingKey(int index);     // "opSettings0".."opSettings6"
    static std::string OptionKey(int index);      // "opOptions0".."opOptions2"
    static std::string StatisticKey(int index);   // "opStatistics0".."opStatistics10"
    static std::string NormalScoreKey(int stage); // "NS1".."NS3" for stages 0..2
    static std::string DailyScoreKey(int stage);  // "DS1".."DS3"

    // The main menu's start-up load. A store without the first-access marker gets the
    // first-start settings (system language, gamepad), the older release's keys moved to
    // their new names, and every default written at once. Later starts read every key; a
    // missing key reads as its first-start default. A damaged value (a text, nothing, a
    // number out of its range or above what is unlocked) reads as its default too, is
    // named in one line, and its default is written over it in one transaction. Sets
    // DataHolder's FirstAccess.
    static void Load(sky::KeyValueStore& store, std::string_view systemLanguage,
                     bool gamepadConnected);

    // After a first start's Load: a machine with neither a gamepad nor a touch screen steers
    // with its keys, stored at once as the other defaults are. Returns whether it chose them.
    static bool ChooseKeysOnFirstStart(sky::KeyValueStore& store, bool gamepadConnected,
                                       bool touchScreen);

    // Settings, options and the tilt centre (a stage start); clears FirstAccess.
    static bool SaveOptions(sky::KeyValueStore& store);
    // The game over's save: the settings as SaveOptions when they were changed in the arena,
    // the statistics always, and the stage's best scores when the round set one (a daily
    // round may have raised both of the stage's).
    static bool SalvaStats(sky::KeyValueStore& store, bool settingsChanged, bool saveScore);
    // All six best scores, for values adopted from elsewhere (the cloud copy).
    static bool SaveBestScores(sky::KeyValueStore& store);

    // The daily round: "todayString" holds day, month and year run together (the older
    // release reads it), and "todayDate" the same date unambiguously as YYYY-MM-DD.
    static std::string TodayString(const sky::LocalDate& date);
    static bool DailyPlayedOn(const sky::KeyValueStore& store, const sky::LocalDate& date);
    static bool MarkDailyPlay(sky::KeyValueStore& store, const sky::LocalDate& date);

    // The score from which the next score achievements are reported; never below 15.
    static int ScoreAchievement(const sky::KeyValueStore& store);
    static bool SaveScoreAchievement(sky::KeyValueStore& store, int value);
};

} // namespace skylorn
