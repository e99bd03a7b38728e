#include "scenes/GameScenes.h"

#include "engine/scene/world.h"
#include "scenes/ShowcaseScene.h"

#include <string>

namespace skylorn {

void AddGameScenes(sky::World& world) {
    world.addScene(std::string(kShowcaseScene), BuildShowcaseScene);
}

} // namespace skylorn
