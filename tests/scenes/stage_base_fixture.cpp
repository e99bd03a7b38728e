/*
 * Builds the arena scene for tests and drives it by fixed frames. The constructor seeds the random
 * numbers, resets the static game state, registers the arena and main menu scenes, runs the
 * caller's preparation, loads the scene and steps once. The pointers it then holds belong to
 * objects of that loaded scene, and the query methods read the pool and the navigation through
 * them.
 */
#include "scenes/stage_base_fixture.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "platform/headless/scripted_input_source.h"
#include "player/Character_Life.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <string>

namespace skytest {

namespace {

using skylorn::DataHolder;

void startState() {
    skylorn::ResetGameState();
    DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
    // A round comes after the main menu's start-up, so going back there reads no store.
    DataHolder::FirstPlay(false);
}

} // namespace

StageBase::StageBase(const std::function<void(sky::World&)>& prepare, std::string_view scene) {
    // A fixed seed makes the random choices of a round repeat from run to run.
    sky::Random::seed(20261224);
    startState();
    world.addScene(std::string(skylorn::kStageBaseScene),
                   [](sky::World& w) { skylorn::BuildStageBaseScene(w, skylorn::ArenaClips(w)); });
    world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
    // Runs after the reset, so its changes to the settings or the stage survive, and before the
    // load, so the scene is built from them.
    if (prepare) {
        prepare(world);
    }
    world.loadSceneNow(scene);
    sky::SceneObject& manager = world.object("Game_Manager");
    nav = &manager.component<skylorn::InGame_Navigation>();
    pool = &manager.component<skylorn::ObjPool>();
    waves = &manager.component<skylorn::SpawnBots_Core>();
    life = &world.object("player01").component<skylorn::Character_Life>();
    // Tests therefore begin with the first frame already played.
    step();
}

StageBase::RoundStateReset::~RoundStateReset() {
    skylorn::ResetGameState();
}

void StageBase::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.step(kFrame);
    }
}

void StageBase::press(sky::Key key) {
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    input.pressKey(key);
    // The key is held across one whole step and released before the next, so the game sees a
    // separate down frame and up frame.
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
            // Reads the object's own switch, whatever the state of its parents.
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
    // The first active model wins, and its place in playerChars is the index returned.
    for (std::size_t i = 0; i < nav->playerChars.size(); ++i) {
        if (nav->playerChars[i]->activeSelf()) {
            return int(i);
        }
    }
    return -1;
}

} // namespace skytest
