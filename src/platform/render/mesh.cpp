/*
 * Builds immutable triangle meshes, either from given vertices or as primitive shapes. The shape
 * functions feed a Builder, which gathers vertices, orients triangles and hands both lists to the
 * Mesh constructor; the from functions check the corner count and call that constructor directly.
 * The constructor is where every route meets: it validates indices and sub-meshes, picks the index
 * width and measures the bounds. Shapes are centred on the origin with Y as their axis.
 */
#include "platform/render/mesh.h"

#include "core/log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace sky {

namespace {

std::uint64_t nextMeshId() {
    // Counting starts at 1, and the atomic keeps meshes built on different threads from sharing an
    // id.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Collects vertices and triangles for the primitives. Every triangle is turned to face
// the way its vertex normals point and slivers (at the poles) are dropped, so the shape
// code below need not track winding.
class Builder {
public:
    explicit Builder(Color colour) : m_colour(colour) {}

    // Returns the index that triangle() and grid() take. The normal may have any length but zero,
    // which cannot be normalised.
    std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv) {
        m_vertices.push_back({position, glm::normalize(normal), uv, m_colour});
        return std::uint32_t(m_vertices.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 pa = m_vertices[a].position;
        const Vec3 face = glm::cross(m_vertices[b].position - pa, m_vertices[c].position - pa);
        // The cross product is twice the triangle's area long, so this drops areas below about
        // 5e-8 square units, whatever the size of the mesh.
        if (glm::dot(face, face) < 1e-14f) {
            return;
        }
        const Vec3 normals = m_vertices[a].normal + m_vertices[b].normal + m_vertices[c].normal;
        // The summed normals stand for the outward side; swapping two corners reverses the face to
        // match them.
        if (glm::dot(face, normals) < 0.0f) {
            std::swap(b, c);
        }
        m_indices.insert(m_indices.end(), {a, b, c});
    }

    // Corners go round the edge in either direction. Each half is tested by itself, so a quad with
    // two corners at a pole still yields its one real triangle.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Rows of vertices with `columns` + 1 entries each, joined into quads.
    void grid(std::uint32_t first, int rows, int columns) {
        const auto at = [&](int row, int column) {
            return first + std::uint32_t(row * (columns + 1) + column);
        };
        // Rows count lines of vertices while columns count quads: 3 rows and 4 columns use 15
        // vertices and make 2 × 4 quads.
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                quad(at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
            }
        }
    }

    std::uint32_t next() const { return std::uint32_t(m_vertices.size()); }

    // Moves the vertices out, so a Builder makes one mesh and is then spent.
    std::shared_ptr<const Mesh> build() {
        return std::make_shared<const Mesh>(std::move(m_vertices), m_indices);
    }

private:
    Color m_colour;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

// Takes a fraction of a full turn: 0 is +X and 0.25 is +Z.
Vec3 unitCircle(float turn) {
    const float a = turn * glm::two_pi<float>();
    return {std::cos(a), 0.0f, std::sin(a)};
}

// A ring of segments + 1 vertices (the last repeats the first with u = 1).
// `tilt` gives the normal: x outwards, y upwards.
void ring(Builder& b, float radius, float y, Vec2 tilt, float v, int segments) {
    for (int s = 0; s <= segments; ++s) {
        const float u = float(s) / float(segments);
        const Vec3 around = unitCircle(u);
        const Vec3 normal = around * tilt.x + Vec3(0.0f, tilt.y, 0.0f);
        b.vertex(around * radius + Vec3(0.0f, y, 0.0f), normal, {u, v});
    }
}

// The sign of facing sets the normal, and through triangle() the winding too. The texture's
// inscribed circle covers the disc, its centre at (0.5, 0.5).
void disc(Builder& b, float radius, float y, float facing, int segments) {
    const Vec3 normal(0.0f, facing, 0.0f);
    const std::uint32_t centre = b.vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const std::uint32_t first = b.next();
    for (int s = 0; s <= segments; ++s) {
        const Vec3 around = unitCircle(float(s) / float(segments));
        b.vertex(around * radius + Vec3(0.0f, y, 0.0f), normal,
                 {0.5f + around.x * 0.5f, 0.5f + around.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        b.triangle(centre, first + std::uint32_t(s), first + std::uint32_t(s) + 1);
    }
}

// Sample positions along one side of a rounded box: dense in the rounded bands, one span
// across the flat middle, without repeats when the middle is empty.
std::vector<float> roundedSamples(float half, float radius, int segments) {
    std::vector<float> samples;
    const auto add = [&](float s) {
        // With half 1, radius 0.25 and 2 segments the samples are -1, -0.875, -0.75, 0.75, 0.875,
        // 1. With radius 1 both bands meet at 0, which is kept once; with radius 0 only -1 and 1
        // remain.
        if (samples.empty() || s > samples.back() + 1e-6f) {
            samples.push_back(s);
        }
    };
    for (int k = 0; k <= segments; ++k) {
        add(-half + radius * float(k) / float(segments));
    }
    for (int k = 0; k <= segments; ++k) {
        add(half - radius + radius * float(k) / float(segments));
    }
    return samples;
}

int atLeast(int value, int minimum) {
    return std::max(value, minimum);
}

} // namespace

// Half the diagonal, the radius of a sphere about the box's centre that reaches its corners: a
// size of (2, 4, 4) gives 3.
float Bounds::radius() const {
    return glm::length(size()) * 0.5f;
}

Mesh::Mesh(std::vector<Vertex> vertices, const std::vector<std::uint32_t>& indices,
           std::vector<SubMesh> subMeshes)
    : m_id(nextMeshId()), m_vertices(std::move(vertices)), m_subMeshes(std::move(subMeshes)) {
    // Checked before the indices are narrowed below, where a value too large for 16 bits would
    // wrap round to some other vertex.
    for (std::uint32_t i : indices) {
        if (i >= m_vertices.size()) {
            contentError("mesh index " + std::to_string(i) + " past its " +
                         std::to_string(m_vertices.size()) + " vertices");
        }
    }
    // At 65535 vertices the highest index is 65534, so the short form never holds 65535, which
    // graphics APIs can treat as a primitive restart.
    if (m_vertices.size() <= std::numeric_limits<std::uint16_t>::max()) {
        m_indices16.assign(indices.begin(), indices.end());
    } else {
        m_indices32 = indices;
    }
    // A mesh given no sub-meshes gets one that spans the whole index list.
    if (m_subMeshes.empty()) {
        m_subMeshes.push_back({0, std::uint32_t(indices.size())});
    }
    for (const SubMesh& s : m_subMeshes) {
        // Widened before adding, since a 32-bit sum could wrap and pass the test.
        if (std::size_t(s.firstIndex) + s.indexCount > indices.size()) {
            contentError("mesh sub-mesh runs past its index list");
        }
    }
    if (!m_vertices.empty()) {
        // Starts from a real vertex so the box is not stretched to a point outside the mesh.
        // Without vertices the default bounds stay.
        m_bounds = {m_vertices.front().position, m_vertices.front().position};
        for (const Vertex& v : m_vertices) {
            m_bounds.min = glm::min(m_bounds.min, v.position);
            m_bounds.max = glm::max(m_bounds.max, v.position);
        }
    }
}

std::size_t Mesh::indexCount() const {
    // At most one of the two lists is filled. A mesh without indices has both empty and correctly
    // counts 0.
    return m_indices32.empty() ? m_indices16.size() : m_indices32.size();
}

// The position is not checked here; it must be below indexCount().
std::uint32_t Mesh::index(std::size_t i) const {
    return m_indices32.empty() ? m_indices16[i] : m_indices32[i];
}

std::shared_ptr<const Mesh> Mesh::fromVertices(std::vector<Vertex> vertices,
                                               const std::vector<std::uint32_t>& indices,
                                               std::vector<SubMesh> subMeshes) {
    if (indices.size() % 3 != 0) {
        contentError("mesh index count " + std::to_string(indices.size()) +
                     " is not a whole number of triangles");
    }
    return std::make_shared<const Mesh>(std::move(vertices), indices, std::move(subMeshes));
}

// Every corner becomes its own vertex carrying the face normal, so the result is flat shaded. The
// triangles bypass Builder: their winding stays as given and decides where the normal points.
std::shared_ptr<const Mesh> Mesh::fromTriangles(const std::vector<Vec3>& positions, Color colour) {
    if (positions.size() % 3 != 0) {
        contentError("mesh corner count " + std::to_string(positions.size()) +
                     " is not a whole number of triangles");
    }
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        const Vec3 face =
            glm::cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]);
        // A triangle without area has no direction to normalise, so it takes the up vector instead
        // of NaN.
        const Vec3 normal = glm::dot(face, face) > 0.0f ? glm::normalize(face) : kUp;
        for (std::size_t k = 0; k < 3; ++k) {
            vertices.push_back({positions[i + k], normal, Vec2(0.0f), colour});
            indices.push_back(std::uint32_t(i + k));
        }
    }
    return std::make_shared<const Mesh>(std::move(vertices), indices);
}

// With no radius each face is a single quad with its own four corners: 24 vertices, 12 triangles
// and hard edges.
std::shared_ptr<const Mesh> Mesh::box(Vec3 size, Color colour) {
    return roundedBox(size, 0.0f, 1, colour);
}

// Lays a grid over each face of the sharp box, then pulls its points onto the rounded surface.
// Neighbouring faces meet in the rounded bands but share no vertices.
std::shared_ptr<const Mesh> Mesh::roundedBox(Vec3 size, float radius, int segments, Color colour) {
    const Vec3 half = glm::abs(size) * 0.5f;
    // The rounding cannot exceed half the shortest side: size (4, 2, 1) with radius 0.8 gets 0.5.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.0f ? atLeast(segments, 1) : 1;
    const Vec3 inner = half - Vec3(radius);
    Builder b(colour);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = sign;
            // The Y faces need another reference, because up would be parallel to their normal and
            // the cross product zero.
            const Vec3 up = axis == 1 ? kForward : kUp;
            const Vec3 du = glm::cross(up, n);
            const Vec3 dv = up;
            // Both directions lie along one axis, possibly negatively, so the non-zero component
            // tells which half extent to sample.
            const int uAxis = du.x != 0.0f ? 0 : (du.y != 0.0f ? 1 : 2);
            const int vAxis = dv.x != 0.0f ? 0 : (dv.y != 0.0f ? 1 : 2);
            const std::vector<float> us = roundedSamples(half[uAxis], radius, segments);
            const std::vector<float> vs = roundedSamples(half[vAxis], radius, segments);
            const std::uint32_t first = b.next();
            for (float v : vs) {
                for (float u : us) {
                    const Vec3 onFace = n * half[axis] + du * u + dv * v;
                    // The nearest point of the inner box, from which the surface lies one radius
                    // away. With half 1 and radius 0.25, (1, 0.875, 0) has core (0.75, 0.75, 0)
                    // and moves to about (0.974, 0.862, 0).
                    const Vec3 core = glm::clamp(onFace, -inner, inner);
                    const Vec3 out = onFace - core;
                    // Without rounding the point is its own core and there is no offset to
                    // normalise, so the face normal serves.
                    const Vec3 normal = glm::dot(out, out) > 1e-12f ? glm::normalize(out) : n;
                    const Vec2 uv(u / (2.0f * half[uAxis]) + 0.5f, v / (2.0f * half[vAxis]) + 0.5f);
                    b.vertex(core + normal * radius, normal, uv);
                }
            }
            b.grid(first, int(vs.size()), int(us.size()) - 1);
        }
    }
    return b.build();
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int segments, int rings, Color colour) {
    segments = atLeast(segments, 3);
    // Two rings are the least that leave a row of vertices between the poles.
    rings = atLeast(rings, 2);
    Builder b(colour);
    // Goes from the top pole to the bottom one. The first and last rows shrink to a point, and
    // triangle() drops the slivers there.
    for (int r = 0; r <= rings; ++r) {
        const float theta = glm::pi<float>() * float(r) / float(rings);
        ring(b, radius * std::sin(theta), radius * std::cos(theta),
             {std::sin(theta), std::cos(theta)}, 1.0f - float(r) / float(rings), segments);
    }
    b.grid(0, rings + 1, segments);
    return b.build();
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int segments, Color colour) {
    segments = atLeast(segments, 3);
    const float h = height * 0.5f;
    Builder b(colour);
    ring(b, radius, h, {1.0f, 0.0f}, 1.0f, segments);
    ring(b, radius, -h, {1.0f, 0.0f}, 0.0f, segments);
    // Relies on the two rings being the first vertices added. The discs bring their own rim
    // vertices with vertical normals, which keeps the edge hard.
    b.grid(0, 2, segments);
    disc(b, radius, h, 1.0f, segments);
    disc(b, radius, -h, -1.0f, segments);
    return b.build();
}

std::shared_ptr<const Mesh> Mesh::capsule(float radius, float height, int segments, int rings,
                                          Color colour) {
    segments = atLeast(segments, 3);
    rings = atLeast(rings, 1);
    // The height includes both caps: height 2 and radius 0.5 leave 0.5 on each side of the middle.
    // A height under twice the radius gives a plain sphere.
    const float halfStraight = std::max(height * 0.5f - radius, 0.0f);
    Builder b(colour);
    int rows = 0;
    for (float side : {1.0f, -1.0f}) {
        // The equator is made twice, once per cap, and the band between those two rows is the
        // straight side. When the caps touch, that band has no area and is dropped.
        for (int r = 0; r <= rings; ++r) {
            // Top cap from the pole down to the equator, bottom cap from the equator down.
            const float t = side > 0.0f ? float(r) / float(rings) : 1.0f + float(r) / float(rings);
            const float theta = glm::half_pi<float>() * t;
            const float y = radius * std::cos(theta) + side * halfStraight;
            // Follows the height rather than the angle, so the texture is not squeezed into the
            // caps: with height 2 and radius 0.5 the upper equator is at 0.75.
            const float v = 0.5f + y / (2.0f * (halfStraight + radius));
            ring(b, radius * std::sin(theta), y, {std::sin(theta), std::cos(theta)}, v, segments);
            ++rows;
        }
    }
    b.grid(0, rows, segments);
    return b.build();
}

std::shared_ptr<const Mesh> Mesh::cone(float radius, float height, int segments, Color colour) {
    segments = atLeast(segments, 3);
    const float h = height * 0.5f;
    // Perpendicular to the side, as outward and upward parts: radius 3 and height 4 give (0.8,
    // 0.6).
    const Vec2 slope = glm::normalize(Vec2(height, radius));
    Builder b(colour);
    const std::uint32_t base = b.next();
    ring(b, radius, -h, slope, 0.0f, segments);
    for (int s = 0; s < segments; ++s) {
        // One apex per side face, its normal halfway round, so the tip shades smoothly.
        const float u = (float(s) + 0.5f) / float(segments);
        const Vec3 normal = unitCircle(u) * slope.x + Vec3(0.0f, slope.y, 0.0f);
        const std::uint32_t apex = b.vertex({0.0f, h, 0.0f}, normal, {u, 1.0f});
        b.triangle(base + std::uint32_t(s), base + std::uint32_t(s) + 1, apex);
    }
    disc(b, radius, -h, -1.0f, segments);
    return b.build();
}

// A flat sheet facing up, with texture origin at the -X, -Z corner. N subdivisions make (N + 1)²
// vertices and 2N² triangles.
std::shared_ptr<const Mesh> Mesh::plane(Vec2 size, int subdivisions, Color colour) {
    subdivisions = atLeast(subdivisions, 1);
    Builder b(colour);
    for (int row = 0; row <= subdivisions; ++row) {
        for (int column = 0; column <= subdivisions; ++column) {
            const Vec2 uv(float(column) / float(subdivisions), float(row) / float(subdivisions));
            b.vertex({(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, kUp, uv);
        }
    }
    b.grid(0, subdivisions + 1, subdivisions);
    return b.build();
}

} // namespace sky
