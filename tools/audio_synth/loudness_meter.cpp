/*
 * Measures loudness and peaks in one streaming pass. Each sample runs through two filters, and the
 * squared results are summed into 100 ms sub-blocks, while the raw samples feed a sample peak and
 * an interpolated true peak. Only the sub-block sums are kept, so the loudness queries rebuild the
 * overlapping 400 ms blocks from them and apply the gates afterwards. The queries change no state
 * and may be made between calls to add. Frames in an unfinished sub-block count towards the peaks
 * but not yet towards loudness.
 */
#include "loudness_meter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace sky {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAbsoluteGate = -70.0; // LUFS
constexpr double kRelativeGate = -10.0; // LU below the mean of the blocks above the absolute gate
constexpr int kSubBlocksPerBlock = 4;   // 400 ms blocks, a new one every 100 ms

// The standard's offset of -0.691 cancels the gain the K-weighting has near 1 kHz. Zero power
// gives minus infinity, which fails the gate comparison, so digital silence drops out by itself.
double loudnessOf(double power) {
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power)
                       : -std::numeric_limits<double>::infinity();
}

double decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

// The modified Bessel function of the first kind, order 0, for the Kaiser window.
double besselI0(double x) {
    // Each term is the one before times (x / 2k) squared, which avoids large factorials: for x = 2
    // the sum runs 1 + 1 + 0.25 + 0.028, about 2.28. Arguments here go no higher than 6, so the
    // series has long settled when the loop ends.
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// A windowed sinc cutting at the original Nyquist frequency, centred on a tap so that phase 0
// gives back the samples themselves.
std::array<float, LoudnessMeter::kOversampling * LoudnessMeter::kTapsPerPhase>
interpolationFilter() {
    constexpr int kTaps = LoudnessMeter::kOversampling * LoudnessMeter::kTapsPerPhase;
    // With 48 taps the centre is tap 24, which is phase 0 of k = 6. Phase p therefore estimates
    // the signal p quarters of a frame after the sample six frames back.
    constexpr double kCentre = kTaps / 2.0;
    constexpr double kBeta = 6.0;
    std::array<float, kTaps> taps{};
    for (int n = 0; n < kTaps; ++n) {
        const double x = (n - kCentre) / LoudnessMeter::kOversampling;
        const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double along = (n - kCentre) / kCentre;
        const double window =
            besselI0(kBeta * std::sqrt(std::max(0.0, 1.0 - along * along))) / besselI0(kBeta);
        taps[std::size_t(n)] = float(sinc * window);
    }
    return taps;
}

} // namespace

double LoudnessMeter::Biquad::run(double x) {
    const double y = b0 * x + z1;
    // z1 needs the z2 of the previous step, so it has to be updated before z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

LoudnessMeter::LoudnessMeter(int rate, int channels)
    : m_channels(channels), m_subBlockFrames(rate / 10), m_state(std::size_t(channels)),
      m_interpolator(interpolationFilter()) {
    assert(channels == 1 || channels == 2);
    assert(rate % 10 == 0);
    // The two stages of the K-weighting, brought to this rate by the bilinear transform.
    const double shelfK = std::tan(kPi * 1681.974450955533 / rate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double shelfA0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    const double passK = std::tan(kPi * 38.13547087602444 / rate);
    const double passQ = 0.5003270373238773;
    const double passA0 = 1.0 + passK / passQ + passK * passK;
    for (Channel& channel : m_state) {
        channel.shelf.b0 = (vh + vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0;
        channel.shelf.b1 = 2.0 * (shelfK * shelfK - vh) / shelfA0;
        channel.shelf.b2 = (vh - vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0;
        channel.shelf.a1 = 2.0 * (shelfK * shelfK - 1.0) / shelfA0;
        channel.shelf.a2 = (1.0 - shelfK / shelfQ + shelfK * shelfK) / shelfA0;
        // The numerator sums to zero, so a constant offset is removed. It is not divided by
        // passA0, which matches the standard's own 48 kHz table.
        channel.highPass.b0 = 1.0;
        channel.highPass.b1 = -2.0;
        channel.highPass.b2 = 1.0;
        channel.highPass.a1 = 2.0 * (passK * passK - 1.0) / passA0;
        channel.highPass.a2 = (1.0 - passK / passQ + passK * passK) / passA0;
    }
}

void LoudnessMeter::add(const float* interleaved, std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        addFrame(interleaved + i * m_channels);
    }
}

void LoudnessMeter::addFrame(const float* frame) {
    for (int c = 0; c < m_channels; ++c) {
        Channel& channel = m_state[std::size_t(c)];
        const float x = frame[c];
        const double weighted = channel.highPass.run(channel.shelf.run(double(x)));
        // Channels are summed, not averaged, so the same signal in both channels reads about 3 LU
        // louder than in one.
        m_energy += weighted * weighted;

        channel.samplePeak = std::max(channel.samplePeak, double(std::abs(x)));
        // Copying from the back keeps the overlapping ranges from overwriting samples not yet
        // moved; the oldest sample drops out.
        std::copy_backward(channel.history.begin(), channel.history.end() - 1,
                           channel.history.end());
        channel.history[0] = x;
        // Phase 0 would only return a stored sample, which samplePeak already covers.
        for (int phase = 1; phase < kOversampling; ++phase) {
            double between = 0.0;
            for (int k = 0; k < kTapsPerPhase; ++k) {
                between += double(m_interpolator[std::size_t(k * kOversampling + phase)]) *
                           double(channel.history[std::size_t(k)]);
            }
            channel.truePeak = std::max(channel.truePeak, std::abs(between));
        }
    }
    if (++m_framesInSubBlock == m_subBlockFrames) {
        m_subBlocks.push_back(m_energy);
        m_energy = 0.0;
        m_framesInSubBlock = 0;
    }
}

double LoudnessMeter::blockPower(std::size_t first) const {
    double energy = 0.0;
    for (std::size_t i = first; i < first + kSubBlocksPerBlock; ++i) {
        energy += m_subBlocks[i];
    }
    return energy / double(kSubBlocksPerBlock * m_subBlockFrames);
}

double LoudnessMeter::integrated() const {
    if (m_subBlocks.size() < kSubBlocksPerBlock) {
        return -std::numeric_limits<double>::infinity();
    }
    // Blocks overlap by three sub-blocks, so ten sub-blocks hold 7 blocks. The return above keeps
    // this unsigned subtraction from wrapping.
    const std::size_t blocks = m_subBlocks.size() - kSubBlocksPerBlock + 1;
    // Averages power rather than LUFS, over the blocks strictly above the gate; 0 means that none
    // passed.
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const double power = blockPower(b);
            if (loudnessOf(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double aboveSilence = gatedMean(kAbsoluteGate);
    if (aboveSilence <= 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    // A first mean of -20 LUFS puts the gate at -30; a mean of -65 would put it at -75, so the
    // absolute gate holds it at -70.
    const double gate = std::max(kAbsoluteGate, loudnessOf(aboveSilence) + kRelativeGate);
    return loudnessOf(gatedMean(gate));
}

double LoudnessMeter::maxMomentary() const {
    double loudest = -std::numeric_limits<double>::infinity();
    // Adding on the left, instead of subtracting from the size, keeps the test right with fewer
    // than four sub-blocks.
    for (std::size_t b = 0; b + kSubBlocksPerBlock <= m_subBlocks.size(); ++b) {
        loudest = std::max(loudest, loudnessOf(blockPower(b)));
    }
    return loudest;
}

double LoudnessMeter::truePeak() const {
    double peak = 0.0;
    for (const Channel& channel : m_state) {
        peak = std::max({peak, channel.truePeak, channel.samplePeak});
    }
    return decibels(peak);
}

double LoudnessMeter::samplePeak() const {
    double peak = 0.0;
    for (const Channel& channel : m_state) {
        peak = std::max(peak, channel.samplePeak);
    }
    return decibels(peak);
}

} // namespace sky
