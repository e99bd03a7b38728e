/*
 * Plays sounds on the mixer channels after the audio device's, one channel per stream slot: slot n
 * is channel m_firstChannel + n. A pool must be made before anything is loaded, and releasing it
 * frees the sounds together with the streams. Playing picks a slot from StreamSlots, starts the
 * chunk there and returns the stream id that stop later looks up.
 */
#include "sdl/sdl_sound_pool.h"

#include "core/log.h"
#include "sdl/sdl_mixer.h"
#include "sdl/sdl_volume.h"

#include <SDL_mixer.h>

#include <string>

namespace sky {

SdlSoundPool::SdlSoundPool(std::shared_ptr<SdlMixer> mixer) : m_mixer(std::move(mixer)) {}

SdlSoundPool::~SdlSoundPool() {
    release();
}

void SdlSoundPool::makePool(int maxStreams) {
    // Sounds of the old pool go too, and must be loaded again.
    release();
    m_firstChannel = m_mixer->allocatePoolChannels(maxStreams);
    m_streams.reset(maxStreams);
    m_playVolumes.assign(std::size_t(m_streams.count()), PlayVolume{});
    m_hasPool = true;
}

int SdlSoundPool::load(const std::filesystem::path& file) {
    if (!m_hasPool) {
        logWarning("sound " + file.string() + " loaded before any pool was made");
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        logWarning("sound " + file.string() + " cannot be read: " + Mix_GetError());
        return 0;
    }
    // The counter runs on across pools, so an id from a released pool never matches a newer sound.
    const int id = m_nextSound++;
    m_sounds[id].chunk = chunk;
    return id;
}

void SdlSoundPool::setVolume(int sound, float left, float right) {
    const auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) {
        return;
    }
    it->second.left = left;
    it->second.right = right == kSameAsLeft ? left : right;
    // Streams already started follow the change, each keeping its own play volumes.
    for (int slot = 0; slot < m_streams.count(); ++slot) {
        if (m_streams.at(slot).sound == sound && m_streams.at(slot).stream != 0) {
            applyVolume(slot, it->second);
        }
    }
}

int SdlSoundPool::play(int sound, float left, float right, int priority, bool loop,
                       float /*rate*/) {
    const auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) {
        return 0;
    }
    const int first = m_firstChannel;
    // A stream that ends by itself does not tell its slot, so the mixer is asked which channels
    // are idle.
    const int slot =
        m_streams.choose(priority, [first](int index) { return Mix_Playing(first + index) == 0; });
    if (slot < 0) {
        return 0;
    }
    m_playVolumes[std::size_t(slot)] = PlayVolume{left, right == kSameAsLeft ? left : right};
    // Set before the start as well, or the channel could briefly sound at its last stream's
    // volume.
    applyVolume(slot, it->second);
    if (Mix_PlayChannel(first + slot, it->second.chunk, loop ? -1 : 0) < 0) {
        m_streams.vacate(slot);
        return 0;
    }
    applyVolume(slot, it->second); // starting a channel drops the balance it had
    return m_streams.occupy(slot, sound, priority, loop);
}

void SdlSoundPool::stop(int stream) {
    if (const int slot = m_streams.slotOf(stream); slot >= 0) {
        Mix_HaltChannel(m_firstChannel + slot);
        m_streams.vacate(slot);
    }
}

void SdlSoundPool::release() {
    if (!m_hasPool) {
        return;
    }
    for (int slot = 0; slot < m_streams.count(); ++slot) {
        Mix_HaltChannel(m_firstChannel + slot);
    }
    for (auto& [id, sound] : m_sounds) {
        Mix_FreeChunk(sound.chunk);
    }
    m_sounds.clear();
    m_streams.reset(0);
    m_playVolumes.clear();
    m_hasPool = false;
}

void SdlSoundPool::applyVolume(int slot, const Sound& sound) const {
    const PlayVolume& play = m_playVolumes[std::size_t(slot)];
    // A sound at 0.5 on both sides, played at 1.0 left and 0.5 right, comes to 0.5 and 0.25:
    // volume 64 with gains 255 and 128.
    const StereoVolume volume = stereoVolume(sound.left * play.left, sound.right * play.right);
    const int channel = m_firstChannel + slot;
    Mix_Volume(channel, volume.volume);
    Mix_SetPanning(channel, volume.gains.left, volume.gains.right);
}

} // namespace sky
