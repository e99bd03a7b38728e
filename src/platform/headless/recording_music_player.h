#pragma once

#include "platform/headless/call_log.h"
#include "platform/music_player.h"

#include <map>

namespace sky {

struct Platform;

// The headless music player: keeps each track's state as the real one would and logs every
// call. No time passes for it, so a track plays until paused, released or replaced.
class RecordingMusicPlayer : public MusicPlayer {
public:
    struct Track {
        std::filesystem::path file;
        bool looping = false;
        int positionMs = 0;
        float left = 1.0f;
        float right = 1.0f;
        bool playing = false;
    };

    explicit RecordingMusicPlayer(bool keepLog = true) : m_log(keepLog) {}

    int load(const std::filesystem::path& file) override;
    void setLooping(int music, bool looping) override;
    void seekTo(int music, int milliseconds) override;
    void setVolume(int music, float left, float right = kSameAsLeft) override;
    void play(int music) override;
    void pause(int music) override;
    void release(int music) override;
    bool isPlaying(int music) const override;

    const Track* track(int music) const; // null when unknown or released
    const CallLog& log() const { return m_log; }
    CallLog& log() { return m_log; }

private:
    Track* find(int music);

    std::map<int, Track> m_tracks;
    int m_nextId = 1;
    CallLog m_log;
};

// The music player of a world made with the headless platform.
RecordingMusicPlayer& recordingMusic(Platform& platform);

} // namespace sky
