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
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float distance(Vec3 a, Vec3 b);
Vec3 normalizeSafe(Vec3 v); // zero stays zero

float clamp(float v, float min, float max);
int clamp(int v, int min, int max);
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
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
