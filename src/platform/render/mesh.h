#pragma once

#include "core/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sky {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{kUp};
    Vec2 uv{0.0f};
    Color colour{};
};

// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    float radius() const; // of the sphere around the box, from its centre
};

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry, immutable once built and shared by pointer so that the device can
// upload it once and instance its repeats. Triangles face the side from which
// cross(b - a, c - a) points: clockwise seen from the front in our left-handed world.
// Primitives are centred on the origin; round ones stand along +Y.
class Mesh {
public:
    // Picks 16-bit indices when the vertex count allows. Without sub-meshes the whole index
    // list is one sub-mesh.
    Mesh(std::vector<Vertex> vertices, const std::vector<std::uint32_t>& indices,
         std::vector<SubMesh> subMeshes = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<const Mesh> fromVertices(std::vector<Vertex> vertices,
                                                    const std::vector<std::uint32_t>& indices,
                                                    std::vector<SubMesh> subMeshes = {});
    // Normals per face; the list is read as triangles.
    static std::shared_ptr<const Mesh> fromTriangles(const std::vector<Vec3>& positions,
                                                     Color colour = {});

    static std::shared_ptr<const Mesh> box(Vec3 size, Color colour = {});
    static std::shared_ptr<const Mesh> roundedBox(Vec3 size, float radius, int segments = 3,
                                                  Color colour = {});
    static std::shared_ptr<const Mesh> sphere(float radius, int segments = 16, int rings = 12,
                                              Color colour = {});
    static std::shared_ptr<const Mesh> cylinder(float radius, float height, int segments = 16,
                                                Color colour = {});
    // Height is the whole length, caps included (never less than 2 × radius).
    static std::shared_ptr<const Mesh> capsule(float radius, float height, int segments = 16,
                                               int rings = 8, Color colour = {});
    static std::shared_ptr<const Mesh> cone(float radius, float height, int segments = 16,
                                            Color colour = {});
    // In the XZ plane, facing +Y; `subdivisions` quads along each side.
    static std::shared_ptr<const Mesh> plane(Vec2 size, int subdivisions = 1, Color colour = {});

    std::uint64_t id() const { return m_id; } // unique in the process, never reused

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    std::size_t vertexCount() const { return m_vertices.size(); }
    std::size_t indexCount() const;
    std::size_t triangleCount() const { return indexCount() / 3; }
    bool uses16BitIndices() const { return !m_indices16.empty() || m_indices32.empty(); }
    const std::vector<std::uint16_t>& indices16() const { return m_indices16; }
    const std::vector<std::uint32_t>& indices32() const { return m_indices32; }
    std::uint32_t index(std::size_t i) const;
    const std::vector<SubMesh>& subMeshes() const { return m_subMeshes; }
    const Bounds& bounds() const { return m_bounds; }

private:
    std::uint64_t m_id;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices16;
    std::vector<std::uint32_t> m_indices32;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
};

} // namespace sky
