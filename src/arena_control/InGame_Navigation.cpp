#include "arena_control/InGame_Navigation.h"

namespace skylorn {

void InGame_Navigation::StopMusic() {
    musicPlaying = false;
}

void InGame_Navigation::GameOver() {
    ++gameOverCount;
    menuID = 1;
}

void InGame_Navigation::Bot02Achievement() {
    ++bot02AchievementCount;
}

void InGame_Navigation::Bot04Achievement() {
    ++bot04AchievementCount;
}

void InGame_Navigation::Bot05Achievement() {
    ++bot05AchievementCount;
}

} // namespace skylorn
