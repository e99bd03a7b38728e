#pragma once

#include "core/types.h"

namespace sky {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent. World values are
// computed from the parent chain when asked, so a moved parent carries its children.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    SceneObject& sceneObject() const { return m_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;

    void lookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void translate(Vec3 delta);     // world space
    void rotate(Vec3 eulerDegrees); // local space

    // Bumped on every write to this transform or an ancestor's; lets caches notice moves.
    unsigned version() const;

private:
    void touch() { ++m_version; }
    void notePlain();

    SceneObject& m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    unsigned m_version = 0;
    bool m_plain = true; // no rotation, unit scale: points only shift, the common case
};

} // namespace sky
