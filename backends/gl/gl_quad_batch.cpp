#include "gl/gl_quad_batch.h"

#include "gl/gl_stream_buffer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace sky {

namespace {

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

std::vector<std::uint16_t> quadIndices() {
    std::vector<std::uint16_t> indices;
    indices.reserve(GlQuadBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < GlQuadBatch::kMaxQuads; ++q) {
        const auto first = std::uint16_t(q * 4);
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(std::uint16_t(first + corner));
        }
    }
    return indices;
}

} // namespace

GlQuadBatch::GlQuadBatch(GlStreamBuffer& stream) : m_stream(stream) {
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          byteOffset(offsetof(QuadVertex, colour)));
    glGenBuffers(1, &m_indexBuffer);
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
    const std::size_t at = m_stream.write(m_vertices.data(), m_vertices.size() * sizeof(QuadVertex),
                                          sizeof(QuadVertex));
    glBindVertexArray(m_vertexArray);
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(m_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT,
                             nullptr, GLint(at / sizeof(QuadVertex)));
    m_vertices.clear();
    return 1;
}

} // namespace sky
