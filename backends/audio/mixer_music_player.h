#pragma once

#include "platform/music_player.h"

#include <cstdint>
#include <map>
#include <memory>

namespace sky {

class AudioMixer;
class Resampler;
class VorbisStream;

// Music streamed through the mixer: each track is its compressed file in memory, decoded as
// it plays, so a load costs a file read and a piece of minutes takes its size, not ten times it.
class MixerMusicPlayer : public MusicPlayer {
public:
    explicit MixerMusicPlayer(std::shared_ptr<AudioMixer> mixer);
    ~MixerMusicPlayer() override;
    MixerMusicPlayer(const MixerMusicPlayer&) = delete;
    MixerMusicPlayer& operator=(const MixerMusicPlayer&) = delete;

    int load(const std::filesystem::path& file) override;
    void setLooping(int music, bool looping) override;
    void seekTo(int music, int milliseconds) override;
    void setVolume(int music, float left, float right = kSameAsLeft) override;
    void play(int music) override;
    void pause(int music) override;
    void release(int music) override;
    bool isPlaying(int music) const override;

private:
    struct Track {
        std::filesystem::path file;
        std::unique_ptr<VorbisStream> stream; // the mixer reads both in place while it plays
        std::unique_ptr<Resampler> resampler;
        bool looping = false;
        std::int64_t startFrame = 0; // where the next play from the top starts
        float left = 1.0f;
        float right = 1.0f;
    };

    Track* find(int music);
    bool isCurrent(int music) const; // in the mixer, playing or paused

    std::shared_ptr<AudioMixer> m_mixer;
    std::map<int, Track> m_tracks;
    int m_nextId = 1;
};

} // namespace sky
