/*
 * Runs generated tones through a sky::Resampler and compares the result with the tone computed
 * directly at the target rate, or measures the level of single frequencies in it. The resampler
 * pulls its input from a FrameSource as it renders and keeps state between calls, so one stream
 * can be rendered in blocks, and a new source needs a reset() first.
 */
#include "audio/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Frames from a function of the frame's number, as many as asked for.
class ToneSource : public sky::FrameSource {
public:
    ToneSource(double hz, int rate, int frames) : m_hz(hz), m_rate(rate), m_frames(frames) {}

    // Returns fewer frames than asked for only at the end of the tone, and 0 from then on. The
    // position is kept between calls, so a source can be read through once.
    int read(float* interleaved, int frames) override {
        int n = 0;
        for (; n < frames && m_at < m_frames; ++n, ++m_at) {
            interleaved[n] = valueAt(m_at);
        }
        return n;
    }
    // Depends on nothing but the frame number, so a second ToneSource can give the expected values
    // without being read. At 0 Hz it is a steady 0.5, as a sine would be silent.
    float valueAt(int frame) const {
        return m_hz == 0.0 ? 0.5f
                           : float(0.5 * std::sin(2 * std::numbers::pi * m_hz * frame / m_rate));
    }

private:
    double m_hz;
    int m_rate;
    int m_frames;
    int m_at = 0;
};

std::vector<float> resampleAll(sky::Resampler& resampler, sky::FrameSource& source) {
    std::vector<float> out;
    float block[300];
    for (;;) {
        const int got = resampler.render(source, block, 300);
        out.insert(out.end(), block, block + got);
        // A short block means the source has run dry: 1000 frames come as 300, 300, 300 and 100. A
        // length that 300 divides takes one more call, which returns 0.
        if (got < 300) {
            return out;
        }
    }
}

// The level of one frequency in `samples` (Goertzel), as a fraction of full scale.
double levelAt(const std::vector<float>& samples, std::size_t from, double hz, int rate) {
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const double s = samples[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double n = double(samples.size() - from);
    // Scaling by 2 / n turns the sum into the tone's peak, so a sine of peak 0.5 reads about 0.5
    // whatever the number of samples.
    return 2 * std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / n;
}

TEST(Resampler, BetweenEqualRatesItCopies) {
    ToneSource tone(440, 32000, 1000);
    ToneSource again(440, 32000, 1000);
    sky::Resampler resampler(32000, 32000, 1);
    const std::vector<float> out = resampleAll(resampler, tone);
    ASSERT_EQ(out.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[std::size_t(i)], again.valueAt(i));
    }
}

TEST(Resampler, KeepsTheLengthTheLevelAndThePitch) {
    struct Case {
        int from;
        int to;
        double hz;
    };
    for (const Case& c : {Case{32000, 44100, 0}, Case{32000, 44100, 1000}, Case{32000, 48000, 5000},
                          Case{48000, 44100, 3000}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                     std::to_string(c.hz));
        // Half a second of tone: 16000 frames at 32 kHz should become about 22050 at 44.1 kHz.
        ToneSource tone(c.hz, c.from, c.from / 2);
        sky::Resampler resampler(c.from, c.to, 1);
        const std::vector<float> out = resampleAll(resampler, tone);
        EXPECT_NEAR(double(out.size()), c.to / 2.0, 1.0);
        const ToneSource ideal(c.hz, c.to, c.to);
        double worst = 0.0;
        // Near both ends the resampler has no full set of neighbouring frames to work from, so 100
        // frames there are left out.
        for (std::size_t i = 100; i + 100 < out.size(); ++i) { // clear of the edges
            worst = std::max(worst, double(std::abs(out[i] - ideal.valueAt(int(i)))));
        }
        EXPECT_LT(worst, 0.5 * 1e-3) << "60 dB below the tone itself";
    }
}

// What linear interpolation gets wrong: a 10 kHz tone at 32 kHz has a mirror image at
// 22 kHz, which a player hears as a whine.
TEST(Resampler, LeavesNoImageOfAHighTone) {
    ToneSource tone(10000, 32000, 16000);
    sky::Resampler resampler(32000, 44100, 1);
    const std::vector<float> out = resampleAll(resampler, tone);
    const double kept = levelAt(out, 200, 10000, 44100);
    // The image lies at 32000 - 10000 = 22000 Hz, just under the 22050 Hz that 44.1 kHz can carry,
    // so it would be heard in the output.
    const double image = levelAt(out, 200, 22000, 44100);
    EXPECT_NEAR(kept, 0.5, 0.05);
    EXPECT_LT(image, kept * 1e-3) << "at least 60 dB down";
}

TEST(Resampler, AResetStartsAfreshWithoutTheOldFrames) {
    ToneSource loud(0, 32000, 100000);
    sky::Resampler resampler(32000, 44100, 1);
    float block[64];
    ASSERT_EQ(resampler.render(loud, block, 64), 64);
    resampler.reset();
    // A source without frames: whatever came out now would be left over from `loud`.
    ToneSource quiet(0, 32000, 0);
    EXPECT_EQ(resampler.render(quiet, block, 64), 0) << "the new source has nothing";
    ToneSource steady(0, 32000, 1000);
    resampler.reset();
    ASSERT_EQ(resampler.render(steady, block, 64), 64);
    // The first frame lies at the edge of the source, hence the wide tolerance. By frame 40 the
    // level has settled and is held to 1e-4.
    EXPECT_NEAR(block[0], 0.5f, 0.1f) << "no delay: the first frame is the source's first";
    EXPECT_NEAR(block[40], 0.5f, 1e-4f);
}

TEST(Resampler, StereoSidesStaySeparate) {
    // An endless source whose sides differ in size and sign, so that swapped or mixed sides would
    // show.
    class Sides : public sky::FrameSource {
    public:
        int read(float* interleaved, int frames) override {
            for (int i = 0; i < frames; ++i) {
                interleaved[2 * i] = 0.5f;
                interleaved[2 * i + 1] = -0.25f;
            }
            return frames;
        }
    } sides;
    sky::Resampler resampler(32000, 44100, 2);
    float block[2 * 200];
    ASSERT_EQ(resampler.render(sides, block, 200), 200);
    EXPECT_NEAR(block[2 * 150], 0.5f, 1e-4f);
    EXPECT_NEAR(block[2 * 150 + 1], -0.25f, 1e-4f);
}

} // namespace
