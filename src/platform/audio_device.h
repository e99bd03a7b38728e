#pragma once

#include <filesystem>

namespace sky {

// Plays the clips of engine sound emitters. Each play gets a voice, addressed by the handle
// play() returned; a finished voice's handle stays harmless. When every voice is busy the
// oldest sound played once gives its voice up; when all of them loop, the play is dropped.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A clip handle above 0, the same for the same file; 0 when it cannot be read (logged).
    virtual int loadClip(const std::filesystem::path& file) = 0;
    // A voice handle above 0, or 0 when the clip is unknown or nothing could play.
    virtual int play(int clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // -1 all left, 0 centre, 1 all right.
    virtual void setPan(int voice, float pan) = 0;
};

} // namespace sky
