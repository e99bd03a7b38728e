/*
 * Assembles the arena from templates and code, keeping the manager and the character inactive
 * until both are wired. Templates come first, since the later steps instantiate them. The camera
 * follows, because the menus, the guide, the joystick and the score display hang from it; then the
 * manager with its pools and stages, and after it the character, which fills in the controller's
 * score labels, round panel and models. DataHolder::player01 makes the character known to code
 * that is handed no reference to it. Waking the manager and then the character starts the scene.
 */
#include "scenes/StageBaseScene.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_layers.h"
#include "arena_control/Camera_InGame.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/UnsavedNotice.h"
#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/character_controller.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/service_screen_view.h"
#include "menus/TextSizes.h"
#include "platform/game_services.h"
#include "platform/render/texture.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "player/VirtualJoystick_Thumb.h"
#include "scenes/ArenaMenus.h"
#include "scenes/ArenaPresentation.h"
#include "scenes/GameComponents.h"
#include "state/DataHolder.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace skylorn {

namespace {

using sky::SceneObject;
using sky::Vec3;
using sky::World;

// Entry i goes with the emitter audioSourcePoint_i, so the length and order have to match
// ObjPool's arrays.
constexpr std::array<const char*, 3> kPoolSounds{"robotExplosion.ogg", "coreExpiry.ogg",
                                                 "corePickup.ogg"};
constexpr float kCameraFieldOfView = 35.0f;
constexpr float kCameraPitch = 60.0f; // the follow keeps it

SceneObject& AddCamera(World& world, const sky::ClipLibrary& clips) {
    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& eye = camera.addComponent<sky::Camera>();
    eye.fieldOfView = kCameraFieldOfView;
    eye.narrowestAspect = 16.0f / 9.0f;
    world.createObject("cam_shake", &camera);
    auto& anim = camera.addComponent<sky::ClipPlayer>();
    auto& follow = camera.addComponent<Camera_InGame>();
    // Entry 0 is the first stage's introduction; the follow keeps the names, the ClipPlayer the
    // clips themselves.
    for (std::size_t i = 0; i < ArenaContent::kIntroClips.size(); ++i) {
        anim.addClip(clips.clip(ArenaContent::kIntroClips[i]));
        follow.startAnim[i] = std::string(ArenaContent::kIntroClips[i]);
    }
    for (const char* shake : {"cam_shake_01", "cam_shake_02"}) {
        // Looked up with find, which may come back null, so a library without the shakes still
        // builds a camera.
        if (const sky::AnimationClip* clip = clips.find(shake)) {
            anim.addClip(*clip);
        }
    }
    // Where the introduction ends: above and behind the character's start.
    const Vec3 start =
        follow.FollowTarget(DataHolder::GameStage(), InGame_Navigation::kStartPosition);
    camera.transform().setPosition(start);
    camera.transform().setRotation(sky::euler(kCameraPitch, 0.0f, 0.0f));
    return camera;
}

// The character's root, still inactive: its life finds "Game_Manager" when it wakes.
SceneObject& AddCharacter(World& world, SceneObject& camera, InGame_Navigation& nav) {
    SceneObject& player = world.instantiateInactive(world.templateNamed(ArenaContent::kPlayer));
    player.transform().setPosition(InGame_Navigation::kStartPosition);

    // Joystick, thumb and display are children of the camera, so they stay on screen as it follows
    // the character.
    SceneObject& joystick = world.instantiate(world.templateNamed("joystick_sprite"), &camera);
    auto& controls = player.addComponent<Controls>();
    controls.joystickSprite = &joystick;
    world.instantiate(world.templateNamed("joystick_thumb"), &camera)
        .component<VirtualJoystick_Thumb>()
        .s_Controls = &controls;

    SceneObject& display = world.instantiate(world.templateNamed("inGameGUI"), &camera);
    auto& life = player.addComponent<Character_Life>();
    life.inGameGUI = &display;
    life.scorePUpIcon = &display.child("score_icon");
    auto& shadowScore = display.child("score_shadow").component<sky::TextLabel>();
    auto& score = display.child("score").component<sky::TextLabel>();
    // This list and nav.inGameScore below hold the same two labels in opposite order: shadow first
    // here, score first there.
    life.pointCounter = {&shadowScore, &score};
    // The shield parts hang under the character's root, not under a model, so they serve whichever
    // model is shown.
    life.shieldObjIn = &world.instantiate(world.templateNamed("shield_bubble"), &player);
    life.shieldObjOut = &world.instantiate(world.templateNamed("shield_break"), &player);
    SceneObject& layers = world.instantiate(world.templateNamed("shield_layers"), &player);
    life.particleShieldOn = {&life.shieldObjIn->component<sky::ParticleSystem>(),
                             &layers.component<sky::ParticleSystem>()};
    SceneObject& voice = world.createObject("audioSource", &player);
    life.audioSource = &voice.addComponent<sky::SoundEmitter>();
    life.audios = {world.audioClips().clip("shieldHit.ogg"),
                   world.audioClips().clip("shieldGain.ogg")};

    // The score is the pause tap target; the display is the round's panel.
    nav.inGameScore = {&score, &shadowScore};
    // The old panel is reached through its slot, so it has to be destroyed before the slot takes
    // the new display.
    world.destroy(*nav.m_Menus[InGame_Navigation::kRound]);
    nav.m_Menus[InGame_Navigation::kRound] = &display;

    for (const std::string_view name : ArenaContent::kCharacters) {
        SceneObject& model = world.instantiate(world.templateNamed(name), &player);
        // The halo hangs from the skeleton's root, so it moves with the animated body and is
        // hidden along with the model.
        world.instantiate(world.templateNamed("character_halo"), &model.child("joint_root"));
        // Every model starts switched off; playerChars is filled in the order of kCharacters,
        // char_01 first.
        model.setActive(false);
        nav.playerChars.push_back(&model);
    }
    return player;
}

void AddPools(World& world, SceneObject& gameManager, ObjPool& pool) {
    for (std::size_t i = 0; i < pool.objToSpawn.size(); ++i) {
        // The pool keeps pointers to the world's templates, not copies, so the templates must
        // outlive it.
        pool.objToSpawn[i] = &world.templateNamed(ObjPool::kTemplateNames[i]);
    }
    for (std::size_t i = 0; i < pool.audioSourcePoint.size(); ++i) {
        SceneObject& source =
            world.createObject("audioSourcePoint_" + std::to_string(i), &gameManager);
        pool.audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
        pool.audios[i] = world.audioClips().clip(kPoolSounds[i]);
    }
}

// In front of the camera at the menus' depth, so its card is laid out in the same units.
void AddFirstPlayGuide(World& world, SceneObject& camera) {
    SceneObject& guide = world.instantiate(world.templateNamed("firstPlayGuide"), &camera);
    const float fov = camera.component<sky::Camera>().fieldOfView;
    // At this camera's 35 degrees that is 1 / tan(17.5), about 3.17 units.
    guide.transform().setLocalPosition({0.0f, 0.0f, 1.0f / std::tan(glm::radians(fov) * 0.5f)});
}

// Where the game-services screens (sign-in, leaderboards, achievements) show.
void AddServiceScreens(World& world, SceneObject& camera) {
    world.createObject("service_screens", &camera).addComponent<sky::ServiceScreenView>();
}

// The character panel's stands get the models the panel shows.
void AddShowcaseModels(World& world, InGame_Navigation& nav) {
    for (std::size_t c = 0; c < ArenaContent::kCharacters.size(); ++c) {
        // Stand 0 is skipped: char_01 goes to chars[1] and char_08 to chars[8]. Unlike in the main
        // menu, chars keeps the stands and the models go to showcaseModels.
        SceneObject& stand = *nav.chars[c + 1];
        SceneObject& model =
            world.instantiate(world.templateNamed(ArenaContent::kCharacters[c]), &stand);
        model.transform().setLocalPosition(Vec3(0.0f));
        nav.showcaseModels.push_back(&model);
    }
}

} // namespace

void LoadArenaTemplates(World& world, const sky::ClipLibrary& clips) {
    // One template stands for the whole set: once it is known, all the files below count as read,
    // so they have to be loaded together.
    if (world.hasTemplate(ObjPool::kTemplateNames[0])) {
        return;
    }
    sky::TemplateLoader loader(world, clips, GameComponents(), world.platform().assetDir);
    // By name, so that a missing or broken file is the one the message names.
    for (const char* file :
         {"templates/pools.json", "templates/player_hud.json", "templates/arena_menus.json",
          "templates/robots.json", "templates/characters.json", "templates/chicks.json",
          "templates/shadows.json", "templates/watch_again.json", "templates/first_play_guide.json",
          "stages/stage_01.json", "stages/stage_02.json", "stages/stage_03.json"}) {
        loader.loadFile(world.platform().assetDir / file);
    }
}

const sky::ClipLibrary& ArenaClips(World& world) {
    std::vector<std::filesystem::path> files =
        sky::clipFilesIn(world.platform().assetDir / "clips");
    // stem drops the extension, so test_clips.json is matched by its bare name.
    std::erase_if(files,
                  [](const std::filesystem::path& file) { return file.stem() == "test_clips"; });
    return world.clipCache().library(files);
}

void BuildStageBaseScene(World& world, const sky::ClipLibrary& clips) {
    LoadArenaTemplates(world, clips);
    SetArenaLayerCollisions(world.collision());
    // Has to come before AddCharacterPresentation, which finds the group by name and otherwise
    // wires no shadows.
    AddShadowGroup(world);
    for (const char* group : {"group_robots", "group_shoots", "group_itens_fx"}) {
        world.createObject(group);
    }
    SceneObject& camera = AddCamera(world, clips);

    // Woken together once everything is in place: the controller places the stage then.
    InGame_Navigation& nav = AddArenaMenus(world, camera);
    SceneObject& gameManager = nav.sceneObject();
    nav.XmlFile = world.platform().assetDir / "texts" / "arena.xml";
    auto& pool = gameManager.addComponent<ObjPool>();
    gameManager.addComponent<SpawnPoint_Manager>();
    gameManager.addComponent<SpawnBots_Core>();
    AddPools(world, gameManager, pool);
    AddShowcaseModels(world, nav);
    for (const std::string_view name : ArenaContent::kStages) {
        // These are templates, so no stage is in the world yet; the controller picks from them.
        nav.stagesList.push_back(&world.templateNamed(name));
    }

    camera.addComponent<UnsavedNotice>();
    AddFirstPlayGuide(world, camera);
    AddServiceScreens(world, camera);
    SceneObject& player = AddCharacter(world, camera, nav);
    // AddCharacterPresentation reads the character's life through player01, so this cannot come
    // after it.
    DataHolder::player01 = &player;
    AddCharacterPresentation(world, nav);
    camera.addComponent<TextSizes>(); // last: it sizes every label built above
    // The manager wakes first, since the character's life looks for it on waking.
    gameManager.setActive(true);
    player.setActive(true);
}

} // namespace skylorn
