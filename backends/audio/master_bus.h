#pragma once

#include <cstdint>
#include <vector>

namespace sky {

// The last stage of the mix, after every voice and the music are summed in floating point and
// before the device's format. It takes a fixed headroom off the sum (3 dB: a mono sound at full
// gain on both sides then comes out at the loudness it was mastered to) and ends in a
// look-ahead limiter: the gain falls in a straight line over the few milliseconds before a peak
// that would pass the ceiling, so no sum of voices and music can leave full scale, and comes
// back smoothly after it. Below the ceiling the signal passes untouched, only later by the
// look-ahead. Nothing is allocated after it is made, so the audio thread may run it.
class MasterBus {
public:
    static constexpr float kHeadroom = 0.70794578f; // -3 dB
    static constexpr float kCeiling = 0.89125094f;  // -1 dBFS
    static constexpr double kLookAheadSeconds = 0.005;
    static constexpr double kReleaseSeconds = 0.15; // time constant of the gain's return

    explicit MasterBus(int rate);

    // How much later a frame leaves than it came in.
    int latencyFrames() const { return m_lookAhead; }

    // `stereo` holds `frames` interleaved frames, replaced by what leaves the bus: the frames
    // that came in latencyFrames() earlier, every sample within the ceiling.
    void process(float* stereo, int frames);

private:
    void processFrame(float* frame);
    double heldGain(double needed); // the lowest gain needed over the look-ahead

    const int m_lookAhead;
    const double m_release;
    std::vector<float> m_delay; // the look-ahead's frames, interleaved, as a ring
    int m_at = 0;               // the ring's oldest frame, the next to leave
    // The gains the frames in the look-ahead need, lowest first, each with its frame's number:
    // a queue whose front is the lowest gain over the window.
    struct Need {
        std::uint64_t frame;
        double gain;
    };
    std::vector<Need> m_needs;
    int m_needsFront = 0;
    int m_needsCount = 0;
    std::uint64_t m_frame = 0;
    double m_envelope = 1.0;         // the held gain, after its release
    std::vector<double> m_smoothing; // the last m_lookAhead envelopes, as a ring
    double m_smoothingSum = 0.0;
    int m_belowUnity = 0; // envelopes in the ring under 1: none means unity exactly
};

} // namespace sky
