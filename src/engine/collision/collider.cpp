/*
 * Forwards a collider's enabling, disabling and destruction to the collision world, and reads its
 * layer and tag from its object.
 */
#include "engine/collision/collider.h"

#include "engine/collision/collision_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace sky {

Collider::~Collider() {
    // Null until the first add; disabling keeps the entry, so it is freed here.
    if (m_entry) {
        world().collision().release(*this);
    }
}

int Collider::layer() const {
    return sceneObject().layer();
}

const std::string& Collider::tag() const {
    return sceneObject().tag();
}

bool Collider::compareTag(std::string_view tag) const {
    return sceneObject().compareTag(tag);
}

void Collider::engineEnabled() {
    world().collision().add(*this);
}

void Collider::engineDisabled() {
    world().collision().remove(*this);
}

} // namespace sky
