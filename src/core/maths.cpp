/*
 * Builds, blends and takes apart rotations, and steps, wraps and compares vectors and scalars.
 * Angles cross the interface in degrees and become radians only around the trigonometric calls.
 * The clamped blends limit their factor and hand over to the unclamped ones, which do the work.
 * Directions too short to normalise give an identity rotation or a zero result instead of a
 * division by zero.
 */
#include "core/maths.h"

#include "core/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360,
// which the second test brings back to 0.
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    if (r >= 360.0f) {
        r -= 360.0f;
    }
    return r;
}

// The axes are the matrix columns and must be unit length, perpendicular and not mirrored, or
// quat_cast gives no valid rotation.
Quat orthonormalBasis(Vec3 x, Vec3 y, Vec3 z) {
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

} // namespace

Quat identityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat angleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) {
        return identityRotation();
    }
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat euler(float x, float y, float z) {
    // The rightmost factor acts first: z, then x, then y.
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}

Quat euler(Vec3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Vec3 eulerAngles(Quat q) {
    q = glm::normalize(q);
    const glm::mat3 m = glm::mat3_cast(q);
    // For R = Ry * Rx * Rz the third row's y component (m[1][2]) is -sin(x).
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999995f) {
        // glm indexes the column first, so m[2] is the turned forward axis, whose x and z give the
        // heading.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalizeSafe(from);
    const Vec3 b = normalizeSafe(to);
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) {
        return identityRotation();
    }
    const float d = glm::dot(a, b);
    if (d > 0.999999f) {
        return identityRotation();
    }
    // Opposite directions have no single shortest turn and would make the quaternion below zero.
    // Any perpendicular axis serves; kUp steps in when a lies along kRight.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) {
            axis = glm::cross(kUp, a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // Since 1 + cos = 2cos² of the half angle, this is the half-angle quaternion before scaling.
    // For a right angle it is (1, axis), which normalises to about (0.707, 0.707 axis).
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-12f) {
        logInfo("look rotation viewing vector is zero");
        return identityRotation();
    }
    const Vec3 z = glm::normalize(forward);
    const Vec3 side = glm::cross(up, z);
    // With up missing or parallel to the view, the roll is undefined, so the shortest turn from
    // kForward is taken.
    if (glm::length(up) < 1e-12f || glm::length(side) < 1e-6f) {
        return fromToRotation(kForward, z);
    }
    const Vec3 x = glm::normalize(side);
    // Recomputed, so the up passed in need not be perpendicular to forward.
    const Vec3 y = glm::cross(z, x);
    return orthonormalBasis(x, y, z);
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(glm::slerp(a, b, t));
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quat lerpUnclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    const Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                 a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

Quat lerp(Quat a, Quat b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

Quat headingOnly(Quat q) {
    q.x = 0.0f;
    q.z = 0.0f;
    const float len = std::sqrt(q.w * q.w + q.y * q.y);
    // No heading is left, as after a half turn about x.
    if (len < 1e-12f) {
        return identityRotation();
    }
    return Quat(q.w / len, 0.0f, q.y / len, 0.0f);
}

float angle(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about 0.16 degrees count as 0, which makes rotateTowards snap to its target.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) {
        return to;
    }
    // With 90 degrees to go and maxDegrees 30, the factor is 1/3; the cap at 1 prevents overshoot.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

float angle(Vec3 a, Vec3 b) {
    const double denom = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (denom < 1e-15) {
        return 0.0f;
    }
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const double c = std::clamp(double(glm::dot(a, b)) / denom, -1.0, 1.0);
    return float(std::acos(c) * 57.29577951308232);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Returns the target itself, so callers can test for arrival by equality. The zero test also
    // guards the division when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f) {
        return target;
    }
    return current + d / len * maxDistance;
}

float distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

Vec3 normalizeSafe(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

float repeat(float t, float length) {
    // floor makes negatives wrap upwards: repeat(-30, 360) is 330. The clamp catches rounding past
    // either end.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    // pingPong(5, 3): repeat gives 5 within 6, its distance from 3 is 2, so the result is 1.
    return length - std::abs(repeat(t, 2.0f * length) - length);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float roundHalfEven(float f) {
    // Under the default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(f);
}

int roundToInt(float f) {
    return int(std::nearbyint(f));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 350 to 10 gives 20, from 10 to 350 gives -20; an exact half turn stays +180.
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger value, with a floor so that numbers near zero can still
    // match.
    const float scale = std::max(
        {1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f});
    return std::abs(b - a) < scale;
}

} // namespace sky
