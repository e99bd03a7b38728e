#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace skylorn {

// What the main menu's labels read, from its string list and the shared state: the value
// texts of the stage, settings, power-up and statistics sections. The main-menu controller
// puts them on its labels.
class MainMenu_Text {
public:
    MainMenu_Text() = delete;

    static constexpr std::size_t kStringCount = 71;
    static constexpr int kSettingRows = 7;
    static constexpr std::size_t kTiltCentreRow = 5; // the one row without a stored setting

    // Strings read by index.
    static constexpr std::size_t kBack = 0;
    static constexpr std::size_t kTitleButtons = 1; // play, settings, options, scores
    static constexpr std::size_t kNormalMode = 5;   // also the daily mode, 6
    static constexpr std::size_t kSignIn = 8;       // sign out: 9
    static constexpr std::size_t kSigningIn = 10;
    static constexpr std::size_t kStageStart = 11;
    static constexpr std::size_t kStageNames = 12; // stages 0..2
    static constexpr std::size_t kBestCaption = 15;
    static constexpr std::size_t kSettingButtons = 16; // 16..22
    static constexpr std::size_t kGraphicsOff = 23;    // on: 24
    static constexpr std::size_t kSchemeNames = 25;    // schemes 0..5
    static constexpr std::size_t kOptionButtons = 31;  // power-up, character, robot skin
    static constexpr std::size_t kScoresButtons = 34;  // 34..37
    static constexpr std::size_t kPowerUpNames = 39;   // 39..43
    static constexpr std::size_t kPowerUpTexts = 45;   // 45..49
    static constexpr std::size_t kRoundsCaption = 51;
    static constexpr std::size_t kCoresCaption = 52;
    static constexpr std::size_t kAverageCaption = 53;
    static constexpr std::size_t kRobotsCaption = 54;
    static constexpr std::size_t kLoading = 55;
    static constexpr std::size_t kCloudSync = 56; // 57 writing, 58 reading, 59 written,
                                                  // 60 loaded, 61 failed
    static constexpr std::size_t kPrivacyPolicy = 62;
    static constexpr std::size_t kTiltHint = 63;
    static constexpr std::size_t kQuit = 64;
    static constexpr std::size_t kQuitQuestion = 65;
    static constexpr std::size_t kYes = 66; // no: 67
    static constexpr std::size_t kEffectsButton = 68;
    static constexpr std::size_t kEffectsValues = 69; // full, reduced: 70
    static constexpr std::size_t kTextSizeButton = 71;
    static constexpr std::size_t kTextSizeValues = 72; // normal, large: 73

    // The stage's name and the best score of the current mode on it.
    static const std::string& StageName(const std::vector<std::string>& strings, int stage);
    static std::string BestScore(const std::vector<std::string>& strings);
    // The value beside settings row `row` (0..6); empty for any other row.
    static std::string SettingsRow(const std::vector<std::string>& strings, int row);
    static const std::string& PowerUpName(const std::vector<std::string>& strings);
    static const std::string& PowerUpText(const std::vector<std::string>& strings);
    // Rounds lost, cores collected, their average, and the robots' caption.
    static std::array<std::string, 4> Statistics(const std::vector<std::string>& strings);
};

} // namespace skylorn
