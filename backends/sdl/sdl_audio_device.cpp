/*
 * Plays loaded clips on SDL_mixer channels, with one voice slot for each channel. Playing chooses
 * a slot, starts the clip on the channel of the same number and returns the voice number the slots
 * give out. Later calls turn that voice back into a channel and do nothing when it has none. Clips
 * stay loaded until the device is destroyed.
 */
#include "sdl/sdl_audio_device.h"

#include "core/log.h"
#include "sdl/sdl_mixer.h"
#include "sdl/sdl_volume.h"

#include <SDL_mixer.h>

#include <string>

namespace sky {

namespace {

// A looping voice is never taken over; of the others the oldest goes first.
constexpr int kOncePriority = 0;
constexpr int kLoopPriority = 1;

} // namespace

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<SdlMixer> mixer)
    : m_mixer(std::move(mixer)), m_voices(SdlMixer::kEmitterChannels) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Channels stop before the chunks are freed, since a playing channel still reads its chunk.
    for (int channel = 0; channel < SdlMixer::kEmitterChannels; ++channel) {
        Mix_HaltChannel(channel);
    }
    for (Mix_Chunk* chunk : m_clips) {
        Mix_FreeChunk(chunk);
    }
}

int SdlAudioDevice::loadClip(const std::filesystem::path& file) {
    if (const auto it = m_clipIds.find(file); it != m_clipIds.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    // A failed load is not remembered, so asking for the same file again tries again.
    if (!chunk) {
        logWarning("sound clip " + file.string() + " cannot be read: " + Mix_GetError());
        return 0;
    }
    m_clips.push_back(chunk);
    // Counted after the push, so the first clip is 1 and 0 is left to mean failure.
    const int id = int(m_clips.size());
    m_clipIds.emplace(file, id);
    return id;
}

int SdlAudioDevice::play(int clip, float volume, bool loop) {
    if (clip <= 0 || clip > int(m_clips.size())) {
        return 0;
    }
    const int slot =
        m_voices.choose(kOncePriority, [](int channel) { return Mix_Playing(channel) == 0; });
    if (slot < 0) {
        return 0;
    }
    // A channel keeps the volume of its previous sound, so the new one is set before the clip
    // starts.
    Mix_Volume(slot, mixerVolume(volume));
    // For SDL_mixer, -1 repeats without end and 0 plays once.
    if (Mix_PlayChannel(slot, m_clips[std::size_t(clip - 1)], loop ? -1 : 0) < 0) {
        m_voices.vacate(slot);
        return 0;
    }
    return m_voices.occupy(slot, clip, loop ? kLoopPriority : kOncePriority, loop);
}

void SdlAudioDevice::stop(int voice) {
    if (const int channel = channelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        m_voices.vacate(channel);
    }
}

bool SdlAudioDevice::isPlaying(int voice) const {
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

void SdlAudioDevice::setPan(int voice, float pan) {
    if (const int channel = channelOf(voice); channel >= 0) {
        const StereoGains gains = panGains(pan);
        Mix_SetPanning(channel, gains.left, gains.right);
    }
}

int SdlAudioDevice::channelOf(int voice) const {
    return m_voices.slotOf(voice); // voice slot i is channel i
}

} // namespace sky
