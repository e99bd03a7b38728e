#pragma once

#include "audio/stereo_gains.h"
#include "platform/sound_pool.h"
#include "platform/stream_slots.h"

#include <map>
#include <memory>
#include <vector>

namespace sky {

class AudioMixer;
struct PcmClip;

// The sound pool on the mixer's voices after the emitters'. A pool has at most
// AudioMixer::kPoolVoices streams; a larger one asked for gets that many.
class MixerSoundPool : public SoundPool {
public:
    explicit MixerSoundPool(std::shared_ptr<AudioMixer> mixer);
    ~MixerSoundPool() override;
    MixerSoundPool(const MixerSoundPool&) = delete;
    MixerSoundPool& operator=(const MixerSoundPool&) = delete;

    void makePool(int maxStreams) override;
    int load(const std::filesystem::path& file) override;
    void setVolume(int sound, float left, float right = kSameAsLeft) override;
    int play(int sound, float left, float right, int priority, bool loop, float rate) override;
    void stop(int stream) override;
    void release() override;

private:
    struct Sound {
        std::unique_ptr<PcmClip> clip; // the mixer reads it in place
        float left = 1.0f;
        float right = 1.0f;
    };
    struct PlayVolume { // a stream's own volumes, before its sound's
        float left = 1.0f;
        float right = 1.0f;
    };

    int voiceOf(int slot) const;
    StereoGains gainsOf(int slot, const Sound& sound) const;

    std::shared_ptr<AudioMixer> m_mixer;
    bool m_hasPool = false;
    StreamSlots m_streams;
    std::vector<PlayVolume> m_playVolumes; // per slot
    std::map<int, Sound> m_sounds;
    int m_nextSound = 1;
};

} // namespace sky
