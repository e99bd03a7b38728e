#include "engine/scene/transform.h"

#include "core/maths.h"
#include "engine/scene/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sky {

Transform* Transform::parent() const {
    SceneObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    touch();
}

void Transform::setLocalRotation(Quat q) {
    m_localRotation = glm::normalize(q);
    notePlain();
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    notePlain();
    touch();
}

void Transform::notePlain() {
    m_plain = m_localRotation == Quat(1.0f, 0.0f, 0.0f, 0.0f) && m_localScale == Vec3(1.0f);
}

Vec3 Transform::localEulerAngles() const {
    return sky::eulerAngles(m_localRotation);
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(euler(degrees));
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    if (!p) {
        return m_localRotation;
    }
    return p->m_plain && !p->parent() ? m_localRotation : p->rotation() * m_localRotation;
}

void Transform::setRotation(Quat q) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const {
    return sky::eulerAngles(rotation());
}

void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(euler(degrees));
}

Vec3 Transform::lossyScale() const {
    // A plain parent's unit scale multiplies out exactly, so it is passed over.
    const Transform* p = parent();
    while (p && p->m_plain) {
        p = p->parent();
    }
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 point = local;
    for (const Transform* t = this; t; t = t->parent()) {
        point = t->m_localPosition +
                (t->m_plain ? point : t->m_localRotation * (t->m_localScale * point));
    }
    return point;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    if (m_plain) {
        return inParent - m_localPosition;
    }
    const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    return unrotated / m_localScale;
}

Vec3 Transform::transformDirection(Vec3 local) const {
    return rotation() * local;
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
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

unsigned Transform::version() const {
    unsigned sum = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        sum += t->m_version;
    }
    return sum;
}

} // namespace sky
