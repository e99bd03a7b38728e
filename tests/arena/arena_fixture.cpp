#include "arena/arena_fixture.h"

#include "arena/ObjPool.h"
#include "arena/SelfDeactive.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/SpawnPoint_Point.h"
#include "arena/life_counter.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <cstdint>
#include <string>

namespace skytest {

namespace {

constexpr std::uint64_t kSeed = 20261223;

// The settings are written after the reset, so these values are the ones that stand. startDelay
// goes into the last of the seven slots, index 6.
void startState(int startDelay) {
    skylorn::ResetGameState();
    skylorn::DataHolder::op_Settings = {0, 0, 10, 10, 0, 0, startDelay};
}

// The builder runs after this function has returned, so it holds its own copy of the tag.
sky::Template plainTemplate(std::string name, std::string tag) {
    return {name, [tag](sky::SceneObject& root) {
                root.setTag(tag);
                root.addComponent<LifeCounter>();
            }};
}

// Effects return to their pool by themselves, as the effect assets do.
sky::Template effectTemplate(std::string name) {
    return {name, [](sky::SceneObject& root) {
                root.addComponent<LifeCounter>();
                root.addComponent<skylorn::SelfDeactive>().timeToDeactive = ArenaScene::kEffectTime;
            }};
}

} // namespace

ArenaScene::ArenaScene(int startDelay) {
    sky::Random::seed(kSeed);
    startState(startDelay);
    addTemplates();

    // The groups, the character and player01 are all in place before the Game_Manager wakes
    // further down.
    world.createObject("group_shadows");
    world.createObject("group_robots");
    world.createObject("group_shoots");
    world.createObject("group_itens_fx");

    character = &world.createObject("character");
    character->setTag("Player");
    character->transform().setPosition({30.0f, 0.76f, 20.0f});
    character->addComponent<sky::CharacterController>();
    skylorn::DataHolder::player01 = character;

    // Woken together once all four are on, so none depends on the order they are added.
    gameManager = &world.createObject("Game_Manager");
    gameManager->setActive(false);
    navigation = &gameManager->addComponent<skylorn::InGame_Navigation>();
    objPool = &gameManager->addComponent<skylorn::ObjPool>();
    spawnPoints = &gameManager->addComponent<skylorn::SpawnPoint_Manager>();
    waves = &gameManager->addComponent<skylorn::SpawnBots_Core>();
    // A name's position here is its slot in objToSpawn: 5 is the core ball and 7 to 11 are the
    // five robots. The loop runs over objToSpawn, so this list must not be shorter than that, and
    // addTemplates must have registered each name before its address is taken.
    const char* const templateNames[] = {
        "standIn_shoot01",   "standIn_shoot02",  "standIn_fx_shootDeath", "standIn_fx_botFall",
        "standIn_fx_botExp", "standIn_coreBall", "standIn_fx_coreDeath",  "standIn_bot01",
        "standIn_bot02",     "standIn_bot03",    "standIn_bot04",         "standIn_bot05"};
    for (std::size_t i = 0; i < objPool->objToSpawn.size(); ++i) {
        objPool->objToSpawn[i] = &world.templateNamed(templateNames[i]);
    }

    const char* const clips[] = {"robotExplosion.ogg", "coreExpiry.ogg", "corePickup.ogg"};
    // Emitter i and clip i belong together. The loop is bounded by the number of emitters, so
    // clips and audios need at least as many places.
    for (std::size_t i = 0; i < objPool->audioSourcePoint.size(); ++i) {
        sky::SceneObject& source =
            world.createObject("audioSourcePoint_" + std::to_string(i), gameManager);
        objPool->audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
        objPool->audios[i] = world.audioClips().clip(clips[i]);
    }

    // Point i stands at kSpawnPoints[i] and goes by the same index into both spawnPointObjects and
    // the manager's own list, so a test can match one against the other.
    for (std::size_t i = 0; i < kSpawnPoints.size(); ++i) {
        sky::SceneObject& point = world.createObject("spawnPoint_" + std::to_string(i));
        point.transform().setPosition(kSpawnPoints[i]);
        point.addComponent<skylorn::SpawnPoint_Point>();
        auto& volume = point.addComponent<sky::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = kSpawnPointRadius;
        spawnPointObjects[i] = &point;
        spawnPoints->spawnPointList.push_back(&point);
    }

    // Waking comes last, so that the components find their templates, emitters and spawn points
    // already assigned. One frame is then run, so a test starts after the first step and not
    // before it.
    gameManager->setActive(true);
    world.step(kFrame);
}

// Runs while the world still stands, since the members are destroyed after this body.
ArenaScene::~ArenaScene() {
    skylorn::ResetGameState();
}

void ArenaScene::addTemplates() {
    world.addTemplate(plainTemplate("standIn_shoot01", "bullet"));
    world.addTemplate(plainTemplate("standIn_shoot02", "bullet"));
    world.addTemplate(effectTemplate("standIn_fx_shootDeath"));
    world.addTemplate(effectTemplate("standIn_fx_botFall"));
    world.addTemplate(effectTemplate("standIn_fx_botExp"));
    world.addTemplate(plainTemplate("standIn_coreBall", "powerUp"));
    world.addTemplate(effectTemplate("standIn_fx_coreDeath"));
    // Types count from 1, so type 3 becomes standIn_bot03, matching the names in the constructor.
    // The builder captures this to hand each robot a reference to entries. That reference holds
    // because the scene cannot be copied and entries, declared before world, is destroyed after
    // it.
    for (int type = 1; type <= skylorn::SpawnBots_Core::kBotTypes; ++type) {
        world.addTemplate(
            {"standIn_bot0" + std::to_string(type), [this, type](sky::SceneObject& root) {
                 root.setTag("bot");
                 root.addComponent<LifeCounter>();
                 root.addComponent<StandInRobot>(type, entries);
                 root.addComponent<sky::CharacterController>();
             }});
    }
}

// The result is ordered by robot type and then by place in the pool. Pooled robots that are
// switched off are left out, so it is empty when none is in play.
std::vector<sky::SceneObject*> ArenaScene::activeRobots() const {
    std::vector<sky::SceneObject*> robots;
    for (const auto* pool : {&objPool->l_bot01, &objPool->l_bot02, &objPool->l_bot03,
                             &objPool->l_bot04, &objPool->l_bot05}) {
        for (sky::SceneObject* robot : *pool) {
            if (robot->activeInHierarchy()) {
                robots.push_back(robot);
            }
        }
    }
    return robots;
}

// The loop walks a list of its own, put together before the first robot is switched off. Switching
// off runs each robot's onDisable, through which the arena's counts go down.
void ArenaScene::retireRobots() {
    for (sky::SceneObject* robot : activeRobots()) {
        robot->setActive(false);
    }
}

} // namespace skytest
