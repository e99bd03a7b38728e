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

private:
    void refill(FrameSource& source);
    void writeFrame(float* out) const;

    int m_channels;
    bool m_copies;
    double m_step; // input frames per output frame
    std::shared_ptr<const std::vector<float>> m_kernel;
    std::vector<float> m_input; // the frames the filter reaches, interleaved
    int m_held = 0;             // frames in m_input
    double m_time = 0.0;        // where the next output frame falls, in frames of m_input
    int m_end = -1;             // one past the source's last frame in m_input, once it ended
};

} // namespace sky
