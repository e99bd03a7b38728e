#include "menus/menus_components.h"

#include "engine/content/component_registry.h"
#include "engine/render/text_label.h"
#include "menus/AppVersion.h"
#include "menus/Bot_Eye_Title.h"
#include "menus/MainMenu_Navigation.h"
#include "menus/TiltHint.h"
#include "menus/unlock_model_rotation.h"

namespace skylorn {

void RegisterMenusComponents(sky::ComponentRegistry& registry) {
    // The flare, the version label, the hint line and the controller's references are other
    // objects, which only a scene builder can hand over.
    registry.bind<Bot_Eye_Title>("Bot_Eye_Title");
    registry.bind<AppVersion>("AppVersion");
    registry.bind<TiltHint>("TiltHint").field("hint", &TiltHint::hint).required();
    registry.bind<MainMenu_Navigation>("MainMenu_Navigation")
        .field("privacyPolicyPage", &MainMenu_Navigation::privacyPolicyPage);
    registry.bind<unlock_model_rotation>("unlock_model_rotation")
        .field("rotationSpeed", &unlock_model_rotation::rotationSpeed)
        .field("changeAnimSpeed", &unlock_model_rotation::changeAnimSpeed)
        .field("animSpeed", &unlock_model_rotation::animSpeed)
        .field("animName", &unlock_model_rotation::animName);
}

} // namespace skylorn
