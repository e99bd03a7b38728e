/*
 * Turns a volume and a pan into a gain for each side, with both inputs clamped before they are
 * multiplied.
 */
#include "audio/stereo_gains.h"

#include <algorithm>
#include <cmath>

namespace sky {

float clampedGain(float volume) {
    if (!(volume > 0.0f)) {
        return 0.0f; // NaN too
    }
    return std::min(volume, 1.0f);
}

StereoGains pannedGains(float volume, float pan) {
    const float gain = clampedGain(volume);
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Volume 0.8 at pan 0.5 gives 0.4 left and 0.8 right.
    return StereoGains{gain * std::min(1.0f, 1.0f - p), gain * std::min(1.0f, 1.0f + p)};
}

} // namespace sky
