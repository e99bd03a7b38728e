#pragma once

#include "platform/audio_device.h"
#include "platform/stream_slots.h"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace sky {

class SdlMixer;

// Engine sound emitters' voices on the first SDL_mixer channels.
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(std::shared_ptr<SdlMixer> mixer);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int loadClip(const std::filesystem::path& file) override;
    int play(int clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPan(int voice, float pan) override;

private:
    int channelOf(int voice) const; // -1 when it no longer plays

    std::shared_ptr<SdlMixer> m_mixer; // first, so it closes after the chunks are freed
    std::map<std::filesystem::path, int> m_clipIds;
    std::vector<Mix_Chunk*> m_clips; // clip id - 1
    StreamSlots m_voices;
};

} // namespace sky
