#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <array>

namespace sky {
class ParticleSystem;
class SceneObject;
class SoundEmitter;
class TextLabel;
} // namespace sky

namespace skylorn {

class ObjPool;
class RoundEvents;

// What the robots' shots hit and what collects the energy cores. Every fifth core builds a
// shield layer; a shot takes one away and leaves the character briefly invulnerable, and a
// shot that meets it unshielded ends the round.
class Character_Life : public sky::Component {
public:
    // Life points: 0 caught, 1 no shield, 2 one shield layer, 3 two layers.
    static constexpr int kCaught = 0;
    static constexpr int kUnshielded = 1;
    static constexpr int kCoresPerShield = 5;
    static constexpr float kGameOverDelay = 4.0f; // the abduction plays meanwhile

    int lifePoints = kUnshielded;
    int shieldPoints = 0; // cores towards the next layer, 0 to 4
    bool shieldActive = false;
    sky::SceneObject* shieldObjOut = nullptr; // shown when a layer is lost
    sky::SceneObject* shieldObjIn = nullptr;  // the bubble, while shielded
    sky::SceneObject* inGameGUI = nullptr;
    sky::SceneObject* scorePUpIcon = nullptr; // with a sprite and an IconPulse
    bool killerShoot = false;                 // the fatal hit is booked
    int killerBotId = 0;                      // the robot whose shot it was, 0 before it
    std::array<sky::ParticleSystem*, 2> particleShieldOn{};
    bool flashing = false;              // invulnerable after a hit
    RoundEvents* s_InGameNav = nullptr; // the arena controller
    ObjPool* s_objpool = nullptr;
    std::array<sky::TextLabel*, 2> pointCounter{}; // both show the score
    sky::SoundEmitter* audioSource = nullptr;
    std::array<sky::AudioClip, 2> audios; // 0 hit on a shield, 1 layer gained

    int LifePoints() const { return lifePoints; }
    void LifePoints(int value) { lifePoints = value; }
    // Two layers only with the second-shield power-up.
    static int MaxLifePoints();

    void ScoreColorChange();
    void ShieldInAnimation();
    // A shot ("bullet") or a core ("powerUp") entered the character's trigger volume.
    void OnTouched(sky::SceneObject& other);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void onTriggerEnter(sky::Collider& other) override;

private:
    void Activation();
    void ShotHit(sky::SceneObject& shot);
    void FatalHit(const sky::SceneObject& shot);
    void ShieldHit();
    void ItemAction(sky::SceneObject& core);
    void PlayAudioAtPoint(int i);
    sky::ParticleSystem& Particles(int i) const;

    sky::Routine FlashingTime();
    sky::Routine GameOverActions();
};

} // namespace skylorn
