#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <memory>

namespace sky {

class Material;
class Mesh;
class Transform;

// The stage surface that shows projected shadows. Shadows are flattened onto the plane of
// the mesh tree's top (its highest y in the mesh transform's space, facing that space's +Y)
// and shown only where the mesh tree covers, in the colour "_ShadowColor" of the material.
class ShadowReceiver : public Component {
public:
    std::shared_ptr<const Mesh> meshTree; // the receiving surface, in meshTransform's space
    Transform* meshTransform = nullptr;   // null: the receiver's own transform
    std::shared_ptr<Material> material;   // "Skylorn/Projected Shadow" by default

    ShadowReceiver();

    bool receiving() const; // active, enabled, with a mesh tree
    Mat4 meshToWorld() const;
    // The plane in world space: dot(normal, p) + w == 0, normal as xyz.
    Vec4 worldPlane() const;
    // Flattens world points onto the plane along the light's direction, lifted by `lift`
    // along the normal so that the shadow does not fight the surface for depth.
    Mat4 projection(Vec3 lightDirection, float lift = 0.01f) const;

    void engineEnabled() override;
    void engineDisabled() override;
};

} // namespace sky
