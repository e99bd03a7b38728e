#pragma once

#include "engine/scene/component.h"

#include <array>

namespace sky {
class Light;
}

namespace skylorn {

// The arena controller, reduced to what the round's other components call on it. It keeps
// a note of each call so that the round can be followed headless; the full controller with
// its menus, music and online reports takes its place.
class InGame_Navigation : public sky::Component {
public:
    int menuID = 0; // 0 in-round display, 1 game-over menu, 9 pause menu
    // [0] the placed stage's main light; [1]..[3] light the menus' showcases.
    std::array<sky::Light*, 4> lights{};

    bool musicPlaying = true;
    int gameOverCount = 0;
    int bot02AchievementCount = 0; // achievement reports, one per call
    int bot04AchievementCount = 0;
    int bot05AchievementCount = 0;

    void StopMusic();
    void GameOver();
    void Bot02Achievement();
    void Bot04Achievement();
    void Bot05Achievement();
};

} // namespace skylorn
