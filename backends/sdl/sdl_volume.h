#pragma once

#include <cstdint>

namespace sky {

// SDL_mixer's channel gains (0..255 per side).
struct StereoGains {
    std::uint8_t left = 255;
    std::uint8_t right = 255;
};

// 0..1 to SDL_mixer's 0..128; outside values are clamped.
int mixerVolume(float volume);
// -1 all left, 0 centre, 1 all right; the near side stays at full gain.
StereoGains panGains(float pan);

// A left and right volume as one mixer volume (the louder side) and the balance between them.
struct StereoVolume {
    int volume = 128;
    StereoGains gains;
};
StereoVolume stereoVolume(float left, float right);

} // namespace sky
