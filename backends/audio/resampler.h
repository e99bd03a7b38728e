#pragma once

#include "audio/frame_source.h"

#include <memory>
#include <vector>

namespace sky {

// Converts a source's frames to another rate with a windowed-sinc filter, as a stream: the
// mixer pulls music through one in real time, and clips go through one once at load. Between
// equal rates it copies. It allocates only when made, so the audio thread may use it.
class Resampler {
public:
    Resampler(int fromRate, int toRate, int channels);

    int channels() const { return m_channels; }
    // Forgets what it has read: the next frame starts afresh, as after a jump in the source.
    void reset();
    // Writes up to `frames` frames into `out`, reading from `source` as it needs; fewer only
    // once the source has ended and its last frame has gone out.
    int render(FrameSource& source, float* out, int frames);

    struct Kernel; // the filter's taps for each place an output frame falls between two inputs

private:
    void refill(FrameSource& source);
    void writeFrame(float* out) const;

    int m_channels;
    bool m_copies;
    std::shared_ptr<const Kernel> m_kernel;
    std::vector<float> m_input; // the frames the filter reaches, interleaved
    int m_held = 0;             // frames in m_input
    // Where the next output frame falls: frame m_at of m_input and m_phase / phases of the
    // way to the next, counted exactly so that hours of music do not drift.
    int m_at = 0;
    int m_phase = 0;
    int m_end = -1; // one past the source's last frame in m_input, once it ended
};

} // namespace sky
