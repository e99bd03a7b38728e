#include "sdl/sdl_audio_output.h"

#include "audio/audio_mixer.h"
#include "core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace sky {

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 1024; // about 23 ms: short enough for a click to feel instant

void toSigned16(const float* mix, std::int16_t* out, int samples) {
    for (int i = 0; i < samples; ++i) {
        out[i] = std::int16_t(std::lrint(mix[i] * 32767.0f));
    }
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBlockFrames;
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = output.get();
    // No changes allowed: SDL converts to whatever the device takes, so the callback always
    // gets the format asked for.
    output->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->m_device == 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        return nullptr; // the destructor closes the subsystem again
    }
    SDL_PauseAudioDevice(output->m_device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput()
    : m_mixer(std::make_shared<AudioMixer>(kRate)), m_mix(std::size_t(kBlockFrames * 2)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for a callback under way
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int frames = bytes / int(2 * sizeof(std::int16_t));
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        output.m_mixer->render(output.m_mix.data(), block);
        toSigned16(output.m_mix.data(), out, 2 * block);
        out += 2 * block;
        frames -= block;
    }
}

} // namespace sky
