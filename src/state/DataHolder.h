#pragma once

#include "core/types.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sky {
class SceneObject;
}

namespace skylorn {

// The process-wide state both scenes share: settings, options, lifetime statistics, best
// scores, the round flags and the character. It has no instances and survives scene loads.
// Properties are a plain read (no argument) and write (one argument) of their field.
class DataHolder {
public:
    DataHolder() = delete;

    // 0 simple graphics, 1 language, 2 effects volume, 3 music volume, 4 control scheme,
    // 5 unused, 6 start delay in seconds
    static inline std::array<int, 7> op_Settings{};
    static constexpr std::size_t kSimpleGraphics = 0;
    static constexpr std::size_t kLanguage = 1;
    static constexpr std::size_t kEffectsVolume = 2;
    static constexpr std::size_t kMusicVolume = 3;
    static constexpr std::size_t kControlScheme = 4;
    static constexpr std::size_t kStartDelay = 6;
    // 0 power-up, 1 character (0 random), 2 robot skin
    static inline std::array<int, 3> op_Options{};
    static constexpr std::size_t kPowerUpChoice = 0;
    static constexpr std::size_t kCharacterChoice = 1;
    static constexpr std::size_t kSkinChoice = 2;
    // 0 cores collected; 2t-1 rounds lost to robot type t; 2t robots of type t destroyed
    static inline std::array<int, 11> op_Statistics{};
    static constexpr std::size_t kCoresCollected = 0;
    static inline sky::SceneObject* player01 = nullptr; // the character's root in the arena
    static inline bool conectedGPG = false;             // signed in to the game services

    // Every value as the process starts with it: no settings, statistics or scores, the
    // first play still to come.
    static void Reset();
    // The round's flags as a round starts: neither paused nor over.
    static void ResetRound();

    static bool GamePaused() { return gamePaused; }
    static void GamePaused(bool value) { gamePaused = value; }
    static bool GameOver() { return gameOver; }
    static void GameOver(bool value) { gameOver = value; }
    static bool CanControl() { return canControl; }
    static void CanControl(bool value) { canControl = value; }
    static int NucleoTotal() { return nucleoTotal; }
    static void NucleoTotal(int value) { nucleoTotal = value; }
    static bool FirstAccess() { return firstAccess; }
    static void FirstAccess(bool value) { firstAccess = value; }
    static bool FirstPlay() { return firstPlay; }
    static void FirstPlay(bool value) { firstPlay = value; }
    static int GameMode() { return gameMode; }
    static void GameMode(int value) { gameMode = value; }
    static int GameStage() { return gameStage; }
    static void GameStage(int value) { gameStage = value; }
    static sky::Vec2 TiltCenter() { return tiltCenter; }
    static void TiltCenter(sky::Vec2 value) { tiltCenter = value; }
    // The player's choice of calmer screens: no camera shakes, no robot flashes and a slow
    // blink, for those whom flashing hurts. Not a rule of play, so replays leave it alone.
    static bool ReducedEffects() { return reducedEffects; }
    static void ReducedEffects(bool value) { reducedEffects = value; }
    // Larger letters on the menus and the HUD, for those who read small text with effort.
    static bool LargerText() { return largerText; }
    static void LargerText(bool value) { largerText = value; }

    // Best scores by stage: Score1 is stage 0, Score3 stage 2.
    static int NormalScore1() { return playerScoreNormal[0]; }
    static void NormalScore1(int value) { playerScoreNormal[0] = value; }
    static int NormalScore2() { return playerScoreNormal[1]; }
    static void NormalScore2(int value) { playerScoreNormal[1] = value; }
    static int NormalScore3() { return playerScoreNormal[2]; }
    static void NormalScore3(int value) { playerScoreNormal[2] = value; }
    static int DailyScore1() { return playerScoreDaily[0]; }
    static void DailyScore1(int value) { playerScoreDaily[0] = value; }
    static int DailyScore2() { return playerScoreDaily[1]; }
    static void DailyScore2(int value) { playerScoreDaily[1] = value; }
    static int DailyScore3() { return playerScoreDaily[2]; }
    static void DailyScore3(int value) { playerScoreDaily[2] = value; }
    // The same slots by stage (0..2) and mode.
    static int BestScore(int stage, bool daily);
    static void BestScore(int stage, bool daily, int value);

    // The values each setting may take: the menus cycle or clamp within them, and a stored
    // value outside them falls back to the first-launch default.
    struct SettingLimits {
        int min;
        int max;
    };
    static constexpr std::array<SettingLimits, 7> kSettingLimits{
        {{0, 1}, {0, 4}, {0, 10}, {0, 10}, {0, 5}, {0, 0}, {2, 10}}};
    static constexpr int kControlGamepad = 3;
    static constexpr int kControlTilt = 4;
    static constexpr int kControlKeys = 5;

    // The settings a first launch starts from. The language follows the system's, given as an
    // ISO 639 code ("fr", "pt-BR"); a connected gamepad selects the gamepad controls.
    static std::array<int, 7> FirstLaunchSettings(std::string_view systemLanguage,
                                                  bool gamepadConnected);
    static int LanguageFor(std::string_view systemLanguage);

    // Where the statistics book a robot type's rounds won and robots lost.
    static constexpr int RoundsLostToIndex(int botType) { return 2 * botType - 1; }
    static constexpr int DestroyedIndex(int botType) { return 2 * botType; }

    // Counts one more at the index; a count at the largest integer stays there.
    static void AddStatistic(int index);

    // What each unlock costs, and how many of each there are to unlock.
    static constexpr int kCoresPerPowerUp = 80;
    static constexpr int kCoresPerStage = 150;
    static constexpr int kRobotsPerSkin = 100;
    static constexpr int kRobotsPerCharacter = 60;
    static constexpr int kPowerUpCount = 4;
    static constexpr int kExtraStages = 2;
    static constexpr int kSkinCount = 4;
    static constexpr int kCharacterCount = 8;

    // Quantities derived from the statistics, one place for each rule.
    static int RobotsDestroyed(); // botElimSum
    static int RoundsPlayed();
    static double AverageCoresPerRound(); // rounded to 2 decimals; 0 without a core or a loss
    static int UnlockedPowerUps();        // power-ups 1..n may be chosen
    static int UnlockedStages();          // stages beyond the first
    static bool StageUnlocked(int stage);
    static int UnlockedSkins();      // skins 1..n besides skin 0
    static int UnlockedCharacters(); // characters 1..n; the random choice always
    static bool CharacterUnlocked(int character);

private:
    static inline bool gamePaused = false;
    static inline bool gameOver = false;
    static inline bool canControl = false;
    static inline int nucleoTotal = 0; // masked score shadow, see SpawnBots_Core::AddCore
    static inline bool firstAccess = false;
    static inline bool firstPlay = true;
    static inline int gameMode = 0;  // 0 normal, 1 daily
    static inline int gameStage = 0; // 0..2
    static inline sky::Vec2 tiltCenter{0.0f, 0.0f};
    static inline bool reducedEffects = false;
    static inline bool largerText = false;
    static inline std::array<int, 3> playerScoreNormal{};
    static inline std::array<int, 3> playerScoreDaily{};
};

} // namespace skylorn
