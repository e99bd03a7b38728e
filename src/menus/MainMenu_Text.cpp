/*
 * Builds the value texts of the main menu by joining captions, picked from the caller's string
 * list at fixed indexes, with numbers read from DataHolder. Nothing is cached, so a text goes
 * stale when the state changes and has to be asked for again. Indexes are used unchecked: the list
 * must reach the highest index read, and stored stages and options must lie in their ranges.
 */
#include "menus/MainMenu_Text.h"

#include "menus/MenuFormat.h"
#include "menus/TextDocument.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

// The mode picks the table and the stage the entry: mode 1 on stage 2 calls DailyScore3, and a
// mode other than 1 reads the normal scores. The stage must be 0..2.
int BestOfCurrentMode() {
    static constexpr int (*kNormal[])() = {DataHolder::NormalScore1, DataHolder::NormalScore2,
                                           DataHolder::NormalScore3};
    static constexpr int (*kDaily[])() = {DataHolder::DailyScore1, DataHolder::DailyScore2,
                                          DataHolder::DailyScore3};
    const auto stage = std::size_t(DataHolder::GameStage());
    return DataHolder::GameMode() == 1 ? kDaily[stage]() : kNormal[stage]();
}

} // namespace

const std::string& MainMenu_Text::StageName(const std::vector<std::string>& strings, int stage) {
    return strings[kStageNames + std::size_t(stage)];
}

std::string MainMenu_Text::BestScore(const std::vector<std::string>& strings) {
    return strings[kBestCaption] + std::to_string(BestOfCurrentMode());
}

std::string MainMenu_Text::SettingsRow(const std::vector<std::string>& strings, int row) {
    const auto& settings = DataHolder::op_Settings;
    switch (row) {
    case 0:
        // A stored 0 reads string 23 and a 1 reads string 24.
        return strings[kGraphicsOff + std::size_t(settings[0])];
    case 1:
        // An index outside the language table is shown as the first language, matching what
        // TextDocument loads for it.
        return std::string(
            TextDocument::languages[std::size_t(TextDocument::LanguageIndex(settings[1]))]);
    case 2:
        return std::to_string(settings[2]);
    case 3:
        return std::to_string(settings[3]);
    case 4:
        return strings[kSchemeNames + std::size_t(settings[4])];
    case 5:
        // The tilt row takes its value from TiltCenter() and not from settings[5].
        return TiltCenterText(DataHolder::TiltCenter());
    case 6:
        return StartDelayText(settings[6]);
    default:
        return {};
    }
}

const std::string& MainMenu_Text::PowerUpName(const std::vector<std::string>& strings) {
    // The same option indexes the name and the text lists, so option 2 pairs string 41 with string
    // 47.
    return strings[kPowerUpNames + std::size_t(DataHolder::op_Options[0])];
}

const std::string& MainMenu_Text::PowerUpText(const std::vector<std::string>& strings) {
    return strings[kPowerUpTexts + std::size_t(DataHolder::op_Options[0])];
}

// The order is fixed: rounds, cores, average, robots. The last entry is the caption alone, with no
// number joined to it.
std::array<std::string, 4> MainMenu_Text::Statistics(const std::vector<std::string>& strings) {
    return {strings[kRoundsCaption] + std::to_string(DataHolder::RoundsPlayed()),
            strings[kCoresCaption] + std::to_string(DataHolder::op_Statistics[0]),
            strings[kAverageCaption] + AverageText(DataHolder::AverageCoresPerRound()),
            strings[kRobotsCaption]};
}

} // namespace skylorn
