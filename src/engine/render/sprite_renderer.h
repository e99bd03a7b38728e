#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <memory>

namespace sky {

class Texture;

// A flat picture in its object's XY plane, centred on the object (moved by `pivot`) and
// facing -Z like a text label. Without a texture it is a solid rectangle of its colour.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(std::shared_ptr<const Texture> picture, Vec2 sizeInWorld)
        : texture(std::move(picture)), size(sizeInWorld) {}

    std::shared_ptr<const Texture> texture;
    Color colour{};   // tint, multiplied with the texture
    Vec2 size{1.0f};  // world units, before the object's scale
    Vec2 pivot{0.5f}; // the point of the picture at the object's position, (0,0) bottom-left
    int sortingOrder = 0;

    bool visible() const;
    // Sprite space (a unit square scaled to `size` around the pivot) to world space.
    Mat4 worldMatrix() const;

    void engineEnabled() override;
    void engineDisabled() override;
};

} // namespace sky
