/*
 * Checks the mesh builders: the primitive solids, the plane, and meshes made from raw vertices or
 * triangles. A shared table pairs each solid with its expected bounds and volume, and several
 * tests loop over it, so a new entry gets the geometric, normal, id and index width checks
 * together. Those checks rely on the solids being convex and centred on the origin. The remaining
 * tests cover exact counts, colour, flat normals and the errors that end the process.
 */
#include "platform/render/mesh.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using sky::Mesh;
using sky::Vec3;

struct Primitive {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
    Vec3 boundsMin;
    Vec3 boundsMax;
    float volume;          // of the ideal shape
    // For example, 24 points on a circle enclose 12 * sin(15°) = 3.106 r² instead of 3.142 r²,
    // about 1.1% less, which fits the cylinder's 2%.
    float volumeTolerance; // relative; the polygon is a little smaller than a round shape
};

std::vector<Primitive> primitives() {
    const float pi = glm::pi<float>();
    // The rounded box starts from 8 and loses material at corners and edges. The corners together
    // lose (8 - 4/3 pi) r³ with r³ = 0.027. The four edges along one axis lose (4 - pi) r² over a
    // straight length of 2 - 2 * 0.3 = 1.4, times three axes. The capsule's height of 2 includes
    // both caps of radius 0.5, leaving a cylinder 1 high plus one whole sphere.
    return {
        {"box",
         Mesh::box({2.0f, 3.0f, 4.0f}),
         {-1.0f, -1.5f, -2.0f},
         {1.0f, 1.5f, 2.0f},
         24.0f,
         1e-5f},
        {"rounded box", Mesh::roundedBox({2.0f, 2.0f, 2.0f}, 0.3f, 4), Vec3(-1.0f), Vec3(1.0f),
         8.0f - (8.0f - 4.0f / 3.0f * pi) * 0.027f - 0.09f * (4.0f - pi) * 1.4f * 3.0f, 0.02f},
        {"sphere", Mesh::sphere(0.5f, 24, 16), Vec3(-0.5f), Vec3(0.5f), 4.0f / 3.0f * pi * 0.125f,
         0.04f},
        {"cylinder",
         Mesh::cylinder(0.5f, 2.0f, 24),
         {-0.5f, -1.0f, -0.5f},
         {0.5f, 1.0f, 0.5f},
         pi * 0.25f * 2.0f,
         0.02f},
        {"capsule",
         Mesh::capsule(0.5f, 2.0f, 24, 8),
         {-0.5f, -1.0f, -0.5f},
         {0.5f, 1.0f, 0.5f},
         pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f,
         0.04f},
        {"cone",
         Mesh::cone(1.0f, 3.0f, 32),
         {-1.0f, -1.5f, -1.0f},
         {1.0f, 1.5f, 1.0f},
         pi * 3.0f / 3.0f,
         0.02f},
    };
}

// Goes through the index list, three entries per triangle, so k must be 0 to 2; the order of the
// corners is the winding the tests below depend on.
Vec3 corner(const Mesh& mesh, std::size_t triangle, int k) {
    return mesh.vertices()[mesh.index(triangle * 3 + std::size_t(k))].position;
}

TEST(MeshPrimitive, ClosedOutwardFacingSolidsOfTheRightSize) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        const Mesh& mesh = *p.mesh;
        ASSERT_GT(mesh.triangleCount(), 0u);
        ASSERT_EQ(mesh.indexCount() % 3, 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh.bounds().min[axis], p.boundsMin[axis], 1e-4f);
            EXPECT_NEAR(mesh.bounds().max[axis], p.boundsMax[axis], 1e-4f);
        }
        for (const sky::Vertex& v : mesh.vertices()) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // Signed volume and summed area vectors (zero for a closed surface) catch both a
        // flipped triangle and a missing face.
        float volume = 0.0f;
        Vec3 areaSum(0.0f);
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
            const Vec3 a = corner(mesh, t, 0), b = corner(mesh, t, 1), c = corner(mesh, t, 2);
            // The cross product points along the face's outward side and is twice its area long,
            // so a triangle with no area also fails the outward check below.
            const Vec3 face = glm::cross(b - a, c - a);
            areaSum += face;
            // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b ×
            // c) / 6; a flipped triangle subtracts instead of adding.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
            // Convex and centred: every face looks away from the centre.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t;
        }
        EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-3f);
        EXPECT_NEAR(volume, p.volume, p.volume * p.volumeTolerance);
    }
}

TEST(MeshPrimitive, VertexNormalsAgreeWithTheirFaces) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        const Mesh& mesh = *p.mesh;
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
            const Vec3 face = glm::normalize(glm::cross(corner(mesh, t, 1) - corner(mesh, t, 0),
                                                        corner(mesh, t, 2) - corner(mesh, t, 0)));
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = mesh.vertices()[mesh.index(t * 3 + std::size_t(k))].normal;
                // Round shapes have normals that lean away from their flat faces, so equality
                // would be too strict; 0.2 allows about 78 degrees. A triangle without area
                // normalizes to NaN and fails too.
                EXPECT_GT(glm::dot(n, face), 0.2f) << "triangle " << t;
            }
        }
    }
}

TEST(MeshPrimitive, BoxAndPlaneCounts) {
    const auto box = Mesh::box(Vec3(1.0f));
    EXPECT_EQ(box->vertexCount(), 24u); // four corners per face, for flat normals
    EXPECT_EQ(box->triangleCount(), 12u);

    // Three subdivisions per side give 4 * 4 = 16 vertices and 3 * 3 * 2 = 18 triangles; the plane
    // lies flat in X and Z and faces up.
    const auto plane = Mesh::plane({10.0f, 4.0f}, 3);
    EXPECT_EQ(plane->vertexCount(), 16u);
    EXPECT_EQ(plane->triangleCount(), 18u);
    EXPECT_FLOAT_EQ(plane->bounds().size().x, 10.0f);
    EXPECT_FLOAT_EQ(plane->bounds().size().y, 0.0f);
    EXPECT_FLOAT_EQ(plane->bounds().size().z, 4.0f);
    for (std::size_t t = 0; t < plane->triangleCount(); ++t) {
        const Vec3 face = glm::cross(corner(*plane, t, 1) - corner(*plane, t, 0),
                                     corner(*plane, t, 2) - corner(*plane, t, 0));
        EXPECT_GT(face.y, 0.0f);
    }

    const auto cylinder = Mesh::cylinder(1.0f, 1.0f, 10);
    EXPECT_EQ(cylinder->triangleCount(), 40u); // side quads and two caps of 10
}

TEST(MeshPrimitive, ColourGoesToEveryVertex) {
    const sky::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The named pointer keeps the mesh alive; looping directly over the vertices of a temporary
    // mesh could leave the loop reading freed memory.
    const auto capsule = Mesh::capsule(0.3f, 1.0f, 8, 4, red); // outlives the loop
    for (const sky::Vertex& v : capsule->vertices()) {
        EXPECT_EQ(v.colour.r, 1.0f);
        EXPECT_EQ(v.colour.g, 0.0f);
    }
}

TEST(MeshBuild, IdsAreUniqueAndIndexWidthFollowsTheVertexCount) {
    std::set<std::uint64_t> ids;
    for (const Primitive& p : primitives()) {
        // insert reports false in second when the id is already in the set, so a repeated id fails
        // here.
        EXPECT_TRUE(ids.insert(p.mesh->id()).second) << p.name;
        EXPECT_TRUE(p.mesh->uses16BitIndices()) << p.name;
    }

    // 16-bit indices reach only 65535. Index 69999 cut to 16 bits would read back as 4463, which
    // the check on index(2) would catch.
    std::vector<sky::Vertex> many(70000);
    const std::vector<std::uint32_t> indices{0, 1, 69999};
    const auto big = Mesh::fromVertices(many, indices);
    EXPECT_FALSE(big->uses16BitIndices());
    EXPECT_EQ(big->index(2), 69999u);
    // With no sub-meshes given, one is made that covers the whole index list.
    ASSERT_EQ(big->subMeshes().size(), 1u);
    EXPECT_EQ(big->subMeshes()[0].indexCount, 3u);
}

TEST(MeshBuild, FromTrianglesGivesFlatNormals) {
    // With these corners, (b - a) × (c - a) = (0, 1, 0) × (1, 0, 0) = (0, 0, -1), the expected
    // normal.
    const auto mesh = Mesh::fromTriangles({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    for (const sky::Vertex& v : mesh->vertices()) {
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-6f); // clockwise seen from -Z faces -Z
    }
}

TEST(MeshBuild, BrokenListsAreContentErrors) {
    // Three vertices allow indices 0 to 2, so 3 is the first bad one. Two indices make no whole
    // triangle, and the last sub-mesh asks for 6 indices from a list of 3.
    std::vector<sky::Vertex> three(3);
    EXPECT_EXIT(Mesh::fromVertices(three, {0, 1, 3}), ::testing::ExitedWithCode(3), "index 3");
    EXPECT_EXIT(Mesh::fromVertices(three, {0, 1}), ::testing::ExitedWithCode(3), "triangles");
    EXPECT_EXIT(Mesh::fromVertices(three, {0, 1, 2}, {{0, 6}}), ::testing::ExitedWithCode(3),
                "sub-mesh");
}

} // namespace
