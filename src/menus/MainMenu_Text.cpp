/*
 * Builds the menu's changeable texts by joining entries of the caller's string list with the
 * values DataHolder has at the time of the call. Nothing is cached, so a text must be asked for
 * again after a setting, stage or mode changes. Strings are found as a base index plus the stored
 * value, with no range check: the list must be fully loaded and the values in range.
 */
#include "menus/MainMenu_Text.h"

#include "menus/MenuFormat.h"
#include "menus/TextDocument.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

int BestOfCurrentMode() {
    // Indexed by stage, so the stage must be 0 to 2; holding functions rather than scores means
    // only the chosen one is read, at call time.
    static constexpr int (*kNormal[])() = {DataHolder::NormalScore1, DataHolder::NormalScore2,
                                           DataHolder::NormalScore3};
    static constexpr int (*kDaily[])() = {DataHolder::DailyScore1, DataHolder::DailyScore2,
                                          DataHolder::DailyScore3};
    const auto stage = std::size_t(DataHolder::GameStage());
    // Mode 1 reads the daily scores, while any other mode falls to the normal ones.
    return DataHolder::GameMode() == 1 ? kDaily[stage]() : kNormal[stage]();
}

} // namespace

// The reference points into the caller's list and lasts only until that list is refilled.
const std::string& MainMenu_Text::StageName(const std::vector<std::string>& strings, int stage) {
    return strings[kStageNames + std::size_t(stage)];
}

std::string MainMenu_Text::BestScore(const std::vector<std::string>& strings) {
    return strings[kBestCaption] + std::to_string(BestOfCurrentMode());
}

std::string MainMenu_Text::SettingsRow(const std::vector<std::string>& strings, int row) {
    const auto& settings = DataHolder::op_Settings;
    // Each row shows the setting at its own place, but for the tilt centre's.
    switch (std::size_t(row)) {
    case DataHolder::kSimpleGraphics:
        // A stored 1 picks the string right after kGraphicsOff.
        return strings[kGraphicsOff + std::size_t(settings[DataHolder::kSimpleGraphics])];
    case DataHolder::kLanguage:
        // The stored language becomes a table index first; the name comes from that table, not
        // from the translated strings.
        return std::string(TextDocument::languages[std::size_t(
            TextDocument::LanguageIndex(settings[DataHolder::kLanguage]))]);
    case DataHolder::kEffectsVolume:
    case DataHolder::kMusicVolume:
        return std::to_string(settings[std::size_t(row)]);
    case DataHolder::kControlScheme:
        return strings[kSchemeNames + std::size_t(settings[DataHolder::kControlScheme])];
    case kTiltCentreRow:
        return TiltCenterText(DataHolder::TiltCenter());
    case DataHolder::kStartDelay:
        return StartDelayText(settings[DataHolder::kStartDelay]);
    // An unlisted row gives an empty text.
    default:
        return {};
    }
}

const std::string& MainMenu_Text::PowerUpName(const std::vector<std::string>& strings) {
    return strings[kPowerUpNames + std::size_t(DataHolder::op_Options[DataHolder::kPowerUpChoice])];
}

const std::string& MainMenu_Text::PowerUpText(const std::vector<std::string>& strings) {
    return strings[kPowerUpTexts + std::size_t(DataHolder::op_Options[DataHolder::kPowerUpChoice])];
}

std::array<std::string, 4> MainMenu_Text::Statistics(const std::vector<std::string>& strings) {
    return {strings[kRoundsCaption] + std::to_string(DataHolder::RoundsPlayed()),
            strings[kCoresCaption] +
                std::to_string(DataHolder::op_Statistics[DataHolder::kCoresCollected]),
            strings[kAverageCaption] + AverageText(DataHolder::AverageCoresPerRound()),
            strings[kRobotsCaption]};
}

} // namespace skylorn
