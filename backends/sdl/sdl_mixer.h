#pragma once

#include <memory>

namespace sky {

// The process's one open SDL_mixer output, shared by the audio device, the music player and
// the sound pool. Channels 0 .. kEmitterChannels-1 are the audio device's voices; the sound
// pool's streams follow them.
class SdlMixer {
public:
    static constexpr int kEmitterChannels = 24;

    // Null when there is no sound to be had (no device, no driver); says why once.
    static std::shared_ptr<SdlMixer> open();

    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // The first channel of `count` pool streams; earlier pool channels are halted.
    int allocatePoolChannels(int count);

private:
    SdlMixer() = default;
};

} // namespace sky
