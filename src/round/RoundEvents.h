#pragma once

namespace skylorn {

// What the round's pieces tell the arena controller: the pools, the character and the robots
// sit below it, so they reach it only through this, on "Game_Manager".
class RoundEvents {
public:
    virtual ~RoundEvents() = default;

    // The fatal hit: the music stops and the arena's menus go back to the in-round display.
    virtual void RoundLost() = 0;
    // Four seconds after the fatal hit: best scores, the store, unlocks, the game-over panel.
    virtual void GameOver() = 0;
    virtual void Bot02Achievement() = 0;
    virtual void Bot04Achievement() = 0;
    virtual void Bot05Achievement() = 0;
};

} // namespace skylorn
