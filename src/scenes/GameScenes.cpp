/*
 * Registers a builder under each scene name and picks the opening scene from the environment.
 */
#include "scenes/GameScenes.h"

#include "engine/scene/world.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuPreview.h"
#include "scenes/RobotsPreview.h"
#include "scenes/StageBaseScene.h"
#include "scenes/StageView.h"

#include <cstdlib>
#include <string>

namespace skylorn {

void AddGameScenes(sky::World& world) {
    world.addScene(std::string(kMenuPreviewScene), BuildMenuPreviewScene);
    world.addScene(std::string(kMainMenuScene), BuildMainMenuScene);
    // The lambda fits the two-argument builder to the one-argument form and fetches the clips when
    // the scene loads, not at registration.
    world.addScene(std::string(kStageBaseScene),
                   [](sky::World& w) { BuildStageBaseScene(w, ArenaClips(w)); });
    world.addScene(std::string(kRobotsPreviewScene), BuildRobotsPreviewScene);
    world.addScene(std::string(kStageViewScene), [](sky::World& w) {
        const char* view = std::getenv("SKYLORN_VIEW");
        BuildStageView(w, view ? view : "");
    });
}

std::string_view OpeningScene() {
    // The tests run in order of priority: this variable wins over the others. An empty
    // SKYLORN_VIEW counts as unset, while the rest need only exist.
    if (std::getenv("SKYLORN_MAIN_PANEL")) {
        return kMainMenuScene;
    }
    if (std::getenv("SKYLORN_MENU_PREVIEW")) {
        return kMenuPreviewScene;
    }
    if (const char* view = std::getenv("SKYLORN_VIEW"); view && *view != '\0') {
        return kStageViewScene;
    }
    return std::getenv("SKYLORN_ROBOTS_PREVIEW") ? kRobotsPreviewScene : kFirstScene;
}

} // namespace skylorn
