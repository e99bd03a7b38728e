#pragma once

#include <SDL_audio.h>

#include <memory>
#include <vector>

namespace sky {

class AudioMixer;

// The process's one sound output: an SDL audio device fed by our mixer, 16-bit stereo at the
// mixer's rate (SDL converts when the hardware wants otherwise).
class SdlAudioOutput {
public:
    // Null when there is no sound to be had (no device, no driver); says why once.
    static std::unique_ptr<SdlAudioOutput> open();

    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    const std::shared_ptr<AudioMixer>& mixer() const { return m_mixer; }

private:
    SdlAudioOutput();
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    std::shared_ptr<AudioMixer> m_mixer;
    std::vector<float> m_mix; // one block of the mix before it is turned into 16 bits
    SDL_AudioDeviceID m_device = 0;
};

} // namespace sky
