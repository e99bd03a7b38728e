/*
 * Plays clips on the mixer's first voices, one slot to a voice. loadClip() gives an id for a
 * decoded file; play() has StreamSlots choose a slot, starts that voice and returns the handle
 * from occupy(), which the other calls turn back into a slot. Volume and pan are kept here per
 * slot, since the mixer holds only the two gains made from them.
 */
#include "audio/mixer_audio_device.h"

#include "audio/audio_mixer.h"
#include "audio/pcm_clip.h"
#include "audio/stereo_gains.h"
#include "core/log.h"

#include <string>

namespace sky {

namespace {

// A looping voice is never taken over; of the others the oldest goes first.
constexpr int kOncePriority = 0;
constexpr int kLoopPriority = 1;

} // namespace

MixerAudioDevice::MixerAudioDevice(std::shared_ptr<AudioMixer> mixer)
    : m_mixer(std::move(mixer)), m_voices(AudioMixer::kEmitterVoices),
      m_placements(std::size_t(AudioMixer::kEmitterVoices)) {}

// The mixer is shared and may outlive this device, so its voices must let go of the clips before
// m_clips frees them.
MixerAudioDevice::~MixerAudioDevice() {
    for (int slot = 0; slot < m_voices.count(); ++slot) {
        m_mixer->stopVoice(slot);
    }
}

int MixerAudioDevice::loadClip(const std::filesystem::path& file) {
    // A file is decoded once per path; a failed load is not recorded, so the next call tries
    // again.
    if (const auto it = m_clipIds.find(file); it != m_clipIds.end()) {
        return it->second;
    }
    std::string problem;
    std::optional<PcmClip> clip = loadPcmClip(file, m_mixer->rate(), problem);
    if (!clip) {
        logWarning("sound clip " + file.string() + " " + problem);
        return 0;
    }
    m_clips.push_back(std::make_unique<PcmClip>(std::move(*clip)));
    // The id is the index plus one, which leaves 0 to mean failure. Clips are never removed, so an
    // id stays good.
    const int id = int(m_clips.size());
    m_clipIds.emplace(file, id);
    return id;
}

int MixerAudioDevice::play(int clip, float volume, bool loop) {
    if (clip <= 0 || clip > int(m_clips.size())) {
        return 0;
    }
    const AudioMixer& mixer = *m_mixer;
    // A new loop asks with kOncePriority too; its higher priority counts only once it holds the
    // slot.
    const int slot =
        m_voices.choose(kOncePriority, [&mixer](int voice) { return !mixer.isSounding(voice); });
    if (slot < 0) {
        return 0;
    }
    m_placements[std::size_t(slot)] = Placement{volume, 0.0f};
    const StereoGains gains = pannedGains(volume, 0.0f);
    m_mixer->startVoice(slot, *m_clips[std::size_t(clip - 1)],
                        VoiceStart{gains.left, gains.right, loop, 1.0f});
    return m_voices.occupy(slot, clip, loop ? kLoopPriority : kOncePriority, loop);
}

void MixerAudioDevice::stop(int voice) {
    if (const int slot = slotOf(voice); slot >= 0) {
        m_mixer->stopVoice(slot);
        m_voices.vacate(slot);
    }
}

bool MixerAudioDevice::isPlaying(int voice) const {
    const int slot = slotOf(voice);
    // A clip that ran out does not vacate its slot, so the mixer has to be asked as well.
    return slot >= 0 && m_mixer->isSounding(slot);
}

void MixerAudioDevice::setVolume(int voice, float volume) {
    if (const int slot = slotOf(voice); slot >= 0) {
        m_placements[std::size_t(slot)].volume = volume;
        applyGains(slot);
    }
}

void MixerAudioDevice::setPan(int voice, float pan) {
    if (const int slot = slotOf(voice); slot >= 0) {
        m_placements[std::size_t(slot)].pan = pan;
        applyGains(slot);
    }
}

int MixerAudioDevice::slotOf(int voice) const {
    return m_voices.slotOf(voice);
}

void MixerAudioDevice::applyGains(int slot) const {
    // Gains are made from both values each time, so a new volume keeps the pan and the other way
    // round.
    const Placement& placement = m_placements[std::size_t(slot)];
    const StereoGains gains = pannedGains(placement.volume, placement.pan);
    m_mixer->setVoiceGains(slot, gains.left, gains.right);
}

} // namespace sky
