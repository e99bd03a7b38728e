#pragma once

#include "robots/Bot_AI.h"

namespace skylorn {

// Robot type 1: walks up to 4 units of the character, stands, and every 2 s turns to face
// it and fires a two-shot volley. The first shot of another robot destroys it.
class Bot01_AI : public Bot_AI {
public:
    static constexpr float kCloseEnough = 4.0f;
    static constexpr float kTurnPeriod = 2.0f;
    static constexpr float kFireAt = 15.0f;   // degrees off the character: fires at once
    static constexpr float kTurnedAt = 25.0f; // turning ends within this
    static constexpr float kShotSpacing = 0.35f;

    static constexpr int kWalking = 2;
    static constexpr int kTurning = 4;

    bool botShoot = false; // turning to shoot or shooting: no walking meanwhile

    Bot01_AI();

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;

    void BotWalk();
    void BotTurn();

private:
    void Activated() override;
    void ModeSteps() override;
    void Landed() override;

    sky::Routine OnGround();
    sky::Routine BotStand(int standTime);
    sky::Routine BotShoot();
    sky::Routine BotShootAction(int n);
};

} // namespace skylorn
