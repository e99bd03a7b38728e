#pragma once

#include "core/types.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace sky {
class SceneObject;
class SoundEmitter;
struct Template;
} // namespace sky

namespace skylorn {

class RoundEvents;

// Everything that comes and goes in a round lives here and is never destroyed while the
// round runs: an inactive object is free, and taking one reactivates it at a new place. Shots
// carry the type and id of the robot that fired them, so robots can ignore their own shots and
// credit kills. Every frame the pools also move the shots and age the cores.
class ObjPool : public sky::Component {
public:
    // Indices into objToSpawn.
    static constexpr int kShoot01 = 0;
    static constexpr int kShoot02 = 1;
    static constexpr int kShootDeathFX = 2;
    static constexpr int kBotFallFX = 3;
    static constexpr int kBotExplosion = 4;
    static constexpr int kCoreBall = 5;
    static constexpr int kCoreDeathFX = 6;
    static constexpr int kBot01 = 7; // types 1..5 at 7..11
    // The content's templates by those indices.
    static constexpr std::array<std::string_view, 12> kTemplateNames{
        "obj_shootball_01", "obj_shootball_02", "fx_shootDeath", "fx_botFall",
        "fx_botExplosion",  "obj_coreBall",     "fx_coreDeath",  "bot_01",
        "bot_02",           "bot_03",           "bot_04",        "bot_05"};

    // Rows of a kill tracker: column 0 a robot id (0 = free), column 1 its kills this life.
    using KillTracker = std::array<std::array<int, 2>, 5>;

    // Content.
    std::array<const sky::Template*, 12> objToSpawn{};
    std::array<sky::SceneObject*, 3> grupo{}; // "group_robots", "group_shoots", "group_itens_fx"
    std::array<sky::AudioClip, 3> audios{};   // explosion, core expiry, core pickup
    std::array<sky::SoundEmitter*, 3> audioSourcePoint{}; // explosions, pickups, expiries

    // Pools.
    std::vector<sky::SceneObject*> l_shoot01;
    std::vector<sky::SceneObject*> l_shoot02;
    std::vector<sky::SceneObject*> l_coreBall;
    std::vector<sky::SceneObject*> l_shootDeath;
    std::vector<sky::SceneObject*> l_botFall;
    std::vector<sky::SceneObject*> l_botExp;
    std::vector<sky::SceneObject*> l_coreExp;
    std::vector<sky::SceneObject*> l_bot01;
    std::vector<sky::SceneObject*> l_bot02;
    std::vector<sky::SceneObject*> l_bot03;
    std::vector<sky::SceneObject*> l_bot04;
    std::vector<sky::SceneObject*> l_bot05;

    // Parallel to their pools: same length, same index for the same object.
    std::vector<float> t_coreBall; // seconds since taken
    std::vector<float> t_shoot02;  // seconds since taken
    std::vector<int> botOwner;     // type of the robot that fired each l_shoot01 shot
    std::vector<int> botID;        // id of the robot that fired each l_shoot01 shot
    std::vector<int> bot05ID;      // id of the robot that fired each l_shoot02 shot

    KillTracker bot02AchievCount{};
    KillTracker bot04AchievCount{};

    RoundEvents* s_goCTRL = nullptr; // the arena controller

    void InstantiateThings();
    void ActivateShootBall01(sky::Vec3 shootPos, sky::Vec3 shootRot, int botNumb, int bot_ID);
    void ActivateShootBall02(sky::Vec3 shootPos, sky::Vec3 shootRot, int botNumb, int bot_ID);
    void ActivateCoreBall(sky::Vec3 itemPos);
    void ActivateShootDeathFX(sky::Vec3 fxPos);
    void ActivateBotFallFX(sky::Vec3 fxPos);
    void ActivateBotExplosion(sky::Vec3 fxPos);
    void ActivateCoreDeathFX(sky::Vec3 fxPos, int soundFx, bool pickup);
    void ActivateBotSpawn(int botType, sky::Vec3 pos); // types 1..5; others do nothing

    int GetBotNumber(const sky::SceneObject& shot) const;
    int GetBotID(const sky::SceneObject& shot) const;
    float GetShootTime(int id) const; // very large when the id has fired no second-kind shot
    // The age of this very second-kind shot; very large for any other object.
    float GetShootTime(const sky::SceneObject& shot) const;
    void CleanBots();

    void Bot02IDList(int bot02ID);
    void Bot02Achievement(int bot02ID, bool actToDo);
    void Bot04IDList(int bot04ID);
    void Bot04Achievement(int bot04ID, bool actToDo);

    void awake() override;
    void start() override;
    void update() override;

private:
    std::vector<sky::SceneObject*>* BotPool(int botType);
    // Index of a free object of the pool, placed; a new one is created when none is free.
    std::size_t Take(std::vector<sky::SceneObject*>& pool, int templateIndex, int groupIndex,
                     sky::Vec3 pos, std::optional<sky::Quat> rot);
    void ActivateEffect(std::vector<sky::SceneObject*>& pool, int templateIndex, sky::Vec3 pos);
    void PlayAudioAtPoint(const sky::AudioClip& clip, sky::Vec3 pos, int i, float vol);
};

} // namespace skylorn
