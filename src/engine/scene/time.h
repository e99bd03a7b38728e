#pragma once

#include <cstdint>

namespace sky {

// The frame clock the world advances; read by components through Component::time().
struct Time {
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Waits and timers count as due this close to their time, so float frame steps such as
    // 0.1 s do not end a 0.3 s wait one frame late.
    static constexpr double kDueTolerance = 1e-5;

    float deltaTime = 0.0f;         // scaled, clamped
    float unscaledDeltaTime = 0.0f; // real frame time
    float time = 0.0f;              // scaled time at the start of this frame
    float unscaledTime = 0.0f;
    float timeScale = 1.0f;   // in force this frame
    double preciseTime = 0.0; // the same clocks without float drift, for waits and timers
    double preciseUnscaledTime = 0.0;
    std::uint64_t frameCount = 0;
};

} // namespace sky
