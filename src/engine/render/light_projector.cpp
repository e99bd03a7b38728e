/*
 * Registers the projector with the render scene while enabled and decides whether it casts.
 */
#include "engine/render/light_projector.h"

#include "engine/render/light.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace sky {

// The pointers are tested before they are followed, so an unset light or target simply gives
// false.
bool LightProjector::casting() const {
    return isActiveAndEnabled() && light && light->isActiveAndEnabled() && target &&
           target->sceneObject().activeInHierarchy();
}

void LightProjector::engineEnabled() {
    world().render().add(*this);
}

void LightProjector::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
