#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sky {

// Loudness and peaks of a recording as ITU-R BS.1770-4 and EBU R128 measure them: the
// K-weighted mean square of 400 ms blocks every 100 ms, gated at -70 LUFS and then 10 LU below
// the mean of what passed; the true peak from four-times oversampling. The synth masters every
// sound with it and the suite checks the game's mixed output with it, so both speak of the same
// figures that ffmpeg's ebur128 filter reports.
class LoudnessMeter {
public:
    static constexpr int kOversampling = 4;
    static constexpr int kTapsPerPhase = 12;

    // 1 or 2 channels; the rate is a multiple of 10 Hz so that blocks are whole frames.
    LoudnessMeter(int rate, int channels);

    // The next frames, interleaved, within -1..1 for full scale.
    void add(const float* interleaved, std::int64_t frames);

    // LUFS; minus infinity while no block passes the gates.
    double integrated() const;
    // LUFS of the loudest 400 ms block (blocks start every 100 ms from the first frame);
    // minus infinity before the first whole block.
    double maxMomentary() const;
    // dBTP: the highest level between the samples as well as on them.
    double truePeak() const;
    // dBFS of the highest sample.
    double samplePeak() const;

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
        double run(double x);
    };
    struct Channel {
        Biquad shelf; // the head's effect: +4 dB above about 1.5 kHz
        Biquad highPass;
        std::array<float, kTapsPerPhase> history{}; // the latest samples, newest first
        double truePeak = 0.0;
        double samplePeak = 0.0;
    };

    void addFrame(const float* frame);
    double blockPower(std::size_t first) const; // mean square of the block from sub-block `first`

    int m_channels;
    std::int64_t m_subBlockFrames;
    std::vector<Channel> m_state;
    std::array<float, kOversampling * kTapsPerPhase> m_interpolator{};
    std::vector<double> m_subBlocks; // K-weighted energy summed over 100 ms, every channel
    double m_energy = 0.0;           // of the sub-block being filled
    std::int64_t m_framesInSubBlock = 0;
};

} // namespace sky
