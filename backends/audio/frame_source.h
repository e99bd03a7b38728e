#pragma once

namespace sky {

// Frames in order, interleaved, at the source's own rate and channel count.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Up to `frames` frames into `interleaved`; fewer only once the source has ended.
    virtual int read(float* interleaved, int frames) = 0;
};

} // namespace sky
