#pragma once

#include "gl/gl_frame.h"

#include "core/types.h"
#include "platform/render/mesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

class GlMeshCache;
class GlShader;
class GlStreamBuffer;
class GlTextureCache;
class Mesh;
struct DrawList;
struct MaterialView;
struct MeshBatch;
struct GlProgramSet;
struct MeshUniforms;
struct ShadowPass;

// Draws the draw list's mesh batches, each as one instanced call, and the projected shadows.
class GlMeshDrawer {
public:
    // The instance matrices go out through `stream`.
    GlMeshDrawer(GlMeshCache& meshes, GlTextureCache& textures, GlStreamBuffer& stream);
    ~GlMeshDrawer();
    GlMeshDrawer(const GlMeshDrawer&) = delete;
    GlMeshDrawer& operator=(const GlMeshDrawer&) = delete;

    // Uploads the frame's instance matrices; the list must outlive the frame's draws, which
    // go through `programs`.
    void beginFrame(const DrawList& list, const GlFrame& frame, const GlProgramSet& programs);
    // Each returns the number of draw calls it made.
    int drawOpaque();
    int drawTransparent(const MeshBatch& batch); // with the depth mask as the caller left it
    // Another drawer bound a program of its own: the next batch binds its program again.
    void programChanged();
    int drawShadows();

private:
    static constexpr std::uint32_t kNoMaterial = ~std::uint32_t(0);

    int drawBatch(const MeshBatch& batch);
    const MeshUniforms* useProgram(const MaterialView& material);
    void setFrameUniforms(const GlShader& shader, const MeshUniforms& u);
    void applyMaterial(std::uint32_t material, const MeshUniforms& u);
    void bindMesh(const Mesh& mesh);
    void bindInstances(std::uint32_t firstInstance);
    void bindSingleMatrix(const Mat4& matrix);
    int drawSubMesh(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t instances);
    int drawWholeMesh(const Mesh& mesh, std::uint32_t instances);
    void markReceiver(const Mesh& mesh, const Mat4& world);
    static bool joinable(const MeshBatch& batch);
    static bool joinsWith(const MeshBatch& first, const MeshBatch& other);
    void appendJoined(const MeshBatch& batch);
    int drawJoined(std::size_t first);
    void flattenCasters(const ShadowPass& pass);
    int drawFlattened(const ShadowPass& pass);

    GlMeshCache& m_meshes;
    GlTextureCache& m_textures;
    GlStreamBuffer& m_stream;
    const GlProgramSet* m_programs = nullptr;
    std::size_t m_instancesAt = 0; // this frame's matrices, in the stream's buffer
    const DrawList* m_list = nullptr;
    GlFrame m_frame;
    const GlShader* m_program = nullptr; // in use
    // The list's material whose values are in the program's uniforms; none when above
    // the list's.
    std::uint32_t m_material = kNoMaterial;
    unsigned m_framesSet = 0; // programs given this frame's uniforms, as bits
    unsigned m_indexType = 0; // of the bound mesh
    unsigned m_indexSize = 0;
    unsigned m_joinedArray = 0; // vertex array of small batches drawn together
    std::vector<Vertex> m_joinedVertices;
    std::vector<std::uint32_t> m_joinedIndices;
    std::vector<char> m_batchDrawn;      // this frame's opaque batches drawn so far
    unsigned m_shadowArray = 0;          // vertex array of the flattened casters
    std::vector<Vec3> m_shadowTriangles; // this pass's, three corners each
    std::vector<Vec3> m_casterCorners;   // one caster's vertices, flattened
};

} // namespace sky
