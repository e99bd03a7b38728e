#include "scenes/stage_base_fixture.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena/SpawnPoint_Point.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/sphere_collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "platform/headless/scripted_input_source.h"
#include "player/Character_Life.h"
#include "scenes/MainScene.h"
#include "scenes/MenuPreview.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <array>
#include <string>

namespace skytest {

namespace {

using skylorn::DataHolder;

// Hands the stage's spawn points to the arena when the stage is placed, as a stage does.
class StandInStageData : public sky::Component {
public:
    void onEnable() override {
        auto& manager = world().object("Game_Manager").component<skylorn::SpawnPoint_Manager>();
        manager.spawnPointList.clear();
        for (sky::SceneObject* child : sceneObject().children()) {
            if (child->name().starts_with("spawnPoint")) {
                manager.spawnPointList.push_back(child);
            }
        }
    }
};

constexpr std::array<sky::Vec3, 4> kSpawnPoints{
    sky::Vec3{18.0f, 0.0f, 12.0f}, sky::Vec3{42.0f, 0.0f, 12.0f}, sky::Vec3{18.0f, 0.0f, 34.0f},
    sky::Vec3{42.0f, 0.0f, 34.0f}};

void resetGameState() {
    DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
    DataHolder::op_Options.fill(0);
    DataHolder::op_Statistics.fill(0);
    DataHolder::GamePaused(false);
    DataHolder::GameOver(false);
    DataHolder::CanControl(false);
    DataHolder::GameMode(0);
    DataHolder::GameStage(0);
    DataHolder::conectedGPG = false;
    for (int stage = 0; stage < 3; ++stage) {
        DataHolder::BestScore(stage, false, 0);
        DataHolder::BestScore(stage, true, 0);
    }
    skylorn::SpawnBots_Core::numberCoreTotal = 0;
    skylorn::SpawnBots_Core::corecheck = 0;
    DataHolder::NucleoTotal(0);
    skylorn::SpawnBots_Core::camTimeStart = 9;
}

void addStandIns(sky::World& world, std::vector<RobotEntry>& entries) {
    for (const std::string_view name : skylorn::ArenaContent::kStages) {
        if (world.hasTemplate(name)) {
            continue;
        }
        world.addTemplate({std::string(name), [&world](sky::SceneObject& root) {
                               auto& floor = root.addComponent<sky::BoxCollider>();
                               floor.size = {200.0f, 1.0f, 200.0f};
                               floor.center = {30.0f, -0.5f, 20.0f};
                               for (std::size_t i = 0; i < kSpawnPoints.size(); ++i) {
                                   sky::SceneObject& point =
                                       world.createObject("spawnPoint_" + std::to_string(i), &root);
                                   point.transform().setPosition(kSpawnPoints[i]);
                                   point.addComponent<skylorn::SpawnPoint_Point>();
                                   auto& volume = point.addComponent<sky::SphereCollider>();
                                   volume.isTrigger = true;
                                   volume.radius = 2.0f;
                               }
                               root.addComponent<StandInStageData>();
                           }});
    }
    if (!world.hasTemplate(skylorn::ArenaContent::kPlayer)) {
        world.addTemplate({std::string(skylorn::ArenaContent::kPlayer), [](sky::SceneObject& root) {
                               root.setTag("Player");
                               root.addComponent<sky::CharacterController>().height = 1.52f;
                           }});
    }
    for (const std::string_view name : skylorn::ArenaContent::kCharacters) {
        if (!world.hasTemplate(name)) {
            world.addTemplate({std::string(name), [](sky::SceneObject&) {}});
        }
    }
    for (int type = 1; type <= skylorn::SpawnBots_Core::kBotTypes; ++type) {
        const std::string name = "bot_0" + std::to_string(type);
        if (!world.hasTemplate(name)) {
            world.addTemplate({name, [&entries, type](sky::SceneObject& root) {
                                   root.setTag("bot");
                                   root.addComponent<StandInRobot>(type, entries);
                                   root.addComponent<sky::CharacterController>();
                               }});
        }
    }
}

} // namespace

StageBase::StageBase(const std::function<void(sky::World&)>& prepare, std::string_view scene) {
    sky::Random::seed(20261224);
    resetGameState();
    skylorn::LoadArenaTemplates(world, skylorn::ArenaClips(world));
    addStandIns(world, entries);
    world.addScene(std::string(skylorn::kStageBaseScene),
                   [](sky::World& w) { skylorn::BuildStageBaseScene(w, skylorn::ArenaClips(w)); });
    world.addScene(std::string(skylorn::kMainScene), skylorn::BuildMainScene);
    world.addScene(std::string(skylorn::kMenuPreviewScene), skylorn::BuildMenuPreviewScene);
    if (prepare) {
        prepare(world);
    }
    world.loadSceneNow(scene);
    sky::SceneObject& manager = world.object("Game_Manager");
    nav = &manager.component<skylorn::InGame_Navigation>();
    pool = &manager.component<skylorn::ObjPool>();
    waves = &manager.component<skylorn::SpawnBots_Core>();
    life = &world.object("player01").component<skylorn::Character_Life>();
    step();
}

StageBase::~StageBase() {
    DataHolder::player01 = nullptr;
    DataHolder::CanControl(false);
    DataHolder::GamePaused(false);
    DataHolder::GameOver(false);
    DataHolder::GameMode(0);
}

void StageBase::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.step(kFrame);
    }
}

void StageBase::press(sky::Key key) {
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    input.pressKey(key);
    step();
    input.releaseKey(key);
    step();
}

bool StageBase::anyPooledObjectActive() const {
    for (const auto* list :
         {&pool->l_shoot01, &pool->l_shoot02, &pool->l_coreBall, &pool->l_shootDeath,
          &pool->l_botFall, &pool->l_botExp, &pool->l_coreExp, &pool->l_bot01, &pool->l_bot02,
          &pool->l_bot03, &pool->l_bot04, &pool->l_bot05}) {
        for (const sky::SceneObject* o : *list) {
            if (o->activeSelf()) {
                return true;
            }
        }
    }
    return false;
}

int StageBase::activeRobots() const {
    int n = 0;
    for (const auto* list :
         {&pool->l_bot01, &pool->l_bot02, &pool->l_bot03, &pool->l_bot04, &pool->l_bot05}) {
        for (const sky::SceneObject* o : *list) {
            n += o->activeSelf() ? 1 : 0;
        }
    }
    return n;
}

int StageBase::shownModel() const {
    for (std::size_t i = 0; i < nav->playerChars.size(); ++i) {
        if (nav->playerChars[i]->activeSelf()) {
            return int(i);
        }
    }
    return -1;
}

} // namespace skytest
