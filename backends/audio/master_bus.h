#pragma once

namespace sky {

// The last stage of the mix, after every voice and the music are summed in floating point and
// before the device's format. Today it is only the guard that keeps each sample within full
// scale, as an integer mixer's saturation did; the mix's headroom and its limiter go here.
class MasterBus {
public:
    // `stereo` holds `frames` interleaved frames; afterwards every sample is within -1..1.
    void process(float* stereo, int frames) const;
};

} // namespace sky
