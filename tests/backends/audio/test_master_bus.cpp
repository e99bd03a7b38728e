/*
 * Sends synthetic 997 Hz tones through a sky::MasterBus and checks the delay, gain and ceiling of
 * what comes out. The tests each build their own bus, because it carries delayed sound and its
 * gain over from block to block. Input frame i is compared with output frame i + latencyFrames(),
 * and dividing one by the other recovers the gain the bus applied.
 */
#include "audio/master_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;
using sky::MasterBus;

// Stereo frames through one bus, in blocks of `block` frames as a device asks for them.
std::vector<float> throughBus(MasterBus& bus, std::vector<float> stereo, int block = 1024) {
    const int frames = int(stereo.size() / 2);
    for (int at = 0; at < frames; at += block) {
        // The last block is short when `block` doesn't divide the length: 4000 frames in blocks of
        // 333 end with one of 4. The bus works in place, so the result is as long as the input and
        // the sound still held in the look-ahead is missing from it.
        bus.process(stereo.data() + 2 * at, std::min(block, frames - at));
    }
    return stereo;
}

// A 997 Hz tone, `left` and `right` its peaks, from `from` for `frames` frames.
void addTone(std::vector<float>& stereo, int from, int frames, float left, float right) {
    for (int i = from; i < from + frames; ++i) {
        // The phase follows the absolute frame number, so tones laid over each other are in step
        // and their peaks add: 0.2 and 1.5 give 1.7.
        const auto s = float(std::sin(2.0 * 3.14159265358979 * 997.0 * i / kRate));
        stereo[std::size_t(2 * i)] += s * left;
        stereo[std::size_t(2 * i + 1)] += s * right;
    }
}

TEST(MasterBus, BelowTheCeilingItTakesOnlyTheHeadroomOffLaterByTheLookAhead) {
    MasterBus bus(kRate);
    const int late = bus.latencyFrames();
    EXPECT_EQ(late, 220) << "5 ms at 44.1 kHz";
    std::vector<float> in(2 * 4000, 0.0f);
    addTone(in, 0, 4000, 1.0f, -0.5f); // 1.0 is -3 dB under full scale after the headroom
    const std::vector<float> out = throughBus(bus, in, 333);
    for (int i = 0; i < late; ++i) {
        ASSERT_EQ(out[std::size_t(2 * i)], 0.0f) << i;
    }
    for (int i = late; i < 4000; ++i) {
        const std::size_t from = std::size_t(2 * (i - late));
        ASSERT_FLOAT_EQ(out[std::size_t(2 * i)], in[from] * MasterBus::kHeadroom) << i;
        ASSERT_FLOAT_EQ(out[std::size_t(2 * i + 1)], in[from + 1] * MasterBus::kHeadroom) << i;
    }
}

// A quiet tone, a burst far over full scale in the middle of it, and the quiet tone after.
struct Burst {
    static constexpr int kStart = 20000;
    static constexpr int kLength = 3000;
    // Two seconds of quiet tone follow the burst, 111200 frames in all, so the release can be
    // followed to its end.
    static constexpr int kFrames = 20000 + 3000 + 2 * kRate;
    static constexpr float kQuiet = 0.2f;
};

TEST(MasterBus, NoSumPassesTheCeilingAndBothSidesFallTogether) {
    // Even the mildest burst has to be limited: its peak of 1.7 with the quiet tone is still about
    // 1.2 after the 3 dB of headroom.
    for (const float loud : {1.5f, 4.0f, 50.0f}) {
        SCOPED_TRACE(loud);
        MasterBus bus(kRate);
        std::vector<float> in(2 * Burst::kFrames, 0.0f);
        addTone(in, 0, Burst::kFrames, Burst::kQuiet, Burst::kQuiet * 0.5f);
        addTone(in, Burst::kStart, Burst::kLength, loud, loud * 0.5f);
        const std::vector<float> out = throughBus(bus, in);
        float highest = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            highest = std::max(highest, std::abs(out[i]));
        }
        EXPECT_LE(highest, MasterBus::kCeiling);
        EXPECT_GT(highest, MasterBus::kCeiling * 0.98f) << "limited to the ceiling, not below";
        const int late = bus.latencyFrames();
        for (int i = Burst::kStart; i < Burst::kStart + Burst::kLength; ++i) {
            const float left = out[std::size_t(2 * (i + late))];
            const float right = out[std::size_t(2 * (i + late) + 1)];
            ASSERT_NEAR(right, left * 0.5f, 1e-6f) << "the image stays where it was, frame " << i;
        }
    }
}

// The gain a frame of the quiet tone left with: what came out over what went in.
std::vector<double> quietGains(const std::vector<float>& in, const std::vector<float>& out,
                               int late) {
    std::vector<double> gains;
    for (int i = 0; i + late < Burst::kFrames; ++i) {
        const float before = in[std::size_t(2 * i)] * MasterBus::kHeadroom;
        // After the headroom the quiet tone peaks near 0.14, so about five frames around each zero
        // crossing get the -1.
        gains.push_back(std::abs(before) > 0.05f ? out[std::size_t(2 * (i + late))] / before
                                                 : -1.0); // -1: too near a zero to tell
    }
    return gains;
}

// The gain of the last frame up to `frame` that tells it.
double gainUpTo(const std::vector<double>& gains, int frame) {
    while (gains[std::size_t(frame)] < 0.0) {
        --frame;
    }
    return gains[std::size_t(frame)];
}

TEST(MasterBus, TheGainFallsBeforeABurstAndComesBackSmoothlyToUnityAfterIt) {
    MasterBus bus(kRate);
    std::vector<float> in(2 * Burst::kFrames, 0.0f);
    addTone(in, 0, Burst::kFrames, Burst::kQuiet, Burst::kQuiet);
    // `in` stays free of the burst to serve as the divisor. Figures for frames inside the burst
    // are therefore not gains, and none is read there.
    std::vector<float> withBurst = in;
    addTone(withBurst, Burst::kStart, Burst::kLength, 6.0f, 6.0f);
    const std::vector<float> out = throughBus(bus, withBurst);
    const int late = bus.latencyFrames();
    const std::vector<double> gains = quietGains(in, out, late);

    // Gains are numbered by input frame: frame 19780 leaves as the burst's first, 20000, enters.
    // Another 50 frames keep the check clear of that edge.
    EXPECT_DOUBLE_EQ(gainUpTo(gains, Burst::kStart - late - 50), 1.0)
        << "untouched until the burst is within the look-ahead";
    EXPECT_LT(gainUpTo(gains, Burst::kStart - 10), 0.5) << "down before the burst arrives";
    const int end = Burst::kStart + Burst::kLength;
    // This has to be a frame that tells its gain, since a start from -1 would make the first rise
    // look like a step. Frame 23440 does: its sine is about -0.46, some 0.065 after the headroom.
    double previous = gains[std::size_t(end + 2 * late)];
    const int unity = end + kRate * 18 / 10;
    for (int i = end + 2 * late; i < unity; ++i) {
        const double gain = gains[std::size_t(i)];
        if (gain < 0.0) {
            continue;
        }
        ASSERT_GE(gain, previous - 1e-6) << "the release only rises, frame " << i;
        ASSERT_LT(gain - previous, 0.01) << "and without a step, frame " << i;
        previous = gain;
    }
    EXPECT_DOUBLE_EQ(gainUpTo(gains, unity), 1.0)
        << "under two seconds after the burst the tone passes as before it";
}

} // namespace
