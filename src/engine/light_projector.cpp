/*
 * Registers a projector with the world's render side while it is enabled, and tells whether it is
 * casting.
 */
#include "engine/light_projector.h"

#include "engine/light.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace sky {

// An unset light or target gives false before it is used.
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
