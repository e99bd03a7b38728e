#pragma once

#include "robots/Bot_AI.h"

namespace skylorn {

class RoundEvents;

// Robot type 5, the armoured gunner: it creeps towards the character until within 7 units,
// then sidesteps 4 s at a time, and fires homing shots in an endless cycle of its own. Five
// hits destroy it. Its own shot hurts it once that shot is a second old, and a type 5
// destroyed by its own shot earns the player an achievement.
class Bot05_AI : public Bot_AI {
public:
    static constexpr float kNear = 7.0f; // approaches from here on, sidesteps within
    static constexpr float kSidestepTime = 4.0f;
    static constexpr float kSidestep = 0.01f; // along its own right or left
    static constexpr float kSidestepTurn = 0.5f;
    static constexpr float kSidestepSpeed = 1.5f;
    static constexpr float kOwnShotHarmlessFor = 1.0f; // seconds of the shot's age

    static constexpr int kApproaching = 2;
    static constexpr int kSidestepping = 3;

    RoundEvents* s_IGN = nullptr; // the arena controller
    sky::Transform* childShootPoint = nullptr;
    sky::Vec3 dodgePosition{0.0f}; // the current sidestep's direction, world space
    sky::AudioClip shoot02Fx;      // the regular shot; shoot01Fx is the shoot point's

    Bot05_AI();

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;

    void OnGround();
    // Approaches beyond 7 units; within, sidesteps 4 s and decides again.
    sky::Routine BotWalk();
    void BotShootAction();
    // The extra shot from the shoot point, for a clip that asks for it by name.
    void BotShootAction2();

private:
    void Activated() override;
    void ModeSteps() override;
    void Landed() override;
    bool IgnoresShot(const sky::SceneObject& shot, int shooterId) const override;
    void KilledBy(int shooterId) override;

    sky::Routine BotShoot();
};

} // namespace skylorn
