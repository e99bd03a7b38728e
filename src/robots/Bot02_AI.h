#pragma once

#include "robots/Bot_AI.h"

namespace skylorn {

// Robot type 2 keeps its distance: it approaches from 30 units or more, backs away from
// 15 or closer, stands in between, and every 3 s turns to fire a three-shot volley. Two hits
// destroy it; the type-2 kill tracker counts the robots its shots destroy in one life.
class Bot02_AI : public Bot_AI {
public:
    static constexpr float kFarFrom = 30.0f;     // approaches from here on
    static constexpr float kNearTo = 15.0f;      // backs away from here in
    static constexpr float kBlockedBelow = 2.0f; // units per second while backing away
    static constexpr float kTurnPeriod = 3.0f;
    static constexpr float kFireAt = 35.0f;
    static constexpr float kShotSpacing = 0.35f;

    static constexpr int kApproaching = 2;
    static constexpr int kBackingAway = 3;
    static constexpr int kTurning = 4;

    bool botShoot = false;

    Bot02_AI();

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;

    void BotWalk();
    void BotTurn();

private:
    void Activated() override;
    void ModeSteps() override;
    void Landed() override;
    void OwnKillsEnd() override;

    sky::Routine OnGround();
    sky::Routine BotStand(int standTime);
    sky::Routine BotShoot();
    sky::Routine BotShootAction(int n);
};

} // namespace skylorn
