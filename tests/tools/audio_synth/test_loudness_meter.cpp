#include "loudness_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 48000;

// A stretch of a 997 Hz tone at a peak of `dbfs` on every channel (minus infinity: silence).
struct Stretch {
    double dbfs;
    double seconds;
};

sky::LoudnessMeter measured(const std::vector<Stretch>& stretches, int channels, double hz = 997.0,
                            double phase = 0.0, int rate = kRate) {
    sky::LoudnessMeter meter(rate, channels);
    std::vector<float> frames;
    std::int64_t at = 0;
    for (const Stretch& stretch : stretches) {
        const double peak = std::isfinite(stretch.dbfs) ? std::pow(10.0, stretch.dbfs / 20.0) : 0;
        const auto count = std::int64_t(stretch.seconds * rate);
        frames.assign(std::size_t(count * channels), 0.0f);
        for (std::int64_t i = 0; i < count; ++i, ++at) {
            const auto s = float(peak * std::sin(2.0 * kPi * hz * double(at) / rate + phase));
            for (int c = 0; c < channels; ++c) {
                frames[std::size_t(i * channels + c)] = s;
            }
        }
        meter.add(frames.data(), count);
    }
    return meter;
}

// The cases of EBU Tech 3341's minimum requirements that hold for one and two channels: a tone
// at -23 dBFS on both sides reads -23 LUFS, and the gates leave out what is quiet around it.
TEST(LoudnessMeter, ReadsTheReferenceToneAndGatesOutTheQuietAroundIt) {
    const double silence = -HUGE_VAL;
    const struct {
        const char* name;
        std::vector<Stretch> stretches;
        double integrated;
    } cases[] = {
        {"steady tone", {{-23.0, 5.0}}, -23.0},
        {"quieter tone", {{-33.0, 5.0}}, -33.0},
        {"quiet stretches under the relative gate",
         {{-36.0, 3.0}, {-23.0, 20.0}, {-36.0, 3.0}},
         -23.0},
        {"stretches under the absolute gate",
         {{-72.0, 3.0}, {-36.0, 3.0}, {-23.0, 20.0}, {-36.0, 3.0}, {-72.0, 3.0}},
         -23.0},
        // The six blocks across the tone's edges are part tone and pass the gates: 100 blocks'
        // worth of tone over 103 blocks.
        {"digital silence", {{silence, 3.0}, {-23.0, 10.0}, {silence, 3.0}}, -23.13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sky::LoudnessMeter meter = measured(c.stretches, 2);
        EXPECT_NEAR(meter.integrated(), c.integrated, 0.1);
    }
    EXPECT_EQ(measured({{silence, 2.0}}, 2).integrated(), -HUGE_VAL);
}

TEST(LoudnessMeter, OneChannelReadsThreeDecibelsUnderTheSameOnTwo) {
    EXPECT_NEAR(measured({{-20.0, 5.0}}, 1).integrated(),
                measured({{-20.0, 5.0}}, 2).integrated() - 3.01, 0.02);
}

TEST(LoudnessMeter, TheLoudestMomentIsItsLoudestBlockOfFourHundredMilliseconds) {
    // 200 ms of tone fill half of the block that holds them.
    const sky::LoudnessMeter blip = measured({{-20.0, 0.2}, {-HUGE_VAL, 0.6}}, 2);
    EXPECT_NEAR(blip.maxMomentary(), measured({{-20.0, 2.0}}, 2).maxMomentary() - 3.01, 0.05);
    EXPECT_NEAR(measured({{-30.0, 3.0}, {-20.0, 1.0}, {-30.0, 3.0}}, 2).maxMomentary(),
                measured({{-20.0, 1.0}}, 2).integrated(), 0.05);
    EXPECT_EQ(measured({{-20.0, 0.3}}, 2).maxMomentary(), -HUGE_VAL) << "no whole block yet";
}

// A tone at a quarter of the rate sampled 45 degrees off its crests: every sample is 3 dB under
// the peak the tone reaches between them (EBU Tech 3341, case 15).
TEST(LoudnessMeter, TheTruePeakIsFoundBetweenTheSamples) {
    const double quarter = kRate / 4.0;
    const sky::LoudnessMeter between = measured({{-6.0, 1.0}}, 2, quarter, kPi / 4.0);
    EXPECT_NEAR(between.samplePeak(), -9.01, 0.05);
    EXPECT_NEAR(between.truePeak(), -6.0, 0.2);
    const sky::LoudnessMeter low = measured({{-6.0, 1.0}}, 1, 100.0, 0.0, 32000);
    EXPECT_NEAR(low.truePeak(), -6.0, 0.05);
    EXPECT_NEAR(low.samplePeak(), -6.0, 0.05);
}

} // namespace
