/*
 * Moves a character by adding the motion straight to its position and derives its velocity from
 * that. simpleMove builds on move, adding a fall speed that it carries from call to call, and
 * worldGeometry gives the character's capsule.
 */
#include "engine/character_controller.h"

#include "engine/collision_world.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

#include <algorithm>
#include <string>

namespace sky {

CollisionFlags CharacterController::move(Vec3 motion) {
    checkSettings();
    const float dt = time().deltaTime;
    if (glm::length(motion) < minMoveDistance) {
        m_flags = CollisionFlags::None;
        m_velocity = Vec3(0.0f);
        return m_flags;
    }
    transform().setPosition(transform().position() + motion);
    m_flags = CollisionFlags::None;
    // A frame of zero length gives zero velocity instead of a division by zero.
    m_velocity = dt > 0.0f ? motion / dt : Vec3(0.0f);
    return m_flags;
}

bool CharacterController::simpleMove(Vec3 speed) {
    const float dt = time().deltaTime;
    // Gravity counts twice with time, as speed and then as distance: at -10 and steps of 0.1 the
    // first call falls 0.1, the second 0.2. speed.y is ignored.
    m_fallVelocity += world().collision().gravity() * dt;
    move(Vec3(speed.x, 0.0f, speed.z) * dt + m_fallVelocity * dt);
    if (isGrounded()) {
        m_fallVelocity = Vec3(0.0f);
    }
    return isGrounded();
}

ColliderGeometry CharacterController::worldGeometry() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    // The centre is scaled but not rotated, so turning the object leaves the capsule where it is.
    g.position = t.position() + center * scale;
    g.radius = std::abs(radius) * std::max(scale.x, scale.z);
    g.halfHeight = std::max(0.5f * std::abs(height) * scale.y - g.radius, 0.0f);
    return g;
}

void CharacterController::engineEnabled() {
    checkSettings();
    Collider::engineEnabled();
}

void CharacterController::checkSettings() const {
    if (stepOffset > height) {
        contentError("character controller on \"" + sceneObject().name() + "\": stepOffset " +
                     std::to_string(stepOffset) + " exceeds height " + std::to_string(height));
    }
}

} // namespace sky
