/*
 * Drives at most one device voice per emitter: play() stores the voice, the other methods act on
 * it, and 0 means there is none.
 */
#include "engine/audio/sound_emitter.h"

#include "engine/audio/audio_clip_library.h"
#include "engine/scene/world.h"
#include "platform/audio_device.h"

#include <algorithm>

namespace sky {

void SoundEmitter::setClip(std::string_view assetName) {
    m_clip = world().audioClips().clip(assetName);
}

void SoundEmitter::setVolume(float volume) {
    // NaN fails the comparison and becomes 0, as negatives do; 1.5 becomes 1.
    m_volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (m_voice != 0) {
        if (AudioDevice* audio = device()) {
            audio->setVolume(m_voice, m_volume);
        }
    }
}

void SoundEmitter::play() {
    // Comes before the checks, so playing an empty clip still cuts the earlier sound.
    stop();
    AudioDevice* audio = device();
    if (!audio || !m_clip || !isActiveAndEnabled()) {
        return;
    }
    m_voice = audio->play(m_clip.handle(), m_volume, m_loop);
}

void SoundEmitter::stop() {
    if (m_voice == 0) {
        return;
    }
    if (AudioDevice* audio = device()) {
        audio->stop(m_voice);
    }
    m_voice = 0;
}

bool SoundEmitter::isPlaying() const {
    const AudioDevice* audio = device();
    // A sound that ran out leaves m_voice set, so the device has the last word.
    return m_voice != 0 && audio && audio->isPlaying(m_voice);
}

void SoundEmitter::engineDisabled() {
    stop();
}

AudioDevice* SoundEmitter::device() const {
    return world().platform().audio.get();
}

} // namespace sky
