/*
 * Builds a small arena by hand and sets the five robot types to work in it. The templates are
 * loaded first because the pools take them by name, then come the light, camera, floor, pools and
 * character. The parts find each other through object names, tags and DataHolder::player01, so
 * renaming an object here can break a lookup elsewhere. The robots themselves arrive only with the
 * first update.
 */
#include "app/preview/RobotsPreview.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/arena_layers.h"
#include "arena_control/InGame_Navigation.h"
#include "core/maths.h"
#include "engine/anim/clip_cache.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "platform/render/mesh.h"
#include "player/Character_Life.h"
#include "scenes/GameComponents.h"
#include "state/DataHolder.h"

#include <array>
#include <filesystem>
#include <string>

namespace skylorn {

namespace {

using sky::Color;
using sky::SceneObject;
using sky::Vec3;
using sky::World;

constexpr const char* kToon = "Customizado/Toon Bump Specular";
// The drops lie at z 3.5 to 7.5, ahead of the character at z -1.5. The camera at z -12.5 looks
// over the character towards them, so all are in front of it.
constexpr Vec3 kCharacterAt{0.0f, 0.0f, -1.5f};

// Where each type drops, in the character's view.
constexpr std::array<Vec3, 5> kDrops{{{-5.0f, 30.0f, 4.0f},
                                      {-2.5f, 30.0f, 7.5f},
                                      {0.5f, 30.0f, 5.0f},
                                      {3.0f, 30.0f, 7.0f},
                                      {5.5f, 30.0f, 3.5f}}};

// Drops the five robots in the first frame, once the pools have started (starting frees
// whatever they hold).
class PreviewDrop : public sky::Component {
public:
    void update() override {
        if (m_dropped) {
            return;
        }
        m_dropped = true;
        ObjPool& pool = world().object("Game_Manager").component<ObjPool>();
        for (int type = 1; type <= 5; ++type) {
            // Types count from 1 and the array from 0: type 3 falls from kDrops[2], at x 0.5 and
            // height 30.
            pool.ActivateBotSpawn(type, kDrops[std::size_t(type - 1)]);
        }
    }

private:
    bool m_dropped = false;
};

// One library over three clip files serves both the template loader and the camera's shakes. It
// comes from the world's clip cache, so callers hold a reference and do not own it.
const sky::ClipLibrary& previewClips(World& world) {
    const std::filesystem::path clips = world.platform().assetDir / "clips";
    return world.clipCache().library(
        {clips / "pool_fx.json", clips / "robots.json", clips / "camera.json"});
}

std::shared_ptr<sky::Material> toon(Color colour) {
    auto material = sky::Material::create(kToon);
    material->setColour(colour);
    material->setFloat(sky::Material::kShininess, 0.2f);
    return material;
}

void addLook(World& world) {
    sky::RenderSettings& look = world.render().settings();
    look.fog = true;
    look.fogColour = Color{0.80f, 0.90f, 1.0f, 1.0f};
    look.fogStart = 16.0f;
    look.fogEnd = 50.0f;
    look.ambientLight = Color{0.50f, 0.52f, 0.60f, 1.0f};
    // The background has the fog's colour, so whatever is fully fogged blends into it without an
    // outline.
    look.clearColour = look.fogColour;
    SceneObject& sun = world.createObject("Directional Light");
    sun.transform().setRotation(sky::euler(55.0f, -35.0f, 0.0f));
    sun.addComponent<sky::Light>().intensity = 1.1f;
}

// The robots shake the camera's child "cam_shake" through the camera's clip player.
void addCamera(World& world) {
    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(Vec3(0.0f, 8.0f, -12.5f));
    // The position must be set first, because lookAt turns the camera from where it stands.
    camera.transform().lookAt(Vec3(0.0f, 1.0f, 2.5f));
    world.createObject("cam_shake", &camera);
    camera.addComponent<sky::Camera>().fieldOfView = 50.0f;
    auto& shakes = camera.addComponent<sky::ClipPlayer>();
    shakes.addClip(previewClips(world).clip("cam_shake_01"));
    shakes.addClip(previewClips(world).clip("cam_shake_02"));
}

void addFloor(World& world) {
    SceneObject& floor = world.createObject("stage_floor");
    floor.addComponent<sky::MeshRenderer>(sky::Mesh::plane(sky::Vec2(40.0f), 8),
                                          toon(Color{0.62f, 0.84f, 0.50f, 1.0f}));
    SceneObject& solid = world.createObject("stage_ground");
    // The box is 1 high and centred at y -0.5, so its top is at y 0, level with the drawn floor.
    // Both cover 40 by 40 units; change their sizes together, or robots could stand on nothing
    // visible or fall through what is drawn.
    solid.transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    solid.addComponent<sky::BoxCollider>().size = Vec3(40.0f, 1.0f, 40.0f);
}

// The pools with the content's templates, beside the round's other components.
ObjPool& addGameManager(World& world) {
    // The groups are in place before the manager goes active, so its components can look for them
    // as they start.
    for (const char* group : {"group_shadows", "group_robots", "group_shoots", "group_itens_fx"}) {
        world.createObject(group);
    }
    SceneObject& manager = world.createObject("Game_Manager");
    // Kept inactive while it is put together, so that no component starts before the pool has its
    // templates and sounds.
    manager.setActive(false);
    manager.addComponent<InGame_Navigation>();
    auto& pool = manager.addComponent<ObjPool>();
    manager.addComponent<SpawnPoint_Manager>();
    manager.addComponent<SpawnBots_Core>();
    for (std::size_t i = 0; i < pool.objToSpawn.size(); ++i) {
        // Slot i takes the template named by kTemplateNames[i]. The pool keeps only its address,
        // so the template files must be loaded before this and the templates must outlive the
        // pool.
        pool.objToSpawn[i] = &world.templateNamed(ObjPool::kTemplateNames[i]);
    }
    const std::array<const char*, 3> sounds{"robotExplosion.ogg", "coreExpiry.ogg",
                                            "corePickup.ogg"};
    // Index i fills both arrays, so the order of the names matters: corePickup.ogg is clip 2 and
    // belongs to emitter 2.
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SceneObject& source = world.createObject("audioSourcePoint", &manager);
        pool.audioSourcePoint[i] = &source.addComponent<sky::SoundEmitter>();
        pool.audios[i] = world.audioClips().clip(sounds[i]);
    }
    manager.setActive(true);
    return pool;
}

// The robots' target: its life, with the objects its life switches, and no collider, so the
// volleys fly on through it and the round never ends.
void addCharacter(World& world) {
    SceneObject& character = world.createObject("player01");
    // Inactive for the same reason as the manager: Character_Life must not start before the
    // pointers below are set.
    character.setActive(false);
    character.setTag("Player");
    character.transform().setPosition(kCharacterAt);
    SceneObject& body = world.createObject("body", &character);
    // Raised by 0.55, half of the 1.1 passed to the capsule, so the body stands on the floor
    // instead of sinking into it.
    body.transform().setLocalPosition(Vec3(0.0f, 0.55f, 0.0f));
    body.addComponent<sky::MeshRenderer>(sky::Mesh::capsule(0.42f, 1.1f, 14, 6),
                                         toon(Color{1.0f, 0.88f, 0.3f, 1.0f}));
    SceneObject& shieldIn = world.createObject("shield_in", &character);
    SceneObject& burst = world.createObject("shield_burst", &character);
    SceneObject& icon = world.createObject("score_icon", &character);
    icon.addComponent<sky::SpriteRenderer>();
    icon.addComponent<IconPulse>();
    // The life holds plain pointers to objects it does not own. They are all children of the
    // character or parts of it, which ties their lifetime to its own.
    auto& life = character.addComponent<Character_Life>();
    life.shieldObjIn = &shieldIn;
    life.shieldObjOut = &world.createObject("shield_out", &character);
    life.inGameGUI = &world.createObject("in_game_gui", &character);
    life.scorePUpIcon = &icon;
    life.particleShieldOn = {&shieldIn.addComponent<sky::ParticleSystem>(),
                             &burst.addComponent<sky::ParticleSystem>()};
    life.pointCounter = {
        &world.createObject("points_0", &character).addComponent<sky::TextLabel>(),
        &world.createObject("points_1", &character).addComponent<sky::TextLabel>()};
    life.audioSource = &character.addComponent<sky::SoundEmitter>();
    character.setActive(true);
    // Shared state through which other code reaches the player. It is set once the character is
    // complete and active, and must point to a living object for as long as the scene runs.
    DataHolder::player01 = &character;
}

} // namespace

void BuildRobotsPreviewScene(World& world) {
    const std::filesystem::path assets = world.platform().assetDir;
    sky::TemplateLoader loader(world, previewClips(world), GameComponents(), assets);
    // Both files must be loaded before addGameManager, which asks the world for each pool template
    // by name.
    loader.loadFile(assets / "templates" / "pools.json");
    loader.loadFile(assets / "templates" / "robots.json");
    SetArenaLayerCollisions(world.collision());
    addLook(world);
    addCamera(world);
    addFloor(world);
    addGameManager(world);
    addCharacter(world);
    // The drop looks up Game_Manager in its first update, so that object must exist and hold an
    // ObjPool by then.
    world.createObject("robot_drop").addComponent<PreviewDrop>();
}

} // namespace skylorn
