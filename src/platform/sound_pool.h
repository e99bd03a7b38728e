#pragma once

#include <filesystem>

namespace sky {

// The native sound pool: short sounds loaded up front and played on a fixed number of
// streams. A sound's volume scales every later play of it and the streams playing it now.
// When every stream is busy a play takes the stream of the lowest priority (the oldest among
// equals), unless that priority is above its own; then it does not play.
class SoundPool {
public:
    static constexpr float kSameAsLeft = -1.0f;

    virtual ~SoundPool() = default;

    // Replaces the pool there was, with everything loaded in it.
    virtual void makePool(int maxStreams) = 0;
    // A sound id above 0; 0 when there is no pool or the file cannot be read (logged).
    virtual int load(const std::filesystem::path& file) = 0;
    virtual void setVolume(int sound, float left, float right = kSameAsLeft) = 0;
    // A stream id above 0, or 0 when the sound is unknown or no stream could be had. The rate
    // changes speed and pitch together (2 an octave up), within an octave either way.
    virtual int play(int sound, float left, float right, int priority, bool loop, float rate) = 0;
    virtual void stop(int stream) = 0;
    virtual void release() = 0; // the pool and its sounds; makePool starts a new one
};

} // namespace sky
