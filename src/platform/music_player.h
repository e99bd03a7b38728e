#pragma once

#include <filesystem>

namespace sky {

// The native music player: streamed tracks addressed by the id load() returned. One track
// sounds at a time; playing another stops the one before. Volumes run from 0 to 1.
class MusicPlayer {
public:
    static constexpr float kSameAsLeft = -1.0f;

    virtual ~MusicPlayer() = default;

    // An id above 0; 0 when the file cannot be read (logged).
    virtual int load(const std::filesystem::path& file) = 0;
    virtual void setLooping(int music, bool looping) = 0;
    // Where the next play starts, or a jump when it is playing.
    virtual void seekTo(int music, int milliseconds) = 0;
    virtual void setVolume(int music, float left, float right = kSameAsLeft) = 0;
    // Starts, or resumes after a pause.
    virtual void play(int music) = 0;
    virtual void pause(int music) = 0;
    virtual void release(int music) = 0; // the id is unknown afterwards
    virtual bool isPlaying(int music) const = 0;
};

} // namespace sky
