#pragma once

#include "core/types.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {
class CharacterController;
class ClipPlayer;
class Material;
class MeshRenderer;
class SceneObject;
class SoundEmitter;
class Transform;
} // namespace sky

namespace skylorn {

class Character_Life;
class ObjPool;
class RobotShadows;
class SpawnBots_Core;
class SpawnPoint_Manager;

// The life every robot type shares: it drops from the sky, lands, runs its type's behaviour
// while its upper body tracks the character, takes hits from other robots' shots, and flies
// off when the character is caught. One object serves many lives: the pool deactivates it
// and activating it again starts a fresh one, every per-life value reset.
//
// Each type (Bot01_AI ... Bot05_AI) derives from it, runs its own per-frame mode steps
// between the shared ones and says how it lands, which clips it plays and how it counts.
class Bot_AI : public sky::Component {
public:
    static constexpr float kGravity = 25.0f;
    static constexpr float kLandedBelow = 0.25f; // lower ground contact than this is the floor
    static constexpr float kFallenOffBelow = -1.0f;
    static constexpr float kSlideOffSpeed = 3.0f; // along +z, off whatever it landed on
    static constexpr float kRiseTop = 150.0f;
    static constexpr float kShotAhead = 0.7f; // shots leave this far ahead of the upper body

    // updateCall values every type uses.
    static constexpr int kIdle = 0;
    static constexpr int kFalling = 1;
    static constexpr int kDeparting = 5;

    // References.
    Character_Life* playerScript = nullptr;
    int thisBotID = 0;
    std::vector<sky::MeshRenderer*> meshRenderer; // the body (type 5: two); flash on the first
    sky::Transform* childJointMiddle = nullptr;   // the aiming upper body
    sky::CharacterController* c_charCtrl = nullptr;
    sky::ClipPlayer* c_anim = nullptr;
    sky::SoundEmitter* c_audio = nullptr;
    ObjPool* s_objPool = nullptr;
    SpawnPoint_Manager* s_SP_M = nullptr;
    SpawnBots_Core* s_SB_C = nullptr;
    sky::ClipPlayer* cameraAnim = nullptr;   // the main camera's, with the shake clips
    RobotShadows* s_ShadowManager = nullptr; // lends the body a projected shadow

    // Tuning (scene data).
    float moveSpeed = 6.0f;          // units per second
    float botLookSmoothSpeed = 2.0f; // how fast the body turns towards the character
    float animBlendTime = 0.15f;     // seconds; also taken off clip lengths when waiting

    // Per life.
    int updateCall = kIdle;
    bool botLook = false; // the upper body tracks the character
    sky::Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    sky::Quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool bot_fly = false;
    float bot_flySpeed = 0.01f; // height gained since the departure's rise began
    sky::Vec3 bot_flyPosition{0.0f};
    int bot_lifePoints = 1;
    bool hitBool = false; // the hit flash runs
    float hitCount = 0.0f;
    float shader_Shininess = 0.0f; // the body's own, as the asset has it

    // Content; the parts are the template's.
    sky::AudioClip shoot01Fx;
    sky::AudioClip groundImpact;
    std::vector<sky::AudioClip> rocketFX; // at least two, looped at the departure
    std::vector<sky::AudioClip> hitImpact;
    sky::SceneObject* particleShootLight = nullptr; // switched on at each volley
    sky::SceneObject* ao_object = nullptr;          // ground shade, while on the floor
    sky::SceneObject* rocket_particles = nullptr;
    sky::SceneObject* rocket_light = nullptr;
    sky::SceneObject* sparkBase = nullptr; // while one hit is left; none on type 1
    sky::Transform* thisMesh = nullptr;    // the body's object

    // The body's object during a flash and otherwise.
    static constexpr int kBodyLayer = 9;
    static constexpr int kFlashLayer = 0;

    // Types 2 to 5: hit points, sparks on the last one, a flash at each hit.
    bool HasDamageModel() const { return m_lifePoints > 1; }
    // The clip of this type by its short name: "walk" is "bot_0N_walk".
    const std::string& clipName(std::string_view shortName) const;
    // The files of the robot's sounds, as the template names them: checked when the
    // template is read, and opened when the robot wakes. Its parts, the references above,
    // the template sets.
    struct SoundFiles {
        std::string shoot01Fx;
        std::string shoot02Fx;
        std::string groundImpact;
        std::vector<std::string> rocketFX;
        std::vector<std::string> hitImpact;
    };
    SoundFiles soundFiles;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

protected:
    // `jointPath` is the aiming part; `clips` the type's short clip names.
    Bot_AI(int botType, std::string_view jointPath, std::vector<std::string_view> clips,
           int lifePoints);

    // The distance to the character and the way to it in the floor plane.
    float DistanceToCharacter() const;
    sky::Vec3 FlatToCharacter() const;
    // The angle in the floor plane between the heading and the way to the character.
    float AngleToCharacter() const;
    // One frame's turn: a normalised lerp of the rotation towards the heading `direction`.
    void TurnTowards(sky::Vec3 direction, float factor);
    // Walks along the heading under gravity.
    void WalkForward(float speed);

    // The per-frame steps every type shares, in the order the types run them; the bool ones
    // return false once the robot is gone.
    void Falling();
    bool FallenOff();
    void CharacterLost();
    void Rising();
    void HitFlash();

    // Once a life, from the activation hook: the falling pose, a random heading.
    void OnSpawn(std::string_view fallingClip);
    sky::AudioClip Sound(const std::string& file) const;
    // A volley's shot helpers.
    sky::Vec3 ShotPoint() const; // ahead of the upper body, at floor height
    float UpperBodyYaw() const;  // degrees
    void PlayOnce(const sky::AudioClip& clip);
    void CameraShake(std::string_view clip);
    // The landing's shade, dust and thud, which every type makes.
    void GroundImpact();
    // Plays the rising clip; returns how long to wait before the next clip fades in.
    float PlayRising();

    sky::Routine BotRocket();

    // What the types change.
    virtual void ModeSteps() = 0; // the frame's steps, from the per-frame hook
    virtual void Landed() = 0;    // ground contact below kLandedBelow
    virtual std::string_view DepartureClip() const { return "falling"; }
    virtual void Activated() {} // after the shared activation steps
    virtual bool AimsAtCharacter() const { return botLook; }
    virtual bool IgnoresShot(const sky::SceneObject& shot, int shooterId) const;
    virtual void KilledBy(int /*shooterId*/) {} // destroyed, before the shooter's credit
    virtual void OwnKillsEnd() {}               // the kill trackers' count of this life ends
    // A shot met the robot's volume: hit, destroyed or ignored.
    void ShotHit(sky::SceneObject& shot);

private:
    void LoadContent();
    void Hit();
    void Destroyed(int shooterType, int shooterId);
    void FlashOn();
    void FlashOff();
    // Turns the legs; the upper body keeps the aim it has.
    void SetHeading(sky::Quat heading);
    // From one late step to the next the upper body's world rotation is the aim times the
    // pose the clips last gave it, so whatever fires in between, before the clips pose it
    // again, fires where it aims.
    void HoldAim();

    int m_botType;
    std::string m_jointPath;
    int m_lifePoints;
    std::vector<std::string> m_clips; // full names, in the order given
    std::vector<std::string_view> m_shortClips;
    sky::Quat m_jointRest{1.0f, 0.0f, 0.0f, 0.0f};
    sky::Quat m_clipPose{1.0f, 0.0f, 0.0f, 0.0f};   // as the clips last posed the joint, or rest
    std::shared_ptr<sky::Material> m_bodyMaterial;  // shared with the other robots
    std::shared_ptr<sky::Material> m_flashMaterial; // this robot's own, while it flashes
};

} // namespace skylorn
