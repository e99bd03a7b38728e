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
// Beyond the rounding of a box's edge, which is at most 4 cm.
constexpr float kSlopeProbe = 0.05f;
constexpr float kSameSurface = 0.999f; // the cosine within which two normals are one surface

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
// for plus whatever of the step was taken and of slopes was climbed.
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
    const float climbed = slide(a, Vec3(motion.x, 0.0f, motion.z));

    const float stepTaken = std::max(risen - rise, 0.0f);
    const float drop = fall + stepTaken + climbed;
    if (drop > 0.0f) {
        const auto hit = sweepWithSkin(a.end, Vec3(0.0f, -drop, 0.0f));
        a.end.y -= hit.moved;
        if (hit.normal) {
            // The bottom floats a skin width above what it stands on: that is where the feet
            // are, and what a step's top is measured from.
            const ColliderGeometry g = worldGeometry();
            const float feet = start.y - g.halfHeight - g.radius - skinWidth;
            const bool reachable = hit.point->y <= feet + step + rise + climbed + kNegligible;
            // Ground closer than the skin (left by a rounded edge) gives the gap back; an
            // edge out of reach does not, or a pushing walker would ride up it.
            if (reachable) {
                a.end.y += std::max(skinWidth - hit.distance, 0.0f);
            }
            if (fall > 0.0f) {
                a.flags |= CollisionFlags::Below;
            }
            a.badStep =
                stepTaken > 0.0f && (!reachable || !fairLanding(a.end, *hit.point, *hit.normal));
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

// Walls turn the motion aside; a slope that may be walked turns it up along itself, keeping
// its way across as short moves stepping onto the slope would. Returns the height climbed.
float CharacterController::slide(Attempt& a, Vec3 motion) const {
    Vec3 across = motion;
    std::optional<Vec3> slope;
    float climbed = 0.0f;
    for (int i = 0; i < kSlideIterations && glm::length(across) > kNegligible; ++i) {
        Vec3 leg = across;
        if (slope) {
            leg.y = std::max(-glm::dot(*slope, across) / slope->y, 0.0f);
        }
        const float length = glm::length(leg);
        const Sweep hit = sweepWithSkin(a.end, leg);
        const float done = hit.moved / length;
        a.end += leg * done;
        climbed += leg.y * done;
        if (!hit.normal) {
            break;
        }
        across *= 1.0f - done;

        const Vec3 normal = *hit.normal;
        if (walkable(normal) && slopeGoesOn(*hit.point, normal)) {
            slope = normal;
            continue;
        }
        a.flags |= normal.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
        // Only the horizontal facing counts: a step's edge is climbed by the step alone.
        Vec3 plane(normal.x, 0.0f, normal.z);
        if (glm::length(plane) > kNegligible) {
            plane = glm::normalize(plane);
        }
        const float into = glm::dot(across, plane);
        if (into < 0.0f) {
            across -= into * plane;
        }
    }
    return climbed;
}

// The rounded bottom meets a step's edge at an angle that looks walkable; a slope is told
// from an edge by the same surface going on just beyond the contact.
bool CharacterController::slopeGoesOn(Vec3 contact, Vec3 normal) const {
    const Vec3 facing(normal.x, 0.0f, normal.z);
    const float lean = glm::length(facing);
    if (lean < kNegligible) {
        return true;
    }
    if (normal.y < kNegligible) {
        return false; // a wall, even when every slope may be walked
    }
    const Vec3 inward = -facing / lean;
    const float rise = kSlopeProbe * lean / normal.y;
    const Vec3 above = contact + inward * kSlopeProbe + Vec3(0.0f, rise + kSlopeProbe, 0.0f);
    const auto beyond =
        world().collision().probe(*this, above, Vec3(0.0f, -2.0f * kSlopeProbe, 0.0f));
    return beyond && glm::dot(beyond->normal, normal) > kSameSurface;
}

// A step must not land on a slope too steep to walk. Resting on a step's edge also gives a
// steep contact, so the surface just beyond the contact decides between an edge and a steep
// slope.
bool CharacterController::fairLanding(Vec3 end, Vec3 contact, Vec3 normal) const {
    if (walkable(normal)) {
        return true;
    }
    const ColliderGeometry g = worldGeometry();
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
    // A pooled object's fall belongs to the life it had: the next one starts from rest.
    m_fallVelocity = Vec3(0.0f);
    Collider::engineEnabled();
}

void CharacterController::checkSettings() const {
    if (stepOffset > height) {
        contentError("character controller on \"" + sceneObject().name() + "\": stepOffset " +
                     std::to_string(stepOffset) + " exceeds height " + std::to_string(height));
    }
}

} // namespace sky
