/*
 * Brings up SDL audio, the OGG decoder and a stereo output in that order, undoing the earlier
 * steps when one fails; the destructor stops all playback and closes the same things in reverse.
 */
#include "sdl/sdl_mixer.h"

#include "core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace sky {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024; // about 23 ms: short enough for a click to feel instant

} // namespace

std::shared_ptr<SdlMixer> SdlMixer::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        logWarning(std::string("no sound: OGG cannot be decoded: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        logWarning(std::string("no sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEmitterChannels);
    return std::shared_ptr<SdlMixer>(new SdlMixer());
}

SdlMixer::~SdlMixer() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::allocatePoolChannels(int count) {
    // Asking for -1 channels changes nothing and returns the current count, so this halts the old
    // pool's channels and leaves the emitters playing.
    for (int channel = kEmitterChannels; channel < Mix_AllocateChannels(-1); ++channel) {
        Mix_HaltChannel(channel);
    }
    // A count of 8 gives 32 channels, with the pool on 24 to 31; zero or less leaves just the
    // emitters.
    Mix_AllocateChannels(kEmitterChannels + (count > 0 ? count : 0));
    return kEmitterChannels;
}

} // namespace sky
