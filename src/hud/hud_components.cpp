/*
 * Ties each component class and its settable fields to the text names that content uses for them.
 * The strings are separate from the C++ names, so renaming a member leaves existing content
 * working as long as its string stays.
 */
#include "hud/hud_components.h"

#include "engine/content/component_registry.h"
#include "hud/HudSafeLayout.h"
#include "hud/IconPulse.h"
#include "hud/OverlayBand.h"
#include "hud/RefusalShake.h"

namespace skylorn {

void RegisterHudComponents(sky::ComponentRegistry& registry) {
    // scaleVector is not bound, as update() overwrites it each time.
    registry.bind<IconPulse>("IconPulse")
        .field("scaleOriginal", &IconPulse::scaleOriginal)
        .field("scaleMax", &IconPulse::scaleMax)
        .field("scaleMin", &IconPulse::scaleMin)
        .field("scaleFactor", &IconPulse::scaleFactor);
    registry.bind<HudSafeLayout>("HudSafeLayout")
        .field("score", &HudSafeLayout::score)
        .field("scoreShadow", &HudSafeLayout::scoreShadow)
        .field("icon", &HudSafeLayout::icon)
        .field("digitWidth", &HudSafeLayout::digitWidth)
        .field("digits", &HudSafeLayout::digits)
        .field("margin", &HudSafeLayout::margin)
        .field("gap", &HudSafeLayout::gap)
        .field("shadowOffset", &HudSafeLayout::shadowOffset);
    registry.bind<OverlayBand>("OverlayBand")
        .field("sortingOrderBase", &OverlayBand::sortingOrderBase);
    // Has no fields to bind: its timings are constants and its target comes through Shake().
    registry.bind<RefusalShake>("RefusalShake");
}

} // namespace skylorn
