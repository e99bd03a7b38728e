#pragma once

#include "platform/audio_device.h"
#include "platform/stream_slots.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace sky {

class AudioMixer;
struct PcmClip;

// Engine sound emitters' voices on the mixer's first voices.
class MixerAudioDevice : public AudioDevice {
public:
    explicit MixerAudioDevice(std::shared_ptr<AudioMixer> mixer);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    int loadClip(const std::filesystem::path& file) override;
    int play(int clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPan(int voice, float pan) override;

private:
    struct Placement { // a voice's own volume and pan
        float volume = 1.0f;
        float pan = 0.0f;
    };

    int slotOf(int voice) const; // -1 when it no longer plays
    void applyGains(int slot) const;

    std::shared_ptr<AudioMixer> m_mixer;
    std::map<std::filesystem::path, int> m_clipIds;
    std::vector<std::unique_ptr<PcmClip>> m_clips; // clip id - 1; the mixer reads them in place
    StreamSlots m_voices;                          // slot i is the mixer's voice i
    std::vector<Placement> m_placements;           // per slot
};

} // namespace sky
