#pragma once

#include "platform/headless/call_log.h"
#include "platform/sound_pool.h"
#include "platform/stream_slots.h"

#include <map>

namespace sky {

struct Platform;

// The headless sound pool: streams are taken and given up by the same rule as the real pool,
// and every call is logged. No time passes for it, so a stream plays until stopped, taken
// over, or finish() says its sound ended.
class RecordingSoundPool : public SoundPool {
public:
    struct Sound {
        std::filesystem::path file;
        float left = 1.0f;
        float right = 1.0f;
    };

    explicit RecordingSoundPool(bool keepLog = true) : m_log(keepLog) {}

    void makePool(int maxStreams) override;
    int load(const std::filesystem::path& file) override;
    void setVolume(int sound, float left, float right = kSameAsLeft) override;
    int play(int sound, float left, float right, int priority, bool loop, float rate) override;
    void stop(int stream) override;
    void release() override;

    bool hasPool() const { return m_hasPool; }
    const Sound* sound(int id) const; // null when unknown or released
    bool isStreamPlaying(int stream) const { return m_streams.slotOf(stream) >= 0; }
    void finish(int stream); // as if its sound came to its end
    const CallLog& log() const { return m_log; }
    CallLog& log() { return m_log; }

private:
    bool m_hasPool = false;
    StreamSlots m_streams;
    std::map<int, Sound> m_sounds;
    int m_nextSound = 1;
    CallLog m_log;
};

// The sound pool of a world made with the headless platform.
RecordingSoundPool& recordingSoundPool(Platform& platform);

} // namespace sky
