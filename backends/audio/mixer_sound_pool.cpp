/*
 * Plays loaded sounds on the mixer voices that follow the emitters'. makePool() comes first, as
 * load() refuses without a pool, and release() drops the sounds together with the streams. play()
 * has StreamSlots choose a slot by priority and returns the handle that stop() takes. A voice's
 * gain is its sound's volume times the play's own, so both are kept and multiplied anew when the
 * sound's volume changes.
 */
#include "audio/mixer_sound_pool.h"

#include "audio/audio_mixer.h"
#include "audio/pcm_clip.h"
#include "audio/stereo_gains.h"
#include "core/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sky {

namespace {

// The rates a native sound pool accepts: an octave either way.
float playRate(float rate) {
    // std::clamp lets a NaN through, and added to a voice's position it would leave no frame to
    // read.
    return std::isnan(rate) ? 1.0f : std::clamp(rate, 0.5f, 2.0f);
}

} // namespace

MixerSoundPool::MixerSoundPool(std::shared_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {}

MixerSoundPool::~MixerSoundPool() {
    release();
}

void MixerSoundPool::makePool(int maxStreams) {
    // The old pool's sounds go with it, so they must be loaded again.
    release();
    m_streams.reset(std::min(maxStreams, AudioMixer::kPoolVoices));
    m_playVolumes.assign(std::size_t(m_streams.count()), PlayVolume{});
    m_hasPool = true;
}

int MixerSoundPool::load(const std::filesystem::path& file) {
    if (!m_hasPool) {
        logWarning("sound " + file.string() + " loaded before any pool was made");
        return 0;
    }
    std::string problem;
    std::optional<PcmClip> clip = loadPcmClip(file, m_mixer->rate(), problem);
    if (!clip) {
        logWarning("sound " + file.string() + " " + problem);
        return 0;
    }
    // Numbers run on from pool to pool, so an id from a released pool never names a newer sound.
    const int id = m_nextSound++;
    m_sounds[id].clip = std::make_unique<PcmClip>(std::move(*clip));
    return id;
}

void MixerSoundPool::setVolume(int sound, float left, float right) {
    const auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) {
        return;
    }
    it->second.left = left;
    it->second.right = right == kSameAsLeft ? left : right;
    // Streams already playing follow the change: a sound at 0.5 with a play volume of 0.8 goes out
    // at 0.4.
    for (int slot = 0; slot < m_streams.count(); ++slot) {
        if (m_streams.at(slot).sound == sound && m_streams.at(slot).stream != 0) {
            const StereoGains gains = gainsOf(slot, it->second);
            m_mixer->setVoiceGains(voiceOf(slot), gains.left, gains.right);
        }
    }
}

int MixerSoundPool::play(int sound, float left, float right, int priority, bool loop, float rate) {
    const auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) {
        return 0;
    }
    const AudioMixer& mixer = *m_mixer;
    const int first = voiceOf(0);
    // choose() deals in slots and the mixer in voices, hence the offset in the test.
    const int slot = m_streams.choose(
        priority, [&mixer, first](int index) { return !mixer.isSounding(first + index); });
    if (slot < 0) {
        return 0;
    }
    // Stored before gainsOf(), which reads it for this slot.
    m_playVolumes[std::size_t(slot)] = PlayVolume{left, right == kSameAsLeft ? left : right};
    const StereoGains gains = gainsOf(slot, it->second);
    m_mixer->startVoice(voiceOf(slot), *it->second.clip,
                        VoiceStart{gains.left, gains.right, loop, playRate(rate)});
    return m_streams.occupy(slot, sound, priority, loop);
}

void MixerSoundPool::stop(int stream) {
    if (const int slot = m_streams.slotOf(stream); slot >= 0) {
        m_mixer->stopVoice(voiceOf(slot));
        m_streams.vacate(slot);
    }
}

void MixerSoundPool::release() {
    if (!m_hasPool) {
        return;
    }
    // Voices stop while the slots can still be counted and before the clips they read are freed.
    for (int slot = 0; slot < m_streams.count(); ++slot) {
        m_mixer->stopVoice(voiceOf(slot));
    }
    m_sounds.clear();
    m_streams.reset(0);
    m_playVolumes.clear();
    m_hasPool = false;
}

int MixerSoundPool::voiceOf(int slot) const {
    // Slot 3 is voice 27, after the 24 emitter voices.
    return AudioMixer::kEmitterVoices + slot;
}

StereoGains MixerSoundPool::gainsOf(int slot, const Sound& sound) const {
    const PlayVolume& play = m_playVolumes[std::size_t(slot)];
    return StereoGains{clampedGain(sound.left * play.left), clampedGain(sound.right * play.right)};
}

} // namespace sky
