#pragma once

#include "engine/scene/component.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sky {

class Material;
class Mesh;

// Draws a mesh at its object's transform. Material i draws sub-mesh i; extra materials
// draw the last sub-mesh again.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<const Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { m_mesh = std::move(mesh); }

    // The first material as shared with other renderers; null when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first use; writing to it
    // changes only this renderer. Null when there is no material.
    Material* material();

    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool cast) { m_castShadows = cast; }
    bool receiveShadows() const { return m_receiveShadows; }
    void setReceiveShadows(bool receive) { m_receiveShadows = receive; }

    // Enabled on an active object with something to draw.
    bool visible() const;

    void engineEnabled() override;
    void engineDisabled() override;

private:
    friend class RenderScene;

    std::shared_ptr<const Mesh> m_mesh;
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_ownsFirstMaterial = false;
    int m_sortingOrder = 0;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    std::size_t m_renderSlot = 0; // its place in the render scene's list
};

} // namespace sky
