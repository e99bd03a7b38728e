#include "engine/collision/character_controller.h"

#include "core/log.h"
#include "engine/collision/collision_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace sky {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kNegligible = 1.0e-5f;
constexpr float kEdgeProbe = 0.02f;

} // namespace

CollisionFlags CharacterController::move(Vec3 motion) {
    checkSettings();
    CollisionWorld& collision = world().collision();
    collision.synchronise();
    if (glm::length(motion) < minMoveDistance) {
        // Ignored, flags included: standing still at a high frame rate keeps ground contact.
        m_velocity = Vec3(0.0f);
        return m_flags;
    }
    const Vec3 start = worldGeometry().position;
    const bool walking = motion.x != 0.0f || motion.z != 0.0f;
    Attempt attempt = tryMove(start, motion, walking ? stepOffset : 0.0f);
    if (attempt.badStep) {
        attempt = tryMove(start, motion, 0.0f);
    }
    const Vec3 displacement = attempt.end - start;
    transform().setPosition(transform().position() + displacement);
    collision.moved(*this);
    m_flags = attempt.flags;
    const float dt = time().deltaTime;
    m_velocity = dt > 0.0f ? displacement / dt : Vec3(0.0f);
    return m_flags;
}

// Up by the rise asked for plus the step, across with sliding, then down by the fall asked
// for plus whatever of the step was taken.
CharacterController::Attempt CharacterController::tryMove(Vec3 start, Vec3 motion,
                                                          float step) const {
    Attempt a;
    a.end = start;
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    const float risen = travel(a.end, Vec3(0.0f, rise + step, 0.0f));
    if (risen < rise - kNegligible) {
        a.flags |= CollisionFlags::Above;
    }
    slide(a, Vec3(motion.x, 0.0f, motion.z));

    const float stepTaken = std::max(risen - rise, 0.0f);
    const float drop = fall + stepTaken;
    if (drop > 0.0f) {
        const auto hit = sweepWithSkin(a.end, Vec3(0.0f, -drop, 0.0f));
        a.end.y -= hit.moved;
        if (hit.normal) {
            // Ground closer than the skin (left by a rounded edge) gives the gap back.
            a.end.y += std::max(skinWidth - hit.distance, 0.0f);
            if (fall > 0.0f) {
                a.flags |= CollisionFlags::Below;
            }
            a.badStep =
                stepTaken > 0.0f && !fairLanding(start, a.end, rise, *hit.point, *hit.normal);
        }
    }
    return a;
}

// Looks one skin width further than the motion, so that a surface within the skin counts as
// touched and the gap is kept rather than closed.
CharacterController::Sweep CharacterController::sweepWithSkin(Vec3 from, Vec3 motion) const {
    const float length = glm::length(motion);
    Sweep s;
    if (length <= 0.0f) {
        return s;
    }
    const Vec3 direction = motion / length;
    const auto hit = world().collision().sweep(*this, from, direction * (length + skinWidth));
    s.moved = length;
    if (hit) {
        s.distance = hit->distance;
        s.moved = std::clamp(hit->distance - skinWidth, 0.0f, length);
        s.normal = hit->normal;
        s.point = hit->point;
    }
    return s;
}

float CharacterController::travel(Vec3& position, Vec3 motion) const {
    const Sweep hit = sweepWithSkin(position, motion);
    if (hit.moved > 0.0f) {
        position += glm::normalize(motion) * hit.moved;
    }
    return hit.moved;
}

void CharacterController::slide(Attempt& a, Vec3 motion) const {
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kNegligible; ++i) {
        const float length = glm::length(remaining);
        const Sweep hit = sweepWithSkin(a.end, remaining);
        a.end += remaining * (hit.moved / length);
        if (!hit.normal) {
            return;
        }
        remaining *= 1.0f - hit.moved / length;

        Vec3 plane = *hit.normal;
        if (!walkable(plane)) {
            a.flags |= plane.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
        }
        // Nothing is climbed sideways, only by the step: the rounded bottom meets a step's
        // edge at an angle that looks walkable. So only the horizontal facing counts.
        const Vec3 flat(plane.x, 0.0f, plane.z);
        if (glm::length(flat) > kNegligible) {
            plane = glm::normalize(flat);
        }
        const float into = glm::dot(remaining, plane);
        if (into < 0.0f) {
            remaining -= into * plane;
        }
    }
}

// A step may lift the bottom by at most stepOffset (plus any rise asked for) and must not
// land on a slope too steep to walk. Resting on a step's edge also gives a steep contact, so
// the surface just beyond the contact decides between an edge and a steep slope.
bool CharacterController::fairLanding(Vec3 start, Vec3 end, float rise, Vec3 contact,
                                      Vec3 normal) const {
    const ColliderGeometry g = worldGeometry();
    const float startBottom = start.y - g.halfHeight - g.radius;
    if (contact.y - startBottom > stepOffset + rise + kNegligible) {
        return false;
    }
    if (walkable(normal)) {
        return true;
    }
    Vec3 outward(contact.x - end.x, 0.0f, contact.z - end.z);
    if (glm::length(outward) < kNegligible) {
        return false;
    }
    const Vec3 above = contact + glm::normalize(outward) * kEdgeProbe + Vec3(0.0f, g.radius, 0.0f);
    const auto beyond = world().collision().probe(*this, above, Vec3(0.0f, -2.0f * g.radius, 0.0f));
    return !beyond || walkable(beyond->normal);
}

bool CharacterController::walkable(Vec3 normal) const {
    return normal.y >= std::cos(glm::radians(slopeLimit)) - kNegligible;
}

bool CharacterController::simpleMove(Vec3 speed) {
    const float dt = time().deltaTime;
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
