/*
 * Spawns the round's shots, cores, effects and robots by reusing inactive objects, and moves the
 * shots and cores each frame. The spawning methods go through Take, which finds or creates an
 * object and places it still inactive; the caller then records its data and activates it. That
 * data sits in lists parallel to the pools, so an index from Take must be used for both. The
 * update ages and moves what is active and retires what has expired, which makes it free for the
 * next Take. Two small tables count kills per robot id and report to the arena controller.
 */
#include "arena/ObjPool.h"

#include "core/maths.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "round/RoundEvents.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace skylorn {

namespace {

constexpr float kCoreLifetime = 10.0f;
constexpr float kMagnetReach = 10.0f;
// Distance inside the reach that adds one unit per second of pull: a core 5 away moves at (10 - 5)
// / 2.5 = 2, one at 10 or beyond stays put.
constexpr float kMagnetSlope = 2.5f;
constexpr float kMagnetMaxSpeed = 7.5f;
constexpr float kShoot01Speed = 9.0f;
constexpr float kShoot02Speed = 7.0f;
constexpr float kShoot02Lifetime = 5.0f;
constexpr float kShoot02Steering = 2.0f;
constexpr float kSlowShotRadius = 5.0f;
// Within the radius a first-kind shot drops from 9 to 6.3 units per second and a second-kind shot
// from 7 to 4.9.
constexpr float kSlowShotFactor = 0.7f;
constexpr int kPowerUpMagnet = 3;
constexpr int kPowerUpSlowShots = 4;

constexpr int kGroupRobots = 0;
constexpr int kGroupShoots = 1;
constexpr int kGroupItensFx = 2;

// Marks an unused row, so a registered robot id must not be 0.
constexpr int kTrackerFree = 0;
constexpr int kBot02Threshold = 8;
constexpr int kBot04Threshold = 4;

int indexIn(const std::vector<sky::SceneObject*>& pool, const sky::SceneObject& object) {
    const auto it = std::find(pool.begin(), pool.end(), &object);
    return it == pool.end() ? -1 : int(it - pool.begin());
}

// An entry of a parallel list: overwritten for a reused object, appended for a new one.
template <class T> void stamp(std::vector<T>& list, std::size_t index, T value) {
    if (index < list.size()) {
        list[index] = value;
    } else {
        list.push_back(value);
    }
}

// Being inactive is what frees the object. Its entries in the parallel lists stay as they were
// until the next stamp.
void retire(sky::SceneObject& object) {
    object.setActive(false);
    object.transform().setPosition(sky::Vec3(0.0f));
}

// Height is dropped from both points, so a shot flying above the player's origin is measured by
// its ground distance alone.
float distanceXZ(sky::Vec3 a, sky::Vec3 b) {
    return sky::distance(sky::Vec3(a.x, 0.0f, a.z), sky::Vec3(b.x, 0.0f, b.z));
}

// Takes the first free row. With all five rows in use the id is not recorded, and its kills are
// then not counted.
void registerIn(ObjPool::KillTracker& tracker, int id) {
    for (auto& row : tracker) {
        if (row[0] == kTrackerFree) {
            row[0] = id;
            return;
        }
    }
}

// True when the robot's kills in this life have reached the threshold.
bool countKill(ObjPool::KillTracker& tracker, int id, int threshold) {
    for (auto& row : tracker) {
        if (row[0] == id) {
            ++row[1];
            // Stays true beyond the threshold: with 8, the eighth kill and each later one in the
            // same life report again.
            return row[1] >= threshold;
        }
    }
    return false;
}

// Clears the count but keeps the row, so the robot need not register again for its next life.
void resetKills(ObjPool::KillTracker& tracker, int id) {
    for (auto& row : tracker) {
        if (row[0] == id) {
            row[1] = 0;
        }
    }
}

void freeRows(ObjPool::KillTracker& tracker, int id) {
    for (auto& row : tracker) {
        if (row[0] == id) {
            row = {kTrackerFree, 0};
        }
    }
}

} // namespace

// The group order here must match the kGroup indices, since Take uses them to choose the parent of
// a new object.
void ObjPool::awake() {
    sky::World& w = world();
    s_goCTRL = &w.object("Game_Manager").component<RoundEvents>();
    grupo[kGroupRobots] = &w.object("group_robots");
    grupo[kGroupShoots] = &w.object("group_shoots");
    grupo[kGroupItensFx] = &w.object("group_itens_fx");
}

void ObjPool::start() {
    InstantiateThings();
}

std::vector<sky::SceneObject*>* ObjPool::BotPool(int botType) {
    switch (botType) {
    case 1:
        return &l_bot01;
    case 2:
        return &l_bot02;
    case 3:
        return &l_bot03;
    case 4:
        return &l_bot04;
    case 5:
        return &l_bot05;
    default:
        return nullptr;
    }
}

std::size_t ObjPool::Take(std::vector<sky::SceneObject*>& pool, int templateIndex, int groupIndex,
                          sky::Vec3 pos, std::optional<sky::Quat> rot) {
    std::size_t i = 0;
    // The first inactive object wins, so a pool grows only when all its objects are in use at
    // once.
    while (i < pool.size() && pool[i]->activeInHierarchy()) {
        ++i;
    }
    if (i == pool.size()) {
        // Created inactive: the caller records it and activates it, as with a reused one.
        const sky::Template& tmpl = *objToSpawn[std::size_t(templateIndex)];
        sky::SceneObject& created =
            world().instantiateInactive(tmpl, grupo[std::size_t(groupIndex)]);
        created.setName(tmpl.name + "(Clone)");
        pool.push_back(&created);
    }
    // Placed while still inactive, so whatever runs on activation already finds the object at its
    // new position. Without a rotation given, a reused object keeps the one it had.
    sky::Transform& t = pool[i]->transform();
    t.setPosition(pos);
    if (rot) {
        t.setRotation(*rot);
    }
    return i;
}

// Creates nothing: it only switches off objects the pools already hold, making them free. New ones
// are made by Take on demand.
void ObjPool::InstantiateThings() {
    for (auto* pool : {&l_shoot01, &l_shoot02, &l_coreBall, &l_shootDeath, &l_botFall, &l_botExp,
                       &l_coreExp, &l_bot01, &l_bot02, &l_bot03, &l_bot04, &l_bot05}) {
        for (sky::SceneObject* object : *pool) {
            object->setActive(false);
        }
    }
}

void ObjPool::ActivateShootBall01(sky::Vec3 shootPos, sky::Vec3 shootRot, int botNumb, int bot_ID) {
    const std::size_t i = Take(l_shoot01, kShoot01, kGroupShoots, shootPos, sky::euler(shootRot));
    stamp(botOwner, i, botNumb);
    stamp(botID, i, bot_ID);
    l_shoot01[i]->setActive(true);
}

// The robot's type is not stored for this kind of shot; GetBotNumber answers 5 for it instead.
void ObjPool::ActivateShootBall02(sky::Vec3 shootPos, sky::Vec3 shootRot, int /*botNumb*/,
                                  int bot_ID) {
    const std::size_t i = Take(l_shoot02, kShoot02, kGroupShoots, shootPos, sky::euler(shootRot));
    stamp(t_shoot02, i, 0.0f);
    stamp(bot05ID, i, bot_ID);
    l_shoot02[i]->setActive(true);
}

void ObjPool::ActivateCoreBall(sky::Vec3 itemPos) {
    const std::size_t i = Take(l_coreBall, kCoreBall, kGroupItensFx, itemPos, std::nullopt);
    stamp(t_coreBall, i, 0.0f);
    l_coreBall[i]->setActive(true);
}

void ObjPool::ActivateShootDeathFX(sky::Vec3 fxPos) {
    ActivateEffect(l_shootDeath, kShootDeathFX, fxPos);
}

void ObjPool::ActivateBotFallFX(sky::Vec3 fxPos) {
    ActivateEffect(l_botFall, kBotFallFX, fxPos);
}

void ObjPool::ActivateBotExplosion(sky::Vec3 fxPos) {
    ActivateEffect(l_botExp, kBotExplosion, fxPos);
    PlayAudioAtPoint(audios[0], fxPos, 0, 0.08f);
}

void ObjPool::ActivateCoreDeathFX(sky::Vec3 fxPos, int /*soundFx*/, bool pickup) {
    ActivateEffect(l_coreExp, kCoreDeathFX, fxPos);
    if (pickup) {
        PlayAudioAtPoint(audios[2], fxPos, 1, 0.04f);
    } else {
        PlayAudioAtPoint(audios[1], fxPos, 2, 0.1f);
    }
}

void ObjPool::ActivateBotSpawn(int botType, sky::Vec3 pos) {
    std::vector<sky::SceneObject*>* pool = BotPool(botType);
    if (!pool) {
        return;
    }
    // Robot templates follow one another from kBot01, so type 3 gives 7 + 3 - 1 = 9, the entry for
    // "bot_03".
    const std::size_t i = Take(*pool, kBot01 + botType - 1, kGroupRobots, pos, std::nullopt);
    (*pool)[i]->setActive(true);
}

void ObjPool::ActivateEffect(std::vector<sky::SceneObject*>& pool, int templateIndex,
                             sky::Vec3 pos) {
    const std::size_t i = Take(pool, templateIndex, kGroupItensFx, pos, std::nullopt);
    pool[i]->setActive(true);
}

// The answer 5 covers every object outside l_shoot01, not just second-kind shots.
int ObjPool::GetBotNumber(const sky::SceneObject& shot) const {
    const int i = indexIn(l_shoot01, shot);
    return i >= 0 ? botOwner[std::size_t(i)] : 5;
}

// Looks through both shot pools, as each keeps its ids in its own list. An object in neither gives
// 0, the value that also marks a free tracker row.
int ObjPool::GetBotID(const sky::SceneObject& shot) const {
    if (const int i = indexIn(l_shoot01, shot); i >= 0) {
        return botID[std::size_t(i)];
    }
    if (const int i = indexIn(l_shoot02, shot); i >= 0) {
        return bot05ID[std::size_t(i)];
    }
    return 0;
}

float ObjPool::GetShootTime(int id) const {
    for (std::size_t i = 0; i < l_shoot02.size(); ++i) {
        if (bot05ID[i] == id) {
            return t_shoot02[i];
        }
    }
    return std::numeric_limits<float>::max();
}

float ObjPool::GetShootTime(const sky::SceneObject& shot) const {
    const int i = indexIn(l_shoot02, shot);
    return i >= 0 ? t_shoot02[std::size_t(i)] : std::numeric_limits<float>::max();
}

// Robots are destroyed here rather than retired. Their tracker rows are released first, as the
// tables have only five rows each, and the pools are emptied after so that no pointer to a
// destroyed robot remains.
void ObjPool::CleanBots() {
    std::vector<sky::Component*> parts;
    for (int type = 1; type <= 5; ++type) {
        std::vector<sky::SceneObject*>& pool = *BotPool(type);
        for (sky::SceneObject* robot : pool) {
            parts.clear();
            robot->getComponentsInChildren(parts, true);
            // The robot's id is one of its components' ids; unique ids make this exact.
            for (const sky::Component* part : parts) {
                freeRows(bot02AchievCount, part->instanceId());
                freeRows(bot04AchievCount, part->instanceId());
            }
            world().destroy(*robot);
        }
        pool.clear();
    }
}

void ObjPool::Bot02IDList(int bot02ID) {
    registerIn(bot02AchievCount, bot02ID);
}

// With actToDo true one kill is counted; with false the robot's count goes back to zero.
void ObjPool::Bot02Achievement(int bot02ID, bool actToDo) {
    if (!actToDo) {
        resetKills(bot02AchievCount, bot02ID);
        return;
    }
    if (countKill(bot02AchievCount, bot02ID, kBot02Threshold)) {
        s_goCTRL->Bot02Achievement();
    }
}

void ObjPool::Bot04IDList(int bot04ID) {
    registerIn(bot04AchievCount, bot04ID);
}

void ObjPool::Bot04Achievement(int bot04ID, bool actToDo) {
    if (!actToDo) {
        resetKills(bot04AchievCount, bot04ID);
        return;
    }
    if (countKill(bot04AchievCount, bot04ID, kBot04Threshold)) {
        s_goCTRL->Bot04Achievement();
    }
}

void ObjPool::update() {
    const float dt = time().deltaTime;
    const sky::SceneObject* player = DataHolder::player01;
    // Both power-ups need a player in the scene and the controls enabled. As powerUp is a single
    // value, magnet and slow shots cannot act together.
    const bool powerUpsOn = DataHolder::CanControl() && player;
    const int powerUp = DataHolder::op_Options[0];
    const sky::Vec3 playerPos = player ? player->transform().position() : sky::Vec3(0.0f);

    const bool slowing = powerUpsOn && powerUp == kPowerUpSlowShots;
    const auto slowFactor = [&](sky::Vec3 shotPos) {
        const bool slowed = slowing && distanceXZ(shotPos, playerPos) <= kSlowShotRadius;
        return slowed ? kSlowShotFactor : 1.0f;
    };

    for (std::size_t i = 0; i < l_coreBall.size(); ++i) {
        sky::SceneObject& core = *l_coreBall[i];
        if (!core.activeInHierarchy()) {
            continue;
        }
        t_coreBall[i] += dt;
        sky::Transform& t = core.transform();
        if (t_coreBall[i] > kCoreLifetime) {
            // The effect comes from l_coreExp, so the pool being walked does not change. It must
            // be started before retire, which moves the core to the origin.
            ActivateCoreDeathFX(t.position(), 0, false);
            retire(core);
            continue;
        }
        if (powerUpsOn && powerUp == kPowerUpMagnet) {
            const sky::Vec3 pos = t.position();
            const float d = sky::distance(pos, playerPos);
            // Takes the core's own height, so the pull is level and the core neither rises nor
            // sinks. The distance d above does include the height difference.
            const sky::Vec3 towards = sky::Vec3(playerPos.x, pos.y, playerPos.z) - pos;
            // A core exactly above or below the player has no direction to turn to, so it keeps
            // its rotation.
            if (towards != sky::Vec3(0.0f)) {
                t.setRotation(sky::lookRotation(towards));
            }
            const float speed =
                sky::clamp((kMagnetReach - d) / kMagnetSlope, 0.0f, kMagnetMaxSpeed);
            t.setPosition(pos + t.forward() * speed * dt);
        }
    }

    for (sky::SceneObject* shot : l_shoot01) {
        if (!shot->activeInHierarchy()) {
            continue;
        }
        sky::Transform& t = shot->transform();
        const sky::Vec3 pos = t.position();
        t.setPosition(pos + t.forward() * kShoot01Speed * slowFactor(pos) * dt);
    }

    for (std::size_t i = 0; i < l_shoot02.size(); ++i) {
        sky::SceneObject& shot = *l_shoot02[i];
        if (!shot.activeInHierarchy()) {
            continue;
        }
        // Age runs on real frame time even while the shot is slowed, so a slowed shot covers less
        // ground before it expires.
        t_shoot02[i] += dt;
        sky::Transform& t = shot.transform();
        if (t_shoot02[i] > kShoot02Lifetime) {
            ActivateShootDeathFX(t.position());
            retire(shot);
            continue;
        }
        const sky::Vec3 pos = t.position();
        // Moves along the old heading first and steers afterwards, so a turn shows in the path
        // from the next frame on.
        t.setPosition(pos + t.forward() * kShoot02Speed * slowFactor(pos) * dt);
        if (player) {
            const sky::Vec3 towards = playerPos - t.position();
            if (towards != sky::Vec3(0.0f)) {
                const sky::Quat q = sky::lookRotation(towards);
                // Turns by a share of the remaining angle, not at a fixed rate: with dt at 0.02
                // the share is 2 * 0.02 = 4 percent per frame, so the shot curves after the player
                // instead of snapping round.
                t.setRotation(sky::headingOnly(sky::slerp(t.rotation(), q, kShoot02Steering * dt)));
            }
        }
    }
}

// Each index has one emitter, so a new sound cuts off the one still playing there, while sounds on
// other indices carry on. The volume setting is read at each call and scales vol.
void ObjPool::PlayAudioAtPoint(const sky::AudioClip& clip, sky::Vec3 pos, int i, float vol) {
    sky::SoundEmitter& emitter = *audioSourcePoint[std::size_t(i)];
    emitter.stop();
    emitter.setVolume(float(DataHolder::op_Settings[2]) * vol);
    emitter.transform().setPosition(pos);
    emitter.setClip(clip);
    emitter.play();
}

} // namespace skylorn
