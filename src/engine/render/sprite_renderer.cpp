/*
 * Keeps a sprite in the render scene's list while it is enabled, and places its unit square in the
 * world.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sky {

bool SpriteRenderer::visible() const {
    return isActiveAndEnabled() && colour.a > 0.0f && size.x != 0.0f && size.y != 0.0f;
}

Mat4 SpriteRenderer::worldMatrix() const {
    // Scaling acts first, then the shift: size (2,1) with pivot (0.5,0.5) spans (-1,-0.5) to
    // (1,0.5).
    const Mat4 local =
        glm::scale(glm::translate(Mat4(1.0f), Vec3(-pivot * size, 0.0f)), Vec3(size, 1.0f));
    return transform().localToWorldMatrix() * local;
}

void SpriteRenderer::engineEnabled() {
    world().render().add(*this);
}

void SpriteRenderer::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
