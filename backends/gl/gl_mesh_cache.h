#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sky {

class Mesh;

// A mesh uploaded to the GPU. Attribute locations: 0 position, 1 normal, 2 uv, 3 colour;
// 4 and up are per-instance and set by whoever draws.
struct GlMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned indexType = 0; // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    unsigned indexSize = 0; // bytes per index
};

// Uploads each mesh once, on first draw, and frees the buffers of meshes that have not been
// drawn for a while (mesh ids are never reused, so a stale entry is only memory).
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    static constexpr std::uint64_t kKeepFrames = 1800;

    // By value: later uploads may move the cache's storage.
    GlMesh get(const Mesh& mesh);
    // Once a frame: drops a few uploads not drawn for kKeepFrames frames.
    void collect();
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint64_t id = 0;
        std::uint64_t lastUsed = 0; // frame
        GlMesh gl;
    };

    static GlMesh upload(const Mesh& mesh);
    static void release(GlMesh& gl);
    void remove(std::size_t index);

    std::vector<Entry> m_entries;
    std::unordered_map<std::uint64_t, std::size_t> m_indexOf; // mesh id to entry
    std::size_t m_collectCursor = 0;
    std::uint64_t m_frame = 0;
};

} // namespace sky
