#include "scenes/GameScenes.h"

#include "engine/scene/world.h"
#include "scenes/MainScene.h"
#include "scenes/MenuPreview.h"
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
}

std::string_view OpeningScene() {
    return std::getenv("SKYLORN_MENU_PREVIEW") ? kMenuPreviewScene : kFirstScene;
}

} // namespace skylorn
