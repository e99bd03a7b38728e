/*
 * Holds a mesh with its materials and is registered with the render scene while enabled. Materials
 * stay shared until material() swaps the first for a private clone; assigning materials returns to
 * sharing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/material.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"

namespace sky {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : m_mesh(std::move(mesh)) {
    // A null material leaves the list empty, so visible() reports false.
    if (material) {
        m_materials.push_back(std::move(material));
    }
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // Gives the returned reference something lasting to refer to when the list is empty.
    static const std::shared_ptr<Material> none;
    return m_materials.empty() ? none : m_materials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
    } else {
        m_materials.front() = std::move(material);
    }
    // The new material may be shared, so the next material() call must clone again instead of
    // writing to it.
    m_ownsFirstMaterial = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_ownsFirstMaterial = false;
}

Material* MeshRenderer::material() {
    if (m_materials.empty() || !m_materials.front()) {
        return nullptr;
    }
    if (!m_ownsFirstMaterial) {
        // The clone takes the original's place in the list, so sharedMaterial() returns it from
        // now on.
        m_materials.front() = m_materials.front()->clone();
        m_ownsFirstMaterial = true;
    }
    return m_materials.front().get();
}

bool MeshRenderer::visible() const {
    return isActiveAndEnabled() && m_mesh && !m_materials.empty();
}

void MeshRenderer::engineEnabled() {
    world().render().add(*this);
}

void MeshRenderer::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
