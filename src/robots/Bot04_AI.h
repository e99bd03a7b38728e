#pragma once

#include "robots/Bot_AI.h"

namespace skylorn {

// Robot type 4 skirmishes in a band 7 to 10 units from the character: it runs 2 s, backing
// away or closing in, stops and fires a fan of four shots from its upper body, and runs
// again. Two hits destroy it; the type-4 kill tracker counts the robots its shots destroy in
// one life.
class Bot04_AI : public Bot_AI {
public:
    static constexpr float kBandFar = 10.0f; // backs away up to here, then closes in
    static constexpr float kBandNear = 7.0f; // closes in down to here, then backs away
    static constexpr float kStandTime = 2.5f;
    static constexpr float kRunTime = 2.0f;

    static constexpr int kBackingAway = 2;
    static constexpr int kClosingIn = 3;

    // One shot of the fan: a point in the upper body's frame and a turn off its heading.
    struct FanShot {
        sky::Vec3 local;
        float yawOffset; // degrees
    };
    static constexpr FanShot kFan[] = {{{0.3f, 0.0f, 0.7f}, 6.0f},
                                       {{-0.3f, 0.0f, 0.7f}, -6.0f},
                                       {{0.7f, 0.0f, 0.3f}, 20.0f},
                                       {{-0.7f, 0.0f, 0.3f}, -20.0f}};

    Bot04_AI();

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;

    void BotShootAction();

private:
    void Activated() override;
    void ModeSteps() override;
    void Landed() override;
    void OwnKillsEnd() override;

    sky::Routine OnGround();
    sky::Routine BotStand();
    sky::Routine BotWalk();
    sky::Routine BotShoot();
};

} // namespace skylorn
