#include "hud/hud_components.h"

#include "engine/content/component_registry.h"
#include "hud/IconPulse.h"
#include "hud/RefusalShake.h"

namespace skylorn {

void RegisterHudComponents(sky::ComponentRegistry& registry) {
    registry.bind<IconPulse>("IconPulse")
        .field("scaleOriginal", &IconPulse::scaleOriginal)
        .field("scaleMax", &IconPulse::scaleMax)
        .field("scaleMin", &IconPulse::scaleMin)
        .field("scaleFactor", &IconPulse::scaleFactor);
    registry.bind<RefusalShake>("RefusalShake");
}

} // namespace skylorn
