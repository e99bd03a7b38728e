/*
 * This builds a headless arena from the game's real clips and templates and gives robot tests
 * short ways to set up a situation. The constructor puts the random source and the static game
 * state in a known condition, loads content, then creates and wires the scene before it steps one
 * frame. The helpers spawn robots and shots through the object pool and find the new object by
 * looking through the pool's lists. Static state outlives an arena, so it is reset at both ends of
 * its life.
 */
#include "robots/robot_arena.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_layers.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "hud/IconPulse.h"
#include "player/Character_Life.h"
#include "robots/Bot_AI.h"
#include "scenes/GameComponents.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace skytest {

namespace {

// A fixed seed gives each arena the same random sequence, so a test's outcome can be repeated.
constexpr std::uint64_t kSeed = 20261224;

// The settings are written after the reset, so they hold whatever the reset leaves in them.
void startState() {
    skylorn::ResetGameState();
    skylorn::DataHolder::op_Settings = {0, 0, 10, 10, 0, 0, 2};
}

// The character's life with the objects it switches: shield, display and score labels.
skylorn::Character_Life& addLife(sky::World& world, sky::SceneObject& character) {
    // The pieces are bare objects carrying just the components wired below. The caller keeps the
    // character switched off until this returns, so the life is not activated with its pointers
    // still empty.
    sky::SceneObject& shieldIn = world.createObject("shield_in");
    sky::SceneObject& shieldOut = world.createObject("shield_out");
    sky::SceneObject& burst = world.createObject("shield_burst");
    sky::SceneObject& icon = world.createObject("score_icon");
    icon.addComponent<sky::SpriteRenderer>();
    icon.addComponent<skylorn::IconPulse>();
    auto& life = character.addComponent<skylorn::Character_Life>();
    life.shieldObjIn = &shieldIn;
    life.shieldObjOut = &shieldOut;
    life.inGameGUI = &world.createObject("in_game_gui");
    life.scorePUpIcon = &icon;
    life.particleShieldOn = {&shieldIn.addComponent<sky::ParticleSystem>(),
                             &burst.addComponent<sky::ParticleSystem>()};
    life.pointCounter = {&world.createObject("points_0").addComponent<sky::TextLabel>(),
                         &world.createObject("points_1").addComponent<sky::TextLabel>()};
    life.audioSource = &character.addComponent<sky::SoundEmitter>();
    return life;
}

} // namespace

RobotArena::RobotArena() {
    // Seeding and resetting come before any object exists, so nothing created below can draw from
    // an unseeded source or see state from an earlier test.
    sky::Random::seed(kSeed);
    startState();
    const std::filesystem::path assets = world.platform().assetDir;
    // The clips are loaded ahead of the templates, whose loader is given this same library.
    for (const char* file : {"pool_fx.json", "robots.json", "camera.json"}) {
        clips.loadFile((assets / "clips" / file).string());
    }
    sky::TemplateLoader loader(world, clips, skylorn::GameComponents(), assets);
    loader.loadFile(assets / "templates" / "pools.json");
    loader.loadFile(assets / "templates" / "robots.json");
    skylorn::SetArenaLayerCollisions(world.collision());

    // The centre lies half the height below zero, so the top is at -0.5 + 0.5 = 0. The floor spans
    // x from -70 to 130 and z from -80 to 120.
    addBox({30.0f, -0.5f, 20.0f}, {200.0f, 1.0f, 200.0f}).setName("floor");
    for (const char* group : {"group_shadows", "group_robots", "group_shoots", "group_itens_fx"}) {
        world.createObject(group);
    }

    camera = &world.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({30.0f, 26.2f, 5.0f});
    camera->addComponent<sky::Camera>();
    world.createObject("cam_shake", camera);
    cameraAnim = &camera->addComponent<sky::ClipPlayer>();
    cameraAnim->addClip(clips.clip("cam_shake_01"));
    cameraAnim->addClip(clips.clip("cam_shake_02"));

    gameManager = &world.createObject("Game_Manager");
    // The manager stays off until the pool has its templates, sound sources and clips, and the
    // tagged character exists.
    gameManager->setActive(false);
    navigation = &gameManager->addComponent<skylorn::InGame_Navigation>();
    objPool = &gameManager->addComponent<skylorn::ObjPool>();
    spawnPoints = &gameManager->addComponent<skylorn::SpawnPoint_Manager>();
    waves = &gameManager->addComponent<skylorn::SpawnBots_Core>();
    // Both lists share one index: slot i gets the template named at i, so neither can be reordered
    // alone.
    for (std::size_t i = 0; i < objPool->objToSpawn.size(); ++i) {
        objPool->objToSpawn[i] = &world.templateNamed(skylorn::ObjPool::kTemplateNames[i]);
    }
    const char* const sounds[] = {"robotExplosion.ogg", "coreExpiry.ogg", "corePickup.ogg"};
    // The loop runs over the sound sources, so the list of file names must have at least as many
    // entries, in the same order.
    for (std::size_t i = 0; i < objPool->audioSourcePoint.size(); ++i) {
        sky::SceneObject& source =
            world.createObject("audioSourcePoint_" + std::to_string(i), gameManager);
        objPool->audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
        objPool->audios[i] = world.audioClips().clip(sounds[i]);
    }

    character = &world.createObject("character");
    character->setTag("Player");
    character->transform().setPosition(kCharacterStart);
    gameManager->setActive(true);
    // Switched off again while the life is added and wired, then on with everything in place.
    character->setActive(false);
    life = &addLife(world, *character);
    character->setActive(true);
    skylorn::DataHolder::player01 = character;
    // One frame runs before the test takes over, so the objects just activated have had their
    // first step.
    step();
}

RobotArena::~RobotArena() {
    // The destructor's body runs before the members are destroyed, so the reset happens while the
    // world still exists.
    skylorn::ResetGameState();
}

sky::SceneObject& RobotArena::drop(int botType, float x, float z) {
    objPool->ActivateBotSpawn(botType, {x, kDropHeight, z});
    const std::vector<sky::SceneObject*>* const pools[] = {&objPool->l_bot01, &objPool->l_bot02,
                                                           &objPool->l_bot03, &objPool->l_bot04,
                                                           &objPool->l_bot05};
    // Types count from 1, so type 3 reads entry 2, and only 1 to 5 are valid. The exact height
    // comparison works because no frame has run since the spawn; robots dropped earlier have
    // already fallen below it. Step between two drops of the same type, or both match and the
    // first in the pool is returned.
    for (sky::SceneObject* robot : *pools[botType - 1]) {
        if (robot->activeSelf() && robot->transform().position().y == kDropHeight) {
            return *robot;
        }
    }
    ADD_FAILURE() << "no robot of type " << botType << " dropped";
    // The failure is already recorded; the character is returned only so that the reference refers
    // to a real object.
    return *character;
}

sky::SceneObject& RobotArena::landed(int botType, float x, float z) {
    sky::SceneObject& robot = drop(botType, x, z);
    const auto& bot = robot.component<skylorn::Bot_AI>();
    // Waits up to the default 20 seconds. On the limit the test is marked failed but goes on, and
    // the robot returned is still falling.
    EXPECT_TRUE(stepUntil([&] { return bot.updateCall != skylorn::Bot_AI::kFalling; }));
    return robot;
}

// The position is the box's centre, so a box 2 high needs a centre at y 1 to stand on the floor.
sky::SceneObject& RobotArena::addBox(sky::Vec3 centre, sky::Vec3 size) {
    sky::SceneObject& box = world.createObject("box");
    box.transform().setPosition(centre);
    box.addComponent<sky::BoxCollider>().size = size;
    return box;
}

void RobotArena::placeCharacter(sky::Vec3 at) {
    character->transform().setPosition(at);
}

namespace {

// The result is a snapshot in pool order: later spawns do not show up in it, and the objects still
// belong to the pool.
std::vector<sky::SceneObject*> active(const std::vector<sky::SceneObject*>& pool) {
    std::vector<sky::SceneObject*> out;
    for (sky::SceneObject* o : pool) {
        if (o->activeInHierarchy()) {
            out.push_back(o);
        }
    }
    return out;
}

} // namespace

sky::SceneObject& RobotArena::shotInto(const sky::SceneObject& robot, int shooterType,
                                       int shooterId) {
    // The offset is along the world's z axis, not the robot's heading, and the zero angles leave
    // the shot unrotated.
    const sky::Vec3 at = robot.transform().position() + sky::Vec3(0.0f, 0.0f, 0.1f);
    objPool->ActivateShootBall01(at, sky::Vec3(0.0f), shooterType, shooterId);
    // Counts on the new shot being the last active one in pool order.
    return *active(objPool->l_shoot01).back();
}

// Routines and timed calls are separate mechanisms, so both are stopped. The component stays
// enabled and its updateCall keeps its value, which is why tests set the mode themselves
// afterwards.
void RobotArena::stopBehaviour(sky::Component& bot) {
    bot.stopAllRoutines();
    bot.cancelInvoke();
}

void RobotArena::characterAtDistance(const sky::SceneObject& robot, float distance) {
    const sky::Transform& t = robot.transform();
    // The right vector has length 1, so the offset is exactly the distance: an upright robot at x
    // 30 facing along z, with distance 8, puts the character at x 38, 90 degrees off its heading.
    placeCharacter(t.position() + t.right() * distance);
}

std::vector<sky::SceneObject*> RobotArena::activeShots01() const {
    return active(objPool->l_shoot01);
}

std::vector<sky::SceneObject*> RobotArena::activeShots02() const {
    return active(objPool->l_shoot02);
}

} // namespace skytest
