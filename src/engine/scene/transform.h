#pragma once

#include "core/types.h"

namespace sky {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent. The world pose is
// composed from the parent's on the first read after a write here or above, and kept until
// the next, so a moved parent carries its children and a still one costs them nothing.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    SceneObject& sceneObject() const { return m_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q);
    // For a caller that has normalised q already (as glm::normalize does): stored as it stands.
    void setNormalisedLocalRotation(Quat q);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const { return fresh().m_worldPosition; }
    void setPosition(Vec3 p);
    Quat rotation() const { return fresh().m_worldRotation; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 lossyScale() const { return fresh().m_worldScale; }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    // Inline for the common shifted pose: every world write under a plain parent unmaps so.
    Vec3 inverseTransformPoint(Vec3 world) const {
        fresh();
        return m_shape == Shape::Shifted ? world - m_worldPosition : unmapPoint(world);
    }
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;

    void lookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void translate(Vec3 delta);     // world space
    void rotate(Vec3 eulerDegrees); // local space

    // Changes on every write to this transform or an ancestor's and on a re-parent; lets
    // caches notice moves. Counted when the world pose goes stale and read from a fresh one,
    // so a recorded version is always left behind by the next write.
    unsigned version() const { return fresh().m_version; }

private:
    friend class SceneObject; // a re-parent leaves the world pose composed under the old parent

    // How the world pose maps points: by a shift alone, by the cached rotation and scale, or,
    // when a non-uniform scale lies above a turn, only by the chain of local steps.
    enum class Shape : unsigned char { Shifted, Similar, Sheared };

    const Transform& fresh() const {
        if (m_stale) {
            recompose();
        }
        return *this;
    }
    void recompose() const;
    void composeTurn(const Transform* above) const; // above fresh, or none
    void invalidate();
    void invalidateChildren();
    void noteLocalShape();
    // Inline for the composition of children, which maps every child's position.
    Vec3 mapPoint(Vec3 local) const { // the world pose must be fresh
        switch (m_shape) {
        case Shape::Shifted:
            return m_worldPosition + local;
        case Shape::Similar:
            return m_worldPosition + m_worldRotation * (m_worldScale * local);
        case Shape::Sheared:
            break;
        }
        return mapThroughParent(local);
    }
    Vec3 mapThroughParent(Vec3 local) const;
    Vec3 unmapPoint(Vec3 world) const; // the world pose must be fresh
    Vec3 fromParent(Vec3 inParent) const;
    Mat4 localMatrix() const;

    SceneObject& m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    bool m_turned = false; // a local rotation other than none
    bool m_plain = true;   // no rotation, unit scale: points only shift, the common case

    // The world pose, composed when read stale; reads are const, so it is mutable.
    mutable bool m_stale = true;
    mutable Shape m_shape = Shape::Shifted;
    unsigned m_version = 0;
    mutable Vec3 m_worldPosition{0.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 m_worldScale{1.0f};
};

} // namespace sky
