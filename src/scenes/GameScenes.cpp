#include "scenes/GameScenes.h"

#include "engine/scene/world.h"
#include "scenes/MainScene.h"
#include "scenes/MenuPreview.h"
#include "scenes/RobotsPreview.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StageBaseScene.h"

#include <cstdlib>
#include <string>

namespace skylorn {

void AddGameScenes(sky::World& world) {
    world.addScene(std::string(kShowcaseScene), BuildShowcaseScene);
    world.addScene(std::string(kMenuPreviewScene), BuildMenuPreviewScene);
    world.addScene(std::string(kMainScene), BuildMainScene);
    world.addScene(std::string(kStageBaseScene),
                   [](sky::World& w) { BuildStageBaseScene(w, ArenaClips(w)); });
    world.addScene(std::string(kRobotsPreviewScene), BuildRobotsPreviewScene);
}

std::string_view OpeningScene() {
    if (std::getenv("SKYLORN_MENU_PREVIEW")) {
        return kMenuPreviewScene;
    }
    return std::getenv("SKYLORN_ROBOTS_PREVIEW") ? kRobotsPreviewScene : kFirstScene;
}

} // namespace skylorn
