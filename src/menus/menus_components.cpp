#include "menus/menus_components.h"

#include "engine/content/component_registry.h"
#include "menus/AppVersion.h"
#include "menus/Bot_Eye_Title.h"
#include "menus/MainMenu_Navigation.h"
#include "menus/TiltHint.h"
#include "menus/unlock_model_rotation.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace skylorn {

void RegisterMenusComponents(sky::ComponentRegistry& registry) {
    // The flare, the version label, the hint line and the controller's references are other
    // objects, which only a scene builder can hand over.
    registry.bind<Bot_Eye_Title>("Bot_Eye_Title")
        .custom("angles", "two whole numbers of degrees", "[0, 0]",
                [](sky::JsonFields& f,
                   const sky::ContentContext&) -> std::function<void(Bot_Eye_Title&)> {
                    const std::optional<std::vector<float>> degrees = f.numbers("angles");
                    if (!degrees) {
                        return {};
                    }
                    const auto whole = [](float d) {
                        return std::abs(d) <= 360.0f && d == std::trunc(d);
                    };
                    if (degrees->size() != 2 || !whole((*degrees)[0]) || !whole((*degrees)[1])) {
                        f.fail("\"angles\" must be two whole numbers of degrees, -360 to 360");
                    }
                    const std::array<int, 2> angles{int((*degrees)[0]), int((*degrees)[1])};
                    return [angles](Bot_Eye_Title& eye) { eye.angles = angles; };
                });
    registry.bind<AppVersion>("AppVersion");
    registry.bind<TiltHint>("TiltHint");
    registry.bind<MainMenu_Navigation>("MainMenu_Navigation")
        .field("privacyPolicyPage", &MainMenu_Navigation::privacyPolicyPage);
    registry.bind<unlock_model_rotation>("unlock_model_rotation")
        .field("rotationSpeed", &unlock_model_rotation::rotationSpeed)
        .field("changeAnimSpeed", &unlock_model_rotation::changeAnimSpeed)
        .field("animSpeed", &unlock_model_rotation::animSpeed)
        .field("animName", &unlock_model_rotation::animName);
}

} // namespace skylorn
