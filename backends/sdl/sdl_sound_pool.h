#pragma once

#include "platform/sound_pool.h"
#include "platform/stream_slots.h"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace sky {

class SdlMixer;

// The sound pool on SDL_mixer channels after the audio device's.
class SdlSoundPool : public SoundPool {
public:
    explicit SdlSoundPool(std::shared_ptr<SdlMixer> mixer);
    ~SdlSoundPool() override;
    SdlSoundPool(const SdlSoundPool&) = delete;
    SdlSoundPool& operator=(const SdlSoundPool&) = delete;

    void makePool(int maxStreams) override;
    int load(const std::filesystem::path& file) override;
    void setVolume(int sound, float left, float right = kSameAsLeft) override;
    int play(int sound, float left, float right, int priority, bool loop, float rate) override;
    void stop(int stream) override;
    void release() override;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        float left = 1.0f;
        float right = 1.0f;
    };
    struct PlayVolume { // a stream's own volumes, before its sound's
        float left = 1.0f;
        float right = 1.0f;
    };

    void applyVolume(int slot, const Sound& sound) const;

    std::shared_ptr<SdlMixer> m_mixer; // first, so it closes after the chunks are freed
    bool m_hasPool = false;
    int m_firstChannel = 0;
    StreamSlots m_streams;
    std::vector<PlayVolume> m_playVolumes; // per slot
    std::map<int, Sound> m_sounds;
    int m_nextSound = 1;
};

} // namespace sky
