#include "arena_control/arena_control_components.h"

#include "arena_control/Camera_InGame.h"
#include "arena_control/GUI_PointText.h"
#include "arena_control/IconPulse.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/LookAtCam.h"
#include "engine/content/component_registry.h"

namespace skylorn {

void RegisterArenaControlComponents(sky::ComponentRegistry& registry) {
    registry.bind<IconPulse>("IconPulse")
        .field("scaleOriginal", &IconPulse::scaleOriginal)
        .field("scaleMax", &IconPulse::scaleMax)
        .field("scaleMin", &IconPulse::scaleMin)
        .field("scaleFactor", &IconPulse::scaleFactor);
    registry.bind<LookAtCam>("LookAtCam");
    // Screen mode only: a guide is another object, which only a scene builder can hand over.
    registry.bind<GUI_PointText>("GUI_PointText")
        .field("percentWidth", &GUI_PointText::percentWidth)
        .field("percentHeight", &GUI_PointText::percentHeight);
    registry.bind<Camera_InGame>("Camera_InGame").field("camPosY", &Camera_InGame::camPosY);
    registry.bind<InGame_Navigation>("InGame_Navigation");
}

} // namespace skylorn
