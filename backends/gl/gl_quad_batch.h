#pragma once

#include "core/types.h"

#include <vector>

namespace sky {

class GlStreamBuffer;

struct QuadVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 colour{1.0f}; // linear light
};

// Sprites, glyphs and particles collected as quads and drawn in as few calls as the texture
// and blending allow. Corners go in order: bottom-left, bottom-right, top-right, top-left.
class GlQuadBatch {
public:
    static constexpr std::size_t kMaxQuads = 16383; // 16-bit indices

    // The quads go out through `stream`, which must outlive the batch.
    explicit GlQuadBatch(GlStreamBuffer& stream);
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    void add(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
    bool empty() const { return m_vertices.empty(); }
    bool full() const { return m_vertices.size() / 4 >= kMaxQuads; }
    // Draws what was added with the bound program and texture, then starts empty. Returns
    // the number of draw calls made (0 or 1).
    int flush();

private:
    GlStreamBuffer& m_stream;
    unsigned m_vertexArray = 0;
    unsigned m_indexBuffer = 0;
    std::vector<QuadVertex> m_vertices;
};

} // namespace sky
