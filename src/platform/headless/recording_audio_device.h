#pragma once

#include "platform/audio_device.h"
#include "platform/headless/call_log.h"
#include "platform/stream_slots.h"

#include <map>
#include <string>
#include <vector>

namespace sky {

struct Platform;

// The headless audio device: voices are taken and given up by the same rule as the real
// device, and every call is logged. No time passes for it, so a voice plays until stopped,
// taken over, or finish() says its clip ended. Made with keepLog false it is the silent
// device of a desktop without sound.
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr int kVoices = 24;

    struct Voice {
        int clip = 0;
        float volume = 1.0f;
        float pan = 0.0f;
        bool loop = false;
    };

    explicit RecordingAudioDevice(bool keepLog = true);

    int loadClip(const std::filesystem::path& file) override;
    int play(int clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPan(int voice, float pan) override;

    const Voice* voice(int voice) const; // null when it no longer plays
    std::filesystem::path clipFile(int clip) const;
    void finish(int voice); // as if its clip came to its end
    const CallLog& log() const { return m_log; }
    CallLog& log() { return m_log; }

private:
    std::map<std::filesystem::path, int> m_clipIds;
    std::vector<std::filesystem::path> m_clipFiles; // clip id - 1
    StreamSlots m_slots;
    std::vector<Voice> m_voices; // per slot
    CallLog m_log;
};

// The audio device of a world made with the headless platform.
RecordingAudioDevice& recordingAudio(Platform& platform);

} // namespace sky
