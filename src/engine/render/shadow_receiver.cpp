#include "engine/render/shadow_receiver.h"

#include "engine/render/material.h"
#include "engine/render/render_scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"

namespace sky {

ShadowReceiver::ShadowReceiver()
    : material(std::make_shared<Material>(Shader::ofKind(ShaderKind::ProjectedShadow))) {}

bool ShadowReceiver::receiving() const {
    return isActiveAndEnabled() && meshTree && material;
}

Mat4 ShadowReceiver::meshToWorld() const {
    return (meshTransform ? *meshTransform : transform()).localToWorldMatrix();
}

Vec4 ShadowReceiver::worldPlane() const {
    const Transform& space = meshTransform ? *meshTransform : transform();
    const float top = meshTree ? meshTree->bounds().max.y : 0.0f;
    const Vec3 point = space.transformPoint(Vec3(0.0f, top, 0.0f));
    const Vec3 normal = glm::normalize(space.transformDirection(kUp));
    return Vec4(normal, -glm::dot(normal, point));
}

// Each point p moves along the light direction d onto the plane n·p + w = 0:
// p' = p - d (n·p + w) / (n·d), then up the normal by `lift`.
Mat4 ShadowReceiver::projection(Vec3 lightDirection, float lift) const {
    const Vec4 plane = worldPlane();
    const Vec3 n(plane);
    const float w = plane.w - lift;
    const Vec3 d = glm::normalize(lightDirection);
    float nd = glm::dot(n, d);
    if (std::abs(nd) < 1e-4f) {
        nd = nd < 0.0f ? -1e-4f : 1e-4f; // grazing light: a very long shadow, never a blow-up
    }
    Mat4 m(1.0f);
    for (int column = 0; column < 3; ++column) {
        m[column] -= Vec4(d * (n[column] / nd), 0.0f);
    }
    m[3] -= Vec4(d * (w / nd), 0.0f);
    return m;
}

void ShadowReceiver::engineEnabled() {
    world().render().add(*this);
}

void ShadowReceiver::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
