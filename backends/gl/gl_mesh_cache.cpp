/*
 * Keeps a GL copy of each mesh it is asked for, found by the mesh's id, until a sweep or the
 * destructor frees it. A lookup stamps the entry with the current frame number, or uploads the
 * mesh on a miss; collect advances that number and passes the entries to a sweep that drops them
 * through remove. Entries sit in a vector with a map from id to index, and the two must change
 * together.
 */
#include "gl/gl_mesh_cache.h"

#include "gl/gl_stale_sweep.h"
#include "platform/render/mesh.h"

#include "gl/gl_api.h"

#include <cstddef>

namespace sky {

namespace {

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

void vertexAttribute(GLuint location, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // The offset is into the buffer bound to GL_ARRAY_BUFFER, which the vertex array records, so
    // both must be bound before this.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offset));
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (Entry& entry : m_entries) {
        release(entry.gl);
    }
}

GlMesh GlMeshCache::upload(const Mesh& mesh) {
    GlMesh gl;
    glGenVertexArrays(1, &gl.vertexArray);
    glBindVertexArray(gl.vertexArray);

    glGenBuffers(1, &gl.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertexCount() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    vertexAttribute(0, 3, offsetof(Vertex, position));
    vertexAttribute(1, 3, offsetof(Vertex, normal));
    vertexAttribute(2, 2, offsetof(Vertex, uv));
    vertexAttribute(3, 4, offsetof(Vertex, colour));

    glGenBuffers(1, &gl.indexBuffer);
    // The vertex array also remembers the index buffer, so this is bound while the array is, and
    // the array is unbound at the end before a later bind can change that.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    if (mesh.uses16BitIndices()) {
        gl.indexType = GL_UNSIGNED_SHORT;
        gl.indexSize = sizeof(std::uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     GLsizeiptr(mesh.indices16().size() * sizeof(std::uint16_t)),
                     mesh.indices16().data(), GL_STATIC_DRAW);
    } else {
        gl.indexType = GL_UNSIGNED_INT;
        gl.indexSize = sizeof(std::uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     GLsizeiptr(mesh.indices32().size() * sizeof(std::uint32_t)),
                     mesh.indices32().data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    return gl;
}

void GlMeshCache::release(GlMesh& gl) {
    glDeleteVertexArrays(1, &gl.vertexArray);
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
    gl = {};
}

GlMesh GlMeshCache::get(const Mesh& mesh) {
    if (const auto found = m_indexOf.find(mesh.id()); found != m_indexOf.end()) {
        Entry& entry = m_entries[found->second];
        entry.lastUsed = m_frame;
        return entry.gl;
    }
    // The size before the push is the index the new entry gets.
    m_indexOf.emplace(mesh.id(), m_entries.size());
    m_entries.push_back({mesh.id(), m_frame, upload(mesh)});
    return m_entries.back().gl;
}

void GlMeshCache::remove(std::size_t index) {
    release(m_entries[index].gl);
    m_indexOf.erase(m_entries[index].id);
    // The last entry fills the gap: removing index 1 of 4 entries moves entry 3 to 1 and corrects
    // its index. When the last itself goes this is skipped, or its erased id would return to the
    // map.
    if (index + 1 != m_entries.size()) {
        m_entries[index] = std::move(m_entries.back());
        m_indexOf[m_entries[index].id] = index;
    }
    m_entries.pop_back();
}

void GlMeshCache::collect() {
    // A few entries a frame: the sweep is spread out and costs nothing noticeable.
    ++m_frame;
    sweepStale(m_entries, m_collectCursor, m_frame, 8, kKeepFrames,
               [this](std::size_t index) { remove(index); });
}

} // namespace sky
