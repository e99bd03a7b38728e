/*
 * Derives the light's direction from its transform and keeps the light registered with the render
 * scene while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace sky {

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::engineEnabled() {
    world().render().add(*this);
}

void Light::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
