#pragma once

namespace sky {

// A voice's gain on each side, 0..1.
struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

// 0..1; outside values are clamped and NaN is silence.
float clampedGain(float volume);
// -1 all left, 0 centre, 1 all right; the near side keeps the full volume, the far side fades.
StereoGains pannedGains(float volume, float pan);

} // namespace sky
