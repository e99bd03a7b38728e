/*
 * Registers the preview scenes and names the one to open with. Both functions must be given the
 * same options, since the name chosen by the second leads to the builder registered by the first.
 * The builders capture copies of the option values, so the options need not outlive the call.
 */
#include "app/preview/PreviewScenes.h"

#include "app/preview/ArenaPreview.h"
#include "app/preview/MainMenuPreview.h"
#include "app/preview/MenuPreview.h"
#include "app/preview/RobotsPreview.h"
#include "app/preview/StageView.h"
#include "engine/scene/world.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"

#include <string>

namespace skylorn {

void AddPreviewScenes(sky::World& world, const PreviewOptions& options) {
    // Registered even when no panel was asked for; the scene then shows MenuPreview's defaults,
    // panel 9 in language 0.
    world.addScene(std::string(kMenuPreviewScene),
                   [shown = options.menuPanel.value_or(MenuPreview{})](sky::World& w) {
                       BuildMenuPreviewScene(w, shown);
                   });
    world.addScene(std::string(kRobotsPreviewScene), BuildRobotsPreviewScene);
    world.addScene(std::string(kStageViewScene),
                   [view = options.view](sky::World& w) { BuildStageView(w, view); });
    if (options.mainPanel) {
        world.addScene(std::string(kMainMenuScene), [panel = *options.mainPanel](sky::World& w) {
            BuildMainMenuPreview(w, panel);
        });
    }
    // These two looks do not affect OpeningScene. With only them set, the game opens at
    // kFirstScene and the look appears whenever the arena is loaded.
    if (options.roundLook || options.serviceScreen) {
        world.addScene(std::string(kStageBaseScene),
                       [look = options.roundLook, screen = options.serviceScreen](sky::World& w) {
                           BuildArenaPreview(w, look, screen);
                       });
    }
}

std::string_view OpeningScene(const PreviewOptions& options) {
    if (options.mainPanel) {
        return kMainMenuScene;
    }
    if (options.menuPanel) {
        return kMenuPreviewScene;
    }
    if (!options.view.empty()) {
        return kStageViewScene;
    }
    return options.robots ? kRobotsPreviewScene : kFirstScene;
}

} // namespace skylorn
