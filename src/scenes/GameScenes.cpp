/*
 * Registers scene builders by name; the arena's is wrapped in a lambda so its clips are looked up
 * only when that scene is built.
 */
#include "scenes/GameScenes.h"

#include "engine/scene/world.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"

#include <string>

namespace skylorn {

void AddGameScenes(sky::World& world) {
    world.addScene(std::string(kMainMenuScene), BuildMainMenuScene);
    world.addScene(std::string(kStageBaseScene),
                   [](sky::World& w) { BuildStageBaseScene(w, ArenaClips(w)); });
}

} // namespace skylorn
