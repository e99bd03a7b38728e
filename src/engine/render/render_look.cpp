/*
 * Copies the fields into the world's render settings once at each enabling, so later edits to them
 * wait for the next one.
 */
#include "engine/render/render_look.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace sky {

void RenderLook::engineEnabled() {
    RenderSettings& look = world().render().settings();
    look.fog = fog;
    look.fogColour = fogColour;
    look.fogStart = fogStart;
    look.fogEnd = fogEnd;
    look.ambientLight = ambientLight;
    look.clearColour = clearColour;
}

} // namespace sky
