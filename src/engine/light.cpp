/*
 * Keeps a light registered with the world's render side while enabled, and takes its direction
 * from its transform.
 */
#include "engine/light.h"

#include "engine/transform.h"
#include "engine/world.h"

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
