/*
 * Checks the exact overlap test between spheres, capsules and boxes against a table of placed
 * pairs. Small builders fill in the geometry, and one parameterised test runs each pair in both
 * orders. It also checks the bounding boxes of pairs that overlap, because a search that starts
 * from bounds would otherwise lose real contacts. Most cases come in twos, one just inside and one
 * just outside the limit.
 */
#include "core/maths.h"
#include "engine/collision/geometry_overlap.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using sky::ColliderGeometry;
using sky::Vec3;
using Kind = ColliderGeometry::Kind;

// Only the fields a sphere needs are set; the others keep their defaults, as in the builders
// below.
ColliderGeometry sphere(Vec3 at, float radius) {
    ColliderGeometry g;
    g.kind = Kind::Sphere;
    g.position = at;
    g.radius = radius;
    return g;
}

ColliderGeometry capsule(Vec3 at, float radius, float halfHeight, Vec3 euler = Vec3(0.0f)) {
    ColliderGeometry g;
    g.kind = Kind::Capsule;
    g.position = at;
    g.rotation = sky::euler(euler);
    g.radius = radius;
    g.halfHeight = halfHeight;
    return g;
}

// Takes half extents, not full sizes, and angles in degrees.
ColliderGeometry box(Vec3 at, Vec3 half, Vec3 euler = Vec3(0.0f)) {
    ColliderGeometry g;
    g.kind = Kind::Box;
    g.position = at;
    g.rotation = sky::euler(euler);
    g.halfExtents = half;
    return g;
}

struct OverlapCase {
    const char* name;
    ColliderGeometry a;
    ColliderGeometry b;
    bool overlapping;
};

void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.name;
}

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// The order of the arguments may select different code for mixed shapes, so both orders must give
// the same answer.
TEST_P(ShapeOverlap, IsExactAndSymmetric) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(sky::overlaps(c.a, c.b), c.overlapping);
    EXPECT_EQ(sky::overlaps(c.b, c.a), c.overlapping);
    // This is checked one way only, since bounds may meet while the shapes do not. In
    // SphereOffABoxCorner the gap is 0.3 on each axis, less than the radius of 0.5, yet the corner
    // is about 0.52 away.
    if (c.overlapping) {
        EXPECT_TRUE(sky::boundsOf(c.a).overlaps(sky::boundsOf(c.b))) << "bounds too tight";
    }
}

// As half extents this makes a cube with sides of 1.
const Vec3 kUnit{0.5f, 0.5f, 0.5f};

// Touching counts as overlapping, as the spheres and boxes exactly 1.0 apart show. A cube turned
// by 45 degrees reaches 0.707 along the axis instead of 0.5: centred at 1.15 its corner comes to
// 0.443, inside the other cube's face at 0.5, but at 1.25 it stops at 0.543. The crossed ridges
// work the same way, with two reaches of 0.707 adding up to 1.414, between the 1.35 that overlaps
// and the 1.5 that does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"SpheresApart", sphere({0, 0, 0}, 0.5f), sphere({1.01f, 0, 0}, 0.5f), false},
        OverlapCase{"SpheresTouching", sphere({0, 0, 0}, 0.5f), sphere({1.0f, 0, 0}, 0.5f), true},
        OverlapCase{"SphereNearCapsuleEndCap", sphere({0, 1.75f, 0}, 0.3f),
                    capsule({0, 0, 0}, 0.5f, 1.0f), true},
        OverlapCase{"SphereBeyondCapsuleEndCap", sphere({0, 1.85f, 0.5f}, 0.3f),
                    capsule({0, 0, 0}, 0.5f, 1.0f), false},
        OverlapCase{"SphereBesideTurnedCapsule", sphere({0, 0.9f, 0}, 0.3f),
                    capsule({0, 0, 0}, 0.5f, 1.0f, {0, 0, 90}), false},
        OverlapCase{"CrossedCapsules", capsule({0, 0, 0}, 0.2f, 1.0f),
                    capsule({0, 0, 0.35f}, 0.2f, 1.0f, {90, 0, 0}), true},
        OverlapCase{"ParallelCapsulesApart", capsule({0, 0, 0}, 0.2f, 1.0f),
                    capsule({0.41f, 0.5f, 0}, 0.2f, 1.0f), false},
        OverlapCase{"SphereOffABoxCorner", sphere({0.8f, 0.8f, 0.8f}, 0.5f), box({0, 0, 0}, kUnit),
                    false},
        OverlapCase{"SphereOnABoxFace", sphere({0.95f, 0.2f, 0}, 0.5f), box({0, 0, 0}, kUnit),
                    true},
        OverlapCase{"SphereInsideABox", sphere({0.1f, 0, 0}, 0.1f), box({0, 0, 0}, kUnit), true},
        OverlapCase{"SphereByATurnedBoxCorner", sphere({0.9f, 0, 0}, 0.25f),
                    box({0, 0, 0}, kUnit, {0, 45, 0}), true},
        OverlapCase{"SphereClearOfATurnedBoxFace", sphere({0.6f, 0, 0.6f}, 0.1f),
                    box({0, 0, 0}, kUnit, {0, 45, 0}), false},
        OverlapCase{"CapsuleThroughABox", capsule({0, 0, 0}, 0.1f, 3.0f), box({0, 0, 0}, kUnit),
                    true},
        OverlapCase{"LyingCapsuleOverABox", capsule({0, 0.55f, 0}, 0.1f, 3.0f, {0, 0, 90}),
                    box({0, 0, 0}, kUnit), true},
        OverlapCase{"LyingCapsuleClearOfABox", capsule({0, 0.65f, 0.7f}, 0.1f, 3.0f, {0, 0, 90}),
                    box({0, 0, 0}, kUnit), false},
        OverlapCase{"CapsuleStandingOnAFloor", capsule({0, 0.6f, 0}, 0.67f, 0.1f),
                    box({0, -0.5f, 0}, {40, 0.5f, 40}), true},
        OverlapCase{"CapsuleHoveringOverAFloor", capsule({0, 0.8f, 0}, 0.67f, 0.1f),
                    box({0, -0.5f, 0}, {40, 0.5f, 40}), false},
        OverlapCase{"BoxesFaceToFace", box({0, 0, 0}, kUnit), box({1.0f, 0.3f, 0}, kUnit), true},
        OverlapCase{"BoxesApart", box({0, 0, 0}, kUnit), box({1.02f, 0, 0}, kUnit), false},
        OverlapCase{"TurnedBoxCornerIntoAFace", box({0, 0, 0}, kUnit),
                    box({1.15f, 0, 0}, kUnit, {0, 45, 0}), true},
        OverlapCase{"TurnedBoxCornerShortOfAFace", box({0, 0, 0}, kUnit),
                    box({1.25f, 0, 0}, kUnit, {0, 45, 0}), false},
        // ridges crossed like an X: only the axis across both edges separates these
        OverlapCase{"BoxRidgesCrossedApart", box({0, 0, 0}, kUnit, {45, 0, 0}),
                    box({0, 1.5f, 0}, kUnit, {0, 0, 45}), false},
        OverlapCase{"BoxRidgesCrossedInto", box({0, 0, 0}, kUnit, {45, 0, 0}),
                    box({0, 1.35f, 0}, kUnit, {0, 0, 45}), true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
