#pragma once

#include "core/types.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace sky {
class ClipPlayer;
class MeshRenderer;
class SceneObject;
class SoundEmitter;
class Transform;
} // namespace sky

namespace skylorn {

class Character_Life;
class Controls;

// On each character model: runs, stands and blinks the model as the character runs, stands
// and is hit, and plays the abduction once the character is caught: the model rises faster
// and faster while its skeleton tumbles, with its sparkles, beam and sound. Activating the
// model resets all of it, so every round starts standing, visible and on the floor.
class player_animations : public sky::Component {
public:
    static constexpr float kBaseSpeed = 6.4125f;  // the character's speed at which clips pace
    static constexpr float kBlinkRate = 20.0f;    // blink phase per second: 0.05 s a half
    static constexpr float kCalmBlinkRate = 5.0f; // with reduced effects: 2.5 blinks a second
    static constexpr float kAbductTopSpeed = 20.0f;
    static constexpr float kAbductAcceleration = 2.0f;
    static constexpr float kAbductVolume = 0.125f; // of the effects volume

    sky::ClipPlayer* c_anim = nullptr;
    std::vector<sky::MeshRenderer*> c_renderer; // every renderer of charMesh
    std::vector<std::string> runAnim;           // [0] run; [1], when given, shielded run
    std::vector<std::string> standAnim;         // at least two
    std::string abductAnim;
    float standAnimSpeed = 1.0f;
    std::vector<float> standFrame{0.0f, 0.0f}; // start times of standAnim[1]
    float speedAnim = 1.0f;
    float animBlend = 0.15f;
    bool animStandTrigger = true;
    bool animRunTrigger = false;
    bool animRunTrigger2 = false;
    bool animAbductTrigger = false;
    Character_Life* s_CharLife = nullptr;
    Controls* s_Controls = nullptr;
    bool anim02DifSpeed = false;
    float abductAcceleration = 0.0f;
    sky::Vec3 abductRotation{0.0f}; // tumble, degrees per second about x, y, z
    float initial_Y = -0.76f;
    sky::Transform* rootJoint = nullptr;
    sky::Quat rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    sky::SceneObject* particles = nullptr;
    sky::SceneObject* particles2 = nullptr;
    sky::SoundEmitter* audioSource = nullptr; // none given: the model's own
    sky::AudioClip audioAbduction;
    sky::SceneObject* obj_AO = nullptr;
    sky::SceneObject* audioSourceParent = nullptr;
    float flashing_count = 0.0f;
    bool flashing_bool = true;
    sky::SceneObject* charMesh = nullptr;
    sky::SceneObject* grupoPintinhos = nullptr; // the chicks that follow, if any

    // Scene data names the model's parts by paths below it and the sound by its file.
    std::string rootJointPath;
    std::string charMeshPath;
    std::string particlesPath;
    std::string particles2Path;
    std::string obj_AOPath;
    std::string audioAbductionFile;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

private:
    void RestartFunction();
    void StandAnim();
    void RunAnim();
    void AbductionAnim();
    void StateUpdate();
    void Blink();
    void ShowMesh(bool shown);
    float SpeedShare() const; // the character's speed over its base speed
};

} // namespace skylorn
