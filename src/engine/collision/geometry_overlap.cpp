/*
 * Tests collider shapes against each other and finds their world bounds. Spheres and capsules
 * become a segment with a radius, so three tests cover the pairings: segment to segment, segment
 * to box and box to box. The first two compare squared distances with the squared reach and need
 * no square root; the last looks for an axis that separates the boxes. `overlaps` picks the test
 * from the two kinds, and nothing is kept between calls.
 */
#include "engine/collision/geometry_overlap.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// Spheres and capsules alike: the points within a radius of a segment.
struct RoundSegment {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
};

// `halfHeight` runs from the centre to one end of the segment along the shape's own y axis, and
// the caps reach `radius` beyond it: half height 1 and radius 0.5 span 3 in all.
RoundSegment roundSegmentOf(const ColliderGeometry& g) {
    if (g.halfHeight == 0.0f) {
        return {g.position, g.position, g.radius}; // a sphere: no turning needed
    }
    const Vec3 axis = g.rotation * Vec3(0.0f, g.halfHeight, 0.0f);
    return {g.position - axis, g.position + axis, g.radius};
}

// The squared distance between two segments (closest points of both, clamped to the ends).
float segmentDistanceSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Zero-length segments, as spheres give, are sorted out first because the steps below divide
    // by `a` and `e`.
    if (a <= 0.0f && e <= 0.0f) {
        return glm::dot(r, r);
    }
    if (a <= 0.0f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 0.0f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments make `denom` zero, so `s` starts at 0. From (0,0,0)-(2,0,0) to
            // (3,1,0)-(5,1,0), `t` comes out as -1.5 and is held at 0, then `s` is found again for
            // that end as 1, giving a squared distance of 2.
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 between = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(between, between);
}

// `local` is in the box's own frame. An axis on which the point lies within the box adds nothing:
// (3, 0.5, -2) against half extents of 1 leaves (2, 0, 1), so 5.
float boxDistanceSq(Vec3 local, Vec3 half) {
    const Vec3 outside = glm::max(glm::abs(local) - half, Vec3(0.0f));
    return glm::dot(outside, outside);
}

// The distance to a box along a segment is convex, so a ternary search finds its least.
float segmentBoxDistanceSq(Vec3 a, Vec3 b, Vec3 half) {
    if (a == b) {
        return boxDistanceSq(a, half);
    }
    float lo = 0.0f;
    float hi = 1.0f;
    // Each round keeps two thirds of the interval, so it shrinks from 1 to 1e-6 in about 35
    // rounds; 40 bounds the loop.
    for (int i = 0; i < 40 && hi - lo > 1.0e-6f; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f;
        const float m2 = hi - (hi - lo) / 3.0f;
        if (boxDistanceSq(a + (b - a) * m1, half) <= boxDistanceSq(a + (b - a) * m2, half)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return boxDistanceSq(a + (b - a) * (0.5f * (lo + hi)), half);
}

bool roundSegmentsOverlap(const ColliderGeometry& a, const ColliderGeometry& b) {
    const RoundSegment s = roundSegmentOf(a);
    const RoundSegment t = roundSegmentOf(b);
    const float reach = s.radius + t.radius;
    return segmentDistanceSq(s.a, s.b, t.a, t.b) <= reach * reach;
}

bool roundSegmentOverlapsBox(const ColliderGeometry& round, const ColliderGeometry& box) {
    const RoundSegment s = roundSegmentOf(round);
    // In the box's frame its faces line up with the axes, and moving both shapes together leaves
    // distances unchanged.
    const Quat toLocal = glm::inverse(box.rotation);
    const Vec3 a = toLocal * (s.a - box.position);
    const Vec3 b = toLocal * (s.b - box.position);
    const float reachSq = s.radius * s.radius;
    // An end well within reach settles it without the search, as a capsule standing on a
    // floor does; the margin is far wider than the search's own precision.
    constexpr float kSureInside = 0.999f;
    if (std::min(boxDistanceSq(a, box.halfExtents), boxDistanceSq(b, box.halfExtents)) <
        reachSq * kSureInside) {
        return true;
    }
    return segmentBoxDistanceSq(a, b, box.halfExtents) <= reachSq;
}

// Separating axes: the three faces of each box and the nine edge pairs.
bool boxesOverlap(const ColliderGeometry& a, const ColliderGeometry& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    glm::mat3 r; // b's axes in a's frame
    glm::mat3 absR;
    constexpr float kParallel = 1.0e-6f; // keeps near-parallel edge axes from cancelling out
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(ra[i], rb[j]);
            absR[j][i] = std::abs(r[j][i]) + kParallel;
        }
    }
    const Vec3 d = b.position - a.position;
    const Vec3 t(glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2]));
    const Vec3 ha = a.halfExtents;
    const Vec3 hb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rA = ha[i];
        // `rA` and `rB` are the boxes' half widths along the axis. With half extents of 1 and b
        // turned 45 degrees about z, a's x axis gives 1 and about 1.414, so centres over about
        // 2.414 apart along it are separated.
        const float rB = hb[0] * absR[0][i] + hb[1] * absR[1][i] + hb[2] * absR[2][i];
        if (std::abs(t[i]) > rA + rB) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float rA = ha[0] * absR[j][0] + ha[1] * absR[j][1] + ha[2] * absR[j][2];
        const float rB = hb[j];
        const float tj = t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2];
        if (std::abs(tj) > rA + rB) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is the cross product of a's edge i and b's edge j, so each box's extent
            // along its own edge drops out. It needs no normalising, as both sides of the
            // comparison scale with its length.
            const float rA = ha[i1] * absR[j][i2] + ha[i2] * absR[j][i1];
            const float rB = hb[j1] * absR[j2][i] + hb[j2] * absR[j1][i];
            const float tij = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::abs(tij) > rA + rB) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

Bounds boundsOf(const ColliderGeometry& g) {
    if (g.kind == ColliderGeometry::Kind::Box) {
        const glm::mat3 r = glm::mat3_cast(g.rotation);
        // The reach along a world axis is the sum of the three turned half extents without their
        // signs, which takes in the corners.
        const Vec3 extent = glm::abs(r[0]) * g.halfExtents.x + glm::abs(r[1]) * g.halfExtents.y +
                            glm::abs(r[2]) * g.halfExtents.z;
        return {g.position - extent, g.position + extent};
    }
    if (g.halfHeight == 0.0f) {
        return {g.position - Vec3(g.radius), g.position + Vec3(g.radius)};
    }
    const RoundSegment s = roundSegmentOf(g);
    return {glm::min(s.a, s.b) - Vec3(s.radius), glm::max(s.a, s.b) + Vec3(s.radius)};
}

bool overlaps(const ColliderGeometry& a, const ColliderGeometry& b) {
    const bool aBox = a.kind == ColliderGeometry::Kind::Box;
    const bool bBox = b.kind == ColliderGeometry::Kind::Box;
    if (aBox && bBox) {
        return boxesOverlap(a, b);
    }
    if (aBox) {
        return roundSegmentOverlapsBox(b, a);
    }
    if (bBox) {
        return roundSegmentOverlapsBox(a, b);
    }
    return roundSegmentsOverlap(a, b);
}

} // namespace sky
