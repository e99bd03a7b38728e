#pragma once

#include "robots/Bot_AI.h"

namespace skylorn {

// Robot type 3 crawls towards the character from its landing on and never stops, its lower
// body turning lazily while the upper assembly always aims; it stands 1 s, fires two shots,
// and again, for as long as it lives. Two hits destroy it. It judges a shot for as long as
// the shot stays inside it, not only when it enters.
class Bot03_AI : public Bot_AI {
public:
    static constexpr float kStandTime = 1.0f;
    static constexpr float kShotSpacing = 0.35f;

    static constexpr int kCrawling = 2;

    Bot03_AI();

    void onTriggerStay(sky::Collider& other) override;

private:
    void Activated() override;
    void ModeSteps() override;
    void Landed() override;
    bool AimsAtCharacter() const override { return true; }
    std::string_view DepartureClip() const override { return "stand_01"; }

    sky::Routine OnGround();
    sky::Routine BotStand();
    sky::Routine BotShoot();
    sky::Routine BotShootAction(int n);
};

} // namespace skylorn
