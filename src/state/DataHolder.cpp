/*
 * Clears the shared state, picks the first-launch settings and turns the lifetime counters into
 * what the player may choose. Unlocks are not stored: stages and power-ups are worked out from the
 * core count, skins and characters from the robots destroyed, so a change to op_Statistics shows
 * at the next call. Behind the core count, rounds lost and robots destroyed alternate by index,
 * and the sums below walk one of the two.
 */
#include "state/DataHolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skylorn {

namespace {

// A corrupt store must not overflow the sums.
int SumOfStatistics(int firstIndex) {
    std::int64_t sum = 0;
    // Steps by 2 to stay on one kind of count: from 1 it adds 1, 3, 5, 7 and 9, from 2 it adds 2,
    // 4, 6, 8 and 10.
    for (int i = firstIndex; i < static_cast<int>(DataHolder::op_Statistics.size()); i += 2) {
        sum += DataHolder::op_Statistics[i];
    }
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Whole steps reached, where a negative amount gives 0: 170 cores at 80 a step give 2, and 400
// give 5, cut to the 4 power-ups.
int Level(int amount, int perLevel, int maxLevel) {
    return std::clamp(amount / perLevel, 0, maxLevel);
}

} // namespace

void DataHolder::Reset() {
    op_Settings = {};
    op_Options = {};
    op_Statistics = {};
    player01 = nullptr;
    conectedGPG = false;
    ResetRound();
    canControl = false;
    nucleoTotal = 0;
    firstAccess = false;
    firstPlay = true;
    gameMode = 0;
    gameStage = 0;
    tiltCenter = {0.0f, 0.0f};
    reducedEffects = false;
    largerText = false;
    playerScoreNormal = {};
    playerScoreDaily = {};
}

void DataHolder::ResetRound() {
    gamePaused = false;
    gameOver = false;
}

std::array<int, 7> DataHolder::FirstLaunchSettings(std::string_view systemLanguage,
                                                   bool gamepadConnected) {
    std::array<int, 7> settings{0, 0, 10, 10, 0, 0, 2};
    settings[1] = LanguageFor(systemLanguage);
    if (gamepadConnected) {
        settings[4] = kControlGamepad;
    }
    return settings;
}

int DataHolder::LanguageFor(std::string_view systemLanguage) {
    // Drops the region, so "pt-BR" compares as "pt"; an empty view stays empty and ends at 0.
    const std::string_view code = systemLanguage.substr(0, 2);
    if (code == "fr") {
        return 3;
    }
    if (code == "it") {
        return 4;
    }
    if (code == "pt") {
        return 1;
    }
    if (code == "es") {
        return 2;
    }
    return 0;
}

// at() throws for a stage outside 0..2; a negative one becomes a huge index and throws too.
int DataHolder::BestScore(int stage, bool daily) {
    return (daily ? playerScoreDaily : playerScoreNormal).at(static_cast<std::size_t>(stage));
}

void DataHolder::BestScore(int stage, bool daily, int value) {
    (daily ? playerScoreDaily : playerScoreNormal).at(static_cast<std::size_t>(stage)) = value;
}

void DataHolder::AddStatistic(int index) {
    int& count = op_Statistics[static_cast<std::size_t>(index)];
    if (count < std::numeric_limits<int>::max()) {
        ++count;
    }
}

int DataHolder::RobotsDestroyed() {
    return SumOfStatistics(DestroyedIndex(1));
}

int DataHolder::RoundsPlayed() {
    return SumOfStatistics(RoundsLostToIndex(1));
}

double DataHolder::AverageCoresPerRound() {
    const int cores = op_Statistics[0];
    const int rounds = RoundsPlayed();
    if (cores < 1 || rounds < 1) {
        return 0.0;
    }
    const float average = static_cast<float>(cores) / static_cast<float>(rounds);
    // 10 cores in 3 rounds: 333.33 rounds to 333, giving 3.33.
    return std::nearbyint(static_cast<double>(average) * 100.0) / 100.0;
}

int DataHolder::UnlockedPowerUps() {
    return Level(op_Statistics[0], kCoresPerPowerUp, kPowerUpCount);
}

int DataHolder::UnlockedStages() {
    return Level(op_Statistics[0], kCoresPerStage, kExtraStages);
}

bool DataHolder::StageUnlocked(int stage) {
    return stage >= 0 && stage <= UnlockedStages();
}

int DataHolder::UnlockedSkins() {
    return Level(RobotsDestroyed(), kRobotsPerSkin, kSkinCount);
}

// The 1 is the character open from the start: 130 robots give 2 + 1 = 3, and 420 give 7 + 1 = 8.
int DataHolder::UnlockedCharacters() {
    return Level(RobotsDestroyed(), kRobotsPerCharacter, kCharacterCount - 1) + 1;
}

bool DataHolder::CharacterUnlocked(int character) {
    return character >= 0 && character <= UnlockedCharacters();
}

} // namespace skylorn
