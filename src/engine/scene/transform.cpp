#include "engine/scene/transform.h"

#include "core/maths.h"
#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sky {

namespace {

// A rotation of exactly unit squared length is inverted by its conjugate alone: the division
// the general inverse makes is by one.
Quat inverseOf(Quat q) {
    const float lengthSq = glm::dot(q, q);
    return lengthSq == 1.0f ? glm::conjugate(q) : glm::conjugate(q) / lengthSq;
}

// A rotation whose squared length is exactly one comes out of the normalisation as it went
// in, so its square root and division are left out.
Quat normalised(Quat q) {
    return glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
}

} // namespace

Transform* Transform::parent() const {
    SceneObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    invalidate();
}

void Transform::setLocalRotation(Quat q) {
    setNormalisedLocalRotation(normalised(q));
}

void Transform::setNormalisedLocalRotation(Quat q) {
    m_localRotation = q;
    noteLocalShape();
    invalidate();
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    noteLocalShape();
    invalidate();
}

void Transform::noteLocalShape() {
    m_turned = m_localRotation != Quat(1.0f, 0.0f, 0.0f, 0.0f);
    m_plain = !m_turned && m_localScale == Vec3(1.0f);
}

// A stale transform's descendants are all stale (they turn fresh only after their
// ancestors), so the walk stops at the first one already marked.
void Transform::invalidate() {
    if (m_stale) {
        return;
    }
    m_stale = true;
    ++m_version;
    invalidateChildren();
}

void Transform::invalidateChildren() {
    for (SceneObject* child : m_owner.children()) {
        if (Transform& t = child->transform(); !t.m_stale) {
            t.invalidate();
        }
    }
}

Vec3 Transform::mapThroughParent(Vec3 local) const {
    const Vec3 inParent =
        m_localPosition + (m_plain ? local : m_localRotation * (m_localScale * local));
    return parent()->transformPoint(inParent);
}

void Transform::recompose() const {
    const Transform* above = parent();
    if (above) {
        above->fresh();
    }
    m_worldPosition = above ? above->mapPoint(m_localPosition) : m_localPosition;
    m_worldScale = above ? above->m_worldScale * m_localScale : m_localScale;
    composeTurn(above);
    m_stale = false;
}

void Transform::composeTurn(const Transform* above) const {
    if (!above) {
        m_worldRotation = m_localRotation;
        m_shape = m_plain ? Shape::Shifted : Shape::Similar;
        return;
    }
    // Where either rotation is none, the other is taken as it stands: the product with the
    // identity would only give it back.
    if (!m_turned) {
        m_worldRotation = above->m_worldRotation;
    } else {
        m_worldRotation = above->m_shape == Shape::Shifted
                              ? m_localRotation
                              : above->m_worldRotation * m_localRotation;
    }
    const Vec3 s = above->m_worldScale;
    if (above->m_shape == Shape::Sheared || (m_turned && (s.x != s.y || s.y != s.z))) {
        m_shape = Shape::Sheared;
    } else {
        m_shape = above->m_shape == Shape::Shifted && m_plain ? Shape::Shifted : Shape::Similar;
    }
}

Vec3 Transform::localEulerAngles() const {
    return sky::eulerAngles(m_localRotation);
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(euler(degrees));
}

// A world write is mostly read back soon (the mover's next step, its collider), so a fresh
// pose stays fresh: only its position changes, by the sum the next read would make. Below a
// shearing parent, whose points take the chain of local steps, it goes stale as usual.
void Transform::setPosition(Vec3 world) {
    const Transform* above = parent();
    m_localPosition = above ? above->inverseTransformPoint(world) : world;
    if (m_stale || (above && above->m_shape == Shape::Sheared)) {
        invalidate();
        return;
    }
    m_worldPosition = above ? above->mapPoint(m_localPosition) : m_localPosition;
    ++m_version;
    invalidateChildren();
}

// As with a position, a fresh pose stays fresh: its rotation and shape are composed now.
void Transform::setRotation(Quat q) {
    const Transform* above = parent();
    const Quat local = above ? inverseOf(above->rotation()) * q : q;
    if (m_stale) {
        setLocalRotation(local);
        return;
    }
    m_localRotation = normalised(local);
    noteLocalShape();
    composeTurn(above);
    ++m_version;
    invalidateChildren();
}

Vec3 Transform::eulerAngles() const {
    return sky::eulerAngles(rotation());
}

void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(euler(degrees));
}

Mat4 Transform::localMatrix() const {
    return glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
           glm::scale(Mat4(1.0f), m_localScale);
}

Mat4 Transform::localToWorldMatrix() const {
    fresh();
    if (m_shape == Shape::Sheared) {
        return parent()->localToWorldMatrix() * localMatrix();
    }
    return glm::translate(Mat4(1.0f), m_worldPosition) * glm::mat4_cast(m_worldRotation) *
           glm::scale(Mat4(1.0f), m_worldScale);
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::fromParent(Vec3 inParent) const {
    if (m_plain) {
        return inParent - m_localPosition;
    }
    const Vec3 unrotated = inverseOf(m_localRotation) * (inParent - m_localPosition);
    return unrotated / m_localScale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return fresh().mapPoint(local);
}

Vec3 Transform::unmapPoint(Vec3 world) const {
    switch (m_shape) {
    case Shape::Shifted:
        return world - m_worldPosition;
    case Shape::Similar:
        return inverseOf(m_worldRotation) * (world - m_worldPosition) / m_worldScale;
    case Shape::Sheared:
        break;
    }
    return fromParent(parent()->inverseTransformPoint(world));
}

Vec3 Transform::transformDirection(Vec3 local) const {
    return rotation() * local;
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    return inverseOf(rotation()) * world;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 from = position();
    const Vec3 dir = worldTarget - from;
    // A position read through a turned or scaled parent is off by rounding in proportion to
    // its size, so a target on the object's own spot is judged relative to that size.
    if (glm::length(dir) < 1e-5f * std::max(1.0f, glm::length(from))) {
        return;
    }
    setRotation(lookRotation(dir, worldUp));
}

void Transform::translate(Vec3 delta) {
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees) {
    setLocalRotation(m_localRotation * euler(eulerDegrees));
}

} // namespace sky
