#pragma once

#include "core/types.h"

// Rotation and scalar helpers with the game's conventions: degrees, left-handed axes
// (+Z forward, +Y up, +X right), forward = rotation * (0, 0, 1).
namespace sky {

Quat identityRotation();
Quat angleAxis(float degrees, Vec3 axis);
Quat euler(float x, float y, float z);
Quat euler(Vec3 degrees);
Vec3 eulerAngles(Quat q); // each in [0, 360); x in [0, 90] or [270, 360)
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Quat fromToRotation(Vec3 from, Vec3 to);
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
Quat lerp(Quat a, Quat b, float t); // normalised linear, shortest path
Quat lerpUnclamped(Quat a, Quat b, float t);
Quat headingOnly(Quat q); // x and z cleared, normalised
float angle(Quat a, Quat b);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

float angle(Vec3 a, Vec3 b); // unsigned, degrees, [0, 180]
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float distance(Vec3 a, Vec3 b);
Vec3 normalizeSafe(Vec3 v); // zero stays zero

// The small ones are defined here: particles and clips call them per element, and a call
// costs more than the sum.
inline float clamp(float v, float min, float max) {
    if (v < min) {
        return min;
    }
    if (v > max) {
        return max;
    }
    return v;
}
inline int clamp(int v, int min, int max) {
    if (v < min) {
        return min;
    }
    if (v > max) {
        return max;
    }
    return v;
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
float inverseLerp(float a, float b, float v);
float repeat(float t, float length);
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
float roundHalfEven(float f);
int roundToInt(float f);
float moveTowards(float current, float target, float maxDelta);
float deltaAngle(float current, float target);
bool approximately(float a, float b);

} // namespace sky
