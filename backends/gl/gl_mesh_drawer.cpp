/*
 * Turns one frame's draw list into GL draw calls for opaque batches, single transparent batches
 * and projected shadows. beginFrame has to run first: it stores the list, frame and programs and
 * streams the instance matrices that the instanced draws point into. A batch then passes through
 * program, material, mesh and instance binding, and a program or material that is already current
 * is not set again. Small opaque batches that share a material, and the casters of a shadow pass,
 * are instead moved to world space on the CPU and streamed as plain triangles. The remembered
 * program and material hold across calls, so code that binds another program in between must
 * report it through programChanged.
 */
#include "gl/gl_mesh_drawer.h"

#include "gl/gl_blend.h"
#include "gl/gl_mesh_cache.h"
#include "gl/gl_programs.h"
#include "gl/gl_stream_buffer.h"
#include "gl/gl_texture_cache.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

#include "gl/gl_api.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace sky {

namespace {

constexpr GLuint kModelLocation = 4; // four columns: 4 to 7
// A batch this small (vertices times repeats) is cheaper placed in the world here than
// given a draw of its own.
constexpr std::size_t kJoinedVerticesPerBatch = 512;

// GL takes an offset into the bound buffer through a pointer parameter, hence the cast; nothing
// dereferences the result.
const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// The pixels a pass's shadows can reach, with a pixel to spare on each side.
void scissorTo(const Vec4& screenBounds, int width, int height) {
    // Maps -1..1 to 0..size: with a size of 800, an ndc of 0.5 gives pixel 600.
    const auto pixel = [](float ndc, int size) { return (ndc + 1.0f) * 0.5f * float(size); };
    // The low edges round down and the high edges up before the spare pixel is added, and both are
    // kept inside the viewport. For a width of 800 and bounds of -0.5 to 0.5, left is 199 and
    // right 601.
    const int left = std::max(int(std::floor(pixel(screenBounds.x, width))) - 1, 0);
    const int bottom = std::max(int(std::floor(pixel(screenBounds.y, height))) - 1, 0);
    const int right = std::min(int(std::ceil(pixel(screenBounds.z, width))) + 1, width);
    const int top = std::min(int(std::ceil(pixel(screenBounds.w, height))) + 1, height);
    // Bounds wholly off screen put right below left. The size is then held at zero, because
    // glScissor rejects a negative one and would leave the previous pass's rectangle in force.
    glScissor(left, bottom, std::max(right - left, 0), std::max(top - bottom, 0));
}

} // namespace

// Needs a current GL context. Flattened casters and joined batches get vertex arrays of their own,
// so pointing attributes into the stream for them leaves the arrays of cached meshes alone.
GlMeshDrawer::GlMeshDrawer(GlMeshCache& meshes, GlTextureCache& textures, GlStreamBuffer& stream)
    : m_meshes(meshes), m_textures(textures), m_stream(stream) {
    glGenVertexArrays(1, &m_shadowArray);
    glGenVertexArrays(1, &m_joinedArray);
    m_joinedVertices.reserve(std::size_t(1) << 15);
    m_joinedIndices.reserve(std::size_t(1) << 16);
    m_batchDrawn.reserve(512);
    // As many flattened triangles as a crowded arena casts, so a round never grows them.
    m_shadowTriangles.reserve(std::size_t(1) << 16);
    m_casterCorners.reserve(std::size_t(1) << 12);
}

GlMeshDrawer::~GlMeshDrawer() {
    glDeleteVertexArrays(1, &m_shadowArray);
    glDeleteVertexArrays(1, &m_joinedArray);
}

void GlMeshDrawer::beginFrame(const DrawList& list, const GlFrame& frame,
                              const GlProgramSet& programs) {
    m_list = &list;
    m_frame = frame;
    m_programs = &programs;
    // Material indices belong to one list, and another program may have been bound since the last
    // frame, so neither remembered value can carry over.
    m_program = nullptr;
    m_material = kNoMaterial;
    m_framesSet = 0;
    // A byte offset into the stream's buffer, which bindInstances adds to. With no instances
    // nothing is written, and the 0 stands for no data.
    m_instancesAt = list.instances.empty()
                        ? 0
                        : m_stream.write(list.instances.data(),
                                         list.instances.size() * sizeof(Mat4), sizeof(Vec4));
}

// Uniform values stay with their program while another is in use, so each of the three mesh
// programs needs these once a frame. The shader must already be in use, since glUniform writes to
// the current program. An m_framesSet of 3 means toon and toonBumped are done and unlit is not.
void GlMeshDrawer::setFrameUniforms(const GlShader& shader, const MeshUniforms& u) {
    const unsigned bit = &shader == &m_programs->toon         ? 1u
                         : &shader == &m_programs->toonBumped ? 2u
                                                              : 4u;
    if (m_framesSet & bit) {
        return;
    }
    m_framesSet |= bit;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(m_frame.viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(m_frame.cameraPosition));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(m_frame.lightDirection));
    glUniform3fv(u.lightColour, 1, glm::value_ptr(m_frame.lightColour));
    glUniform3fv(u.ambient, 1, glm::value_ptr(m_frame.ambient));
    glUniform3fv(u.fog, 1, glm::value_ptr(m_frame.fog));
    glUniform3fv(u.fogColour, 1, glm::value_ptr(m_frame.fogColour));
}

const MeshUniforms* GlMeshDrawer::useProgram(const MaterialView& material) {
    // A bump map counts only on a lit material; an unlit one that has a map still takes the unlit
    // program.
    const bool bumped = material.lit && material.bumpMap;
    const GlShader& shader = bumped         ? m_programs->toonBumped
                             : material.lit ? m_programs->toon
                                            : m_programs->unlit;
    const MeshUniforms& uniforms = bumped         ? m_programs->toonBumpedUniforms
                                   : material.lit ? m_programs->toonUniforms
                                                  : m_programs->unlitUniforms;
    if (m_program != &shader) {
        shader.use();
        m_program = &shader;
        // The newly bound program holds whatever material values it was last given, so the next
        // applyMaterial must not skip its work.
        m_material = kNoMaterial;
    }
    setFrameUniforms(shader, uniforms);
    return &uniforms;
}

void GlMeshDrawer::applyMaterial(std::uint32_t index, const MeshUniforms& u) {
    if (m_material == index) {
        return;
    }
    m_material = index;
    const MaterialView& material = m_list->materials[index];
    glUniform4fv(u.colour, 1, glm::value_ptr(linearColour(material.colour)));
    glUniform4fv(u.mainTransform, 1, glm::value_ptr(material.mainTransform));
    glActiveTexture(GL_TEXTURE0);
    // The texture is fetched before the bind is made, so a bind done while fetching cannot replace
    // this one.
    glBindTexture(GL_TEXTURE_2D, m_textures.get(material.mainTexture, TextureUse::Colour));
    // A location below zero is how GL reports a uniform that the program does not have. The
    // uniforms found thus decide how much of the material is sent.
    if (u.specularColour < 0) {
        return; // unlit
    }
    glUniform4fv(u.specularColour, 1, glm::value_ptr(linearColour(material.specularColour)));
    glUniform1f(u.shininess, material.shininess);
    if (u.bumpStrength < 0) {
        return; // no normal map
    }
    glUniform1f(u.bumpStrength, material.bumpStrength);
    glUniform4fv(u.bumpTransform, 1, glm::value_ptr(material.bumpTransform));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_textures.get(material.bumpMap, TextureUse::Data));
    // Unit 0 is made active again because other code here binds its textures there.
    glActiveTexture(GL_TEXTURE0);
}

// Leaves the mesh's vertex array bound and remembers its index format for the draw that follows.
// drawSubMesh and drawWholeMesh read that format, so they must come after the bindMesh of the same
// mesh.
void GlMeshDrawer::bindMesh(const Mesh& mesh) {
    const GlMesh gl = m_meshes.get(mesh);
    glBindVertexArray(gl.vertexArray);
    m_indexType = gl.indexType;
    m_indexSize = gl.indexSize;
}

// The first instance is chosen by moving the attribute pointers. With m_instancesAt at 256 and
// firstInstance 3, base is 256 + 3 * 64 = 448 and the columns start at 448, 464, 480 and 496. The
// pointers are stored in the bound vertex array, so bindMesh must come first, and they are set for
// each batch because batches of one mesh share that array.
void GlMeshDrawer::bindInstances(std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    const std::size_t base = m_instancesAt + std::size_t(firstInstance) * sizeof(Mat4);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = kModelLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              byteOffset(base + column * sizeof(Vec4)));
        // Moves to the next matrix once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
}

// One matrix for every vertex: a constant attribute instead of the instance array.
void GlMeshDrawer::bindSingleMatrix(const Mat4& matrix) {
    for (GLuint column = 0; column < 4; ++column) {
        // With its array disabled, an attribute takes the constant set by the next line. The
        // disabling is stored in the bound vertex array, so the right array must be bound
        // beforehand; bindInstances enables the columns again.
        glDisableVertexAttribArray(kModelLocation + column);
        glVertexAttrib4fv(kModelLocation + column, glm::value_ptr(matrix[int(column)]));
    }
}

int GlMeshDrawer::drawSubMesh(const Mesh& mesh, std::uint32_t subMesh, std::uint32_t instances) {
    const std::vector<SubMesh>& parts = mesh.subMeshes();
    if (parts.empty() || instances == 0) {
        return 0;
    }
    // An index past the end draws the last part: sub-mesh 5 of a mesh with two parts gives part 1.
    const SubMesh& part = parts[std::min<std::size_t>(subMesh, parts.size() - 1)];
    // The offset is in bytes, so a firstIndex of 300 becomes 600 with 2-byte indices and 1200 with
    // 4-byte ones.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.indexCount), m_indexType,
                            byteOffset(std::size_t(part.firstIndex) * m_indexSize),
                            GLsizei(instances));
    return 1;
}

// Draws the index buffer from its start across sub-mesh borders, for draws where the parts'
// materials do not matter.
int GlMeshDrawer::drawWholeMesh(const Mesh& mesh, std::uint32_t instances) {
    if (mesh.indexCount() == 0 || instances == 0) {
        return 0;
    }
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh.indexCount()), m_indexType, nullptr,
                            GLsizei(instances));
    return 1;
}

// The order matters twice: material uniforms go to the program in use, and instance pointers go
// into the mesh's vertex array.
int GlMeshDrawer::drawBatch(const MeshBatch& batch) {
    const MeshUniforms* uniforms = useProgram(m_list->materials[batch.material]);
    applyMaterial(batch.material, *uniforms);
    bindMesh(*batch.mesh);
    bindInstances(batch.firstInstance);
    return drawSubMesh(*batch.mesh, batch.subMesh, batch.instanceCount);
}

bool GlMeshDrawer::joinable(const MeshBatch& batch) {
    // Counts the vertices of the whole mesh even when the batch draws one part, because
    // appendJoined copies them all. A mesh of 128 vertices qualifies with 4 instances (512) but
    // not with 5 (640).
    return batch.mesh->vertexCount() * batch.instanceCount <= kJoinedVerticesPerBatch;
}

// Checks the size of `b` alone; drawOpaque has already checked `a`. Differing sorting orders keep
// batches apart even when their material is the same.
bool GlMeshDrawer::joinsWith(const MeshBatch& a, const MeshBatch& b) {
    return a.material == b.material && a.sortingOrder == b.sortingOrder && joinable(b);
}

// Vertices go to the world as the mesh shader takes them there: positions by the matrix,
// normals by its cofactor, flipped for a mirroring one.
void GlMeshDrawer::appendJoined(const MeshBatch& batch) {
    const Mesh& mesh = *batch.mesh;
    const std::vector<SubMesh>& parts = mesh.subMeshes();
    if (parts.empty()) {
        return;
    }
    const SubMesh& part = parts[std::min<std::size_t>(batch.subMesh, parts.size() - 1)];
    for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
        const Mat4& world = m_list->instances[batch.firstInstance + i];
        const glm::mat3 m(world);
        // Crossing the columns needs no division, so a scale of zero along an axis causes no
        // trouble. A scale of (2, 1, 1) gives a cofactor of (1, 2, 2) on the diagonal, which tilts
        // normals away from the stretched axis as the surface does.
        const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]),
                                 glm::cross(m[0], m[1]));
        // A mirroring matrix has a negative determinant, which would turn the cofactor's normals
        // inward. For a scale of (-1, 1, 1) the cofactor leaves normal (1, 0, 0) as it is, and the
        // factor -1 makes it (-1, 0, 0), on the mirrored side.
        const float handedness = glm::dot(m[0], glm::cross(m[1], m[2])) < 0.0f ? -1.0f : 1.0f;
        // Mesh indices count from the mesh's own first vertex. If 24 vertices are already joined,
        // its index 5 has to become 29.
        const auto base = std::uint32_t(m_joinedVertices.size());
        for (Vertex v : mesh.vertices()) {
            v.position = Vec3(world * Vec4(v.position, 1.0f));
            v.normal = cofactor * v.normal * handedness;
            m_joinedVertices.push_back(v);
        }
        for (std::uint32_t k = 0; k < part.indexCount; ++k) {
            m_joinedIndices.push_back(base + mesh.index(part.firstIndex + k));
        }
    }
}

// The batch at `first` with every later one it joins with, in one draw where the first
// would have been drawn.
int GlMeshDrawer::drawJoined(std::size_t first) {
    const std::vector<MeshBatch>& opaque = m_list->opaque;
    m_joinedVertices.clear();
    m_joinedIndices.clear();
    // Starts at `first` itself, which matches itself and so is gathered and marked too. Batches
    // that do not match keep their place and are drawn at their own turn.
    for (std::size_t i = first; i < opaque.size(); ++i) {
        if (!m_batchDrawn[i] && joinsWith(opaque[first], opaque[i])) {
            appendJoined(opaque[i]);
            m_batchDrawn[i] = 1;
        }
    }
    // Happens when the gathered batches have no parts, indices or instances; they stay marked, so
    // they are not tried again.
    if (m_joinedIndices.empty()) {
        return 0;
    }
    const MeshUniforms* uniforms = useProgram(m_list->materials[opaque[first].material]);
    applyMaterial(opaque[first].material, *uniforms);
    const std::size_t vertices = m_stream.write(
        m_joinedVertices.data(), m_joinedVertices.size() * sizeof(Vertex), sizeof(float));
    const std::size_t indices =
        m_stream.write(m_joinedIndices.data(), m_joinedIndices.size() * sizeof(std::uint32_t),
                       sizeof(std::uint32_t));
    // The element buffer binding is part of the vertex array, so this array must be bound before
    // it. Otherwise the stream would replace the index buffer of the last mesh drawn.
    glBindVertexArray(m_joinedArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_stream.name());
    const auto attribute = [&](GLuint location, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              byteOffset(vertices + offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, colour));
    bindSingleMatrix(Mat4(1.0f));
    // Indices are 32-bit because batches joined together can pass 65,536 vertices even though each
    // one is small.
    glDrawElements(GL_TRIANGLES, GLsizei(m_joinedIndices.size()), GL_UNSIGNED_INT,
                   byteOffset(indices));
    return 1;
}

// Small batches that share a material (a robot's many parts) join in one draw; a batch
// with nothing to join is drawn as it is.
int GlMeshDrawer::drawOpaque() {
    int calls = 0;
    useBlend(BlendMode::Opaque, m_frame.countingFragments);
    const std::vector<MeshBatch>& opaque = m_list->opaque;
    m_batchDrawn.assign(opaque.size(), 0);
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        if (m_batchDrawn[i]) {
            continue;
        }
        // Looks for at least one later partner. One that is found cannot have been drawn already,
        // because the join that took it would have taken this batch as well. With small A, large B
        // and small C in one material and small D in another, A and C share a draw and B and D get
        // their own: three calls.
        const bool joins = joinable(opaque[i]) &&
                           std::any_of(opaque.begin() + std::ptrdiff_t(i) + 1, opaque.end(),
                                       [&](const MeshBatch& b) { return joinsWith(opaque[i], b); });
        calls += joins ? drawJoined(i) : drawBatch(opaque[i]);
        m_batchDrawn[i] = 1;
    }
    return calls;
}

// m_framesSet is kept: the programs still hold this frame's uniforms, and just the binding was
// lost.
void GlMeshDrawer::programChanged() {
    m_program = nullptr;
    m_material = kNoMaterial;
}

int GlMeshDrawer::drawTransparent(const MeshBatch& batch) {
    const BlendMode blend = m_list->materials[batch.material].blend;
    // A batch drawn through here has to blend, so a material marked Opaque falls back to alpha
    // blending.
    useBlend(blend == BlendMode::Opaque ? BlendMode::AlphaBlend : blend, m_frame.countingFragments);
    return drawBatch(batch);
}

// Writes 1 to the stencil where the receiver passes the depth test, so parts hidden behind nearer
// things stay unmarked. Relies on drawShadows having set the flat program, the depth test and the
// scissor.
void GlMeshDrawer::markReceiver(const Mesh& mesh, const Mat4& world) {
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Counted fragments show, so that the mark's cost shows in the overdraw view.
    if (!m_frame.countingFragments) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    bindMesh(mesh);
    bindSingleMatrix(world);
    drawWholeMesh(mesh, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// A pass's casters are many small meshes, a draw each if drawn as they are: flattened here
// into one list of world-space triangles, they take a single draw.
void GlMeshDrawer::flattenCasters(const ShadowPass& pass) {
    m_shadowTriangles.clear();
    for (std::uint32_t b = 0; b < pass.batchCount; ++b) {
        const ShadowBatch& batch = m_list->shadowBatches[pass.firstBatch + b];
        const Mesh& mesh = *batch.mesh;
        for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
            const Mat4& world = m_list->instances[batch.firstInstance + i];
            // Each vertex is transformed once and then repeated by index: a box with 24 vertices
            // and 36 indices costs 24 transforms and adds 36 corners.
            m_casterCorners.clear();
            for (const Vertex& v : mesh.vertices()) {
                m_casterCorners.push_back(Vec3(world * Vec4(v.position, 1.0f)));
            }
            for (std::size_t k = 0; k < mesh.indexCount(); ++k) {
                m_shadowTriangles.push_back(m_casterCorners[mesh.index(k)]);
            }
        }
    }
}

// Every pass writes its triangles to a new place in the stream, so the position pointer is set
// again each time.
int GlMeshDrawer::drawFlattened(const ShadowPass& pass) {
    flattenCasters(pass);
    if (m_shadowTriangles.empty()) {
        return 0;
    }
    const std::size_t at = m_stream.write(m_shadowTriangles.data(),
                                          m_shadowTriangles.size() * sizeof(Vec3), sizeof(float));
    glBindVertexArray(m_shadowArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.name());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), byteOffset(at));
    bindSingleMatrix(Mat4(1.0f));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_shadowTriangles.size()));
    return 1;
}

// Each receiver is first marked in the stencil where it is seen; shadows then darken only
// marked pixels and unmark them, so where two casters overlap the shadow is not doubled.
int GlMeshDrawer::drawShadows() {
    if (m_list->shadows.empty()) {
        return 0;
    }
    int calls = 0;
    const GlShader& flat = m_programs->flat;
    flat.use();
    // Recording the flat program makes the next useProgram bind its own and send its material
    // again.
    m_program = &flat;
    glUniformMatrix4fv(m_programs->flatUniforms.viewProjection, 1, GL_FALSE,
                       glm::value_ptr(m_frame.viewProjection));
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the receiver's mark and the shadows slightly towards the viewer, so surfaces lying in
    // the same plane pass the depth test instead of flickering against it.
    glPolygonOffset(-1.0f, -1.0f);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // flattened triangles face either way
    glEnable(GL_SCISSOR_TEST);
    useBlend(BlendMode::AlphaBlend, m_frame.countingFragments);
    for (const ShadowPass& pass : m_list->shadows) {
        if (!pass.receiverMesh || pass.batchCount == 0) {
            continue;
        }
        // The clear, the mark and the shadows stay where the shadows fall.
        scissorTo(pass.screenBounds, m_frame.viewport.x, m_frame.viewport.y);
        // glClear obeys the scissor, so this wipes just the pass's rectangle. Without it, marks
        // left by the previous receiver could take this pass's shadows.
        glClear(GL_STENCIL_BUFFER_BIT);
        markReceiver(*pass.receiverMesh, pass.receiverWorld);
        ++calls;
        // From here a pixel must hold 1 to be drawn, and drawing sets it to 0. Where two casters
        // overlap, the first darkens the pixel and the second finds 0 and is dropped.
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
        glUniform4f(m_programs->flatUniforms.colour, pass.colour.r, pass.colour.g, pass.colour.b,
                    pass.colour.a);
        calls += drawFlattened(pass);
    }
    // Undoes the state set before the loop, which later draws would otherwise inherit. A new
    // setting made above needs its counterpart here.
    useBlend(BlendMode::Opaque, m_frame.countingFragments);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    return calls;
}

} // namespace sky
