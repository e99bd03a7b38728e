/*
 * Turns float volumes and pans into SDL_mixer's whole numbers, reading NaN as silence or centre.
 */
#include "sdl/sdl_volume.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

std::uint8_t gain(float fraction) {
    if (!(fraction > 0.0f)) {
        return 0; // NaN too
    }
    return std::uint8_t(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

} // namespace

int mixerVolume(float volume) {
    if (!(volume > 0.0f)) {
        return 0;
    }
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128.0f));
}

StereoGains panGains(float pan) {
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Only the far side drops, since gain caps the near one: pan 0.5 gives 128 and 255.
    return StereoGains{gain(1.0f - p), gain(1.0f + p)};
}

StereoVolume stereoVolume(float left, float right) {
    const float l = left > 0.0f ? std::min(left, 1.0f) : 0.0f;
    const float r = right > 0.0f ? std::min(right, 1.0f) : 0.0f;
    const float loudest = std::max(l, r);
    if (loudest <= 0.0f) {
        return StereoVolume{0, StereoGains{}};
    }
    // Dividing by the louder side keeps its gain at 255: 0.8 and 0.4 give volume 102, gains 255
    // and 128.
    return StereoVolume{mixerVolume(loudest), StereoGains{gain(l / loudest), gain(r / loudest)}};
}

} // namespace sky
