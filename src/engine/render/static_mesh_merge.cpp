#include "engine/render/static_mesh_merge.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace sky {

namespace {

struct Piece {
    MeshRenderer* renderer;
    Mat4 toRoot;
    std::size_t order;
};

// By the material's id rather than its address, so that the same scene folds the same way.
using GroupKey = std::tuple<std::uint64_t, int, bool, bool>;

GroupKey keyOf(const MeshRenderer& renderer) {
    return {renderer.sharedMaterial()->id(), renderer.sortingOrder(), renderer.castShadows(),
            renderer.receiveShadows()};
}

bool mergeable(const MeshRenderer& renderer) {
    const auto& materials = renderer.sharedMaterials();
    return renderer.visible() && materials.size() == 1 && materials.front() &&
           materials.front()->blendMode() == BlendMode::Opaque &&
           !renderer.mesh()->subMeshes().empty();
}

// A batch of one mesh repeated is one draw already.
bool drawsAsOne(const std::vector<Piece>& group) {
    return std::all_of(group.begin(), group.end(), [&](const Piece& p) {
        return p.renderer->mesh() == group.front().renderer->mesh();
    });
}

// Normals go as the mesh shader takes them: by the cofactor, flipped for a mirroring
// transform, so the lighting of a folded piece is what its own draw gave.
Vec3 transformNormal(const Mat4& m, Vec3 normal) {
    const Vec3 x(m[0]);
    const Vec3 y(m[1]);
    const Vec3 z(m[2]);
    const glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    const float handedness = glm::dot(x, glm::cross(y, z)) < 0.0f ? -1.0f : 1.0f;
    return cofactor * normal * handedness;
}

// Only the first sub-mesh draws with a single material, and only it is folded.
void append(const Piece& piece, std::vector<Vertex>& vertices,
            std::vector<std::uint32_t>& indices) {
    const Mesh& mesh = *piece.renderer->mesh();
    const auto base = std::uint32_t(vertices.size());
    for (Vertex v : mesh.vertices()) {
        v.position = Vec3(piece.toRoot * Vec4(v.position, 1.0f));
        v.normal = transformNormal(piece.toRoot, v.normal);
        vertices.push_back(v);
    }
    const SubMesh& part = mesh.subMeshes().front();
    for (std::uint32_t i = 0; i < part.indexCount; ++i) {
        indices.push_back(base + mesh.index(part.firstIndex + i));
    }
}

void fold(SceneObject& root, const std::vector<Piece>& group, std::size_t number) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Piece& piece : group) {
        append(piece, vertices, indices);
        piece.renderer->setEnabled(false);
    }
    const MeshRenderer& first = *group.front().renderer;
    SceneObject& holder =
        root.world().createObject("merged_scenery_" + std::to_string(number), &root);
    auto& merged = holder.addComponent<MeshRenderer>(
        Mesh::fromVertices(std::move(vertices), indices), first.sharedMaterial());
    merged.setSortingOrder(first.sortingOrder());
    merged.setCastShadows(first.castShadows());
    merged.setReceiveShadows(first.receiveShadows());
}

} // namespace

std::size_t mergeStaticMeshes(SceneObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers);
    const Mat4 rootFromWorld = root.transform().worldToLocalMatrix();
    std::vector<std::pair<GroupKey, Piece>> pieces;
    for (MeshRenderer* renderer : renderers) {
        if (mergeable(*renderer)) {
            pieces.push_back({keyOf(*renderer),
                              {renderer, rootFromWorld * renderer->transform().localToWorldMatrix(),
                               pieces.size()}});
        }
    }
    // Within a group, in the order the renderers came.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.order) < std::tie(b.first, b.second.order);
    });
    std::size_t folded = 0;
    std::size_t groups = 0;
    std::vector<Piece> group;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        group.push_back(pieces[i].second);
        if (i + 1 < pieces.size() && pieces[i + 1].first == pieces[i].first) {
            continue;
        }
        if (!drawsAsOne(group)) {
            fold(root, group, groups++);
            folded += group.size();
        }
        group.clear();
    }
    return folded;
}

} // namespace sky
