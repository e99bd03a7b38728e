/*
 * Gathers quads in memory and draws them with a single indexed call. Corners pile up until flush()
 * copies them into the shared stream buffer, draws and empties the list, so program, texture and
 * blend state must be set before the flush. The index pattern does not depend on the quads and is
 * uploaded just once.
 */
#include "gl/gl_quad_batch.h"

#include "gl/gl_stream_buffer.h"

#include "gl/gl_api.h"

#include <cstddef>
#include <cstdint>

namespace sky {

namespace {

// GL takes a buffer offset through a pointer parameter; it is never dereferenced.
const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

std::vector<std::uint16_t> quadIndices() {
    std::vector<std::uint16_t> indices;
    indices.reserve(GlQuadBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < GlQuadBatch::kMaxQuads; ++q) {
        // Indices are 16 bits wide, so kMaxQuads can be at most 16384. Quad 2 gives 8, 9, 10, 8,
        // 10, 11.
        const auto first = std::uint16_t(q * 4);
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(std::uint16_t(first + corner));
        }
    }
    return indices;
}

// The vertex array's attributes read the stream from `base` bytes on.
void pointAttributes(std::size_t base) {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(base + offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(base + offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(base + offsetof(QuadVertex, colour)));
}

} // namespace

GlQuadBatch::GlQuadBatch(GlStreamBuffer& stream) : m_stream(stream) {
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    for (const GLuint attribute : {0u, 1u, 2u}) {
        glEnableVertexAttribArray(attribute);
    }
    pointAttributes(0);
    glGenBuffers(1, &m_indexBuffer);
    // The vertex array remembers this binding, so it must be bound here; flush() then binds only
    // the vertex array to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const std::vector<std::uint16_t> indices = quadIndices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m_vertices.reserve(kMaxQuads * 4);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteBuffers(1, &m_indexBuffer);
}

// Corners go round the quad, as the triangles are a-b-c and a-c-d. At most kMaxQuads fit between
// flushes, because the indices reach no further.
void GlQuadBatch::add(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c,
                      const QuadVertex& d) {
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_vertices.push_back(d);
}

int GlQuadBatch::flush() {
    if (m_vertices.empty()) {
        return 0;
    }
    // The start must be a multiple of the vertex size, or the division into a base vertex below
    // would not be exact.
    const std::size_t at = m_stream.write(m_vertices.data(), m_vertices.size() * sizeof(QuadVertex),
                                          sizeof(QuadVertex));
    glBindVertexArray(m_vertexArray);
    const auto indexCount = GLsizei(m_vertices.size() / 4 * 6);
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no base vertex: the attributes move to where this batch starts instead.
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    pointAttributes(at);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
#else
    glDrawElementsBaseVertex(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr,
                             GLint(at / sizeof(QuadVertex)));
#endif
    m_vertices.clear();
    return 1;
}

} // namespace sky
