#include "mastering.h"

#include "loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

namespace {

constexpr double kHighPassHz = 20.0;
constexpr double kTailFadeSeconds = 0.003; // the last ringing of the high-pass, faded out
constexpr double kLimiterLookAhead = 0.002;
constexpr double kLimiterRelease = 0.05;
constexpr int kPasses = 12;
constexpr double kLoopPlaySeconds = 4.0;

// Second-order Butterworth high-pass.
void highPass(Samples& s) {
    const double k = std::tan(kPi * kHighPassHz / kRate);
    const double norm = 1.0 / (1.0 + std::sqrt(2.0) * k + k * k);
    const double b0 = norm;
    const double b1 = -2.0 * norm;
    const double a1 = 2.0 * (k * k - 1.0) * norm;
    const double a2 = (1.0 - std::sqrt(2.0) * k + k * k) * norm;
    double z1 = 0.0;
    double z2 = 0.0;
    for (float& v : s) {
        const double x = v;
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b0 * x - a2 * y;
        v = float(y);
    }
}

// The tail past the loop's length, faded in over its start as the start fades out (at equal
// power: the two are unrelated noise), so the last frame runs on into the first.
void closeSeam(Samples& s, double loopSeconds) {
    const auto length = std::size_t(loopSeconds * kRate);
    const std::size_t overlap = s.size() - length;
    for (std::size_t i = 0; i < overlap; ++i) {
        const double along = 0.5 * kPi * double(i) / double(overlap);
        s[i] = float(s[i] * std::sin(along) + s[length + i] * std::cos(along));
    }
    s.resize(length);
}

void fadeTail(Samples& s) {
    const auto frames = std::min(s.size(), std::size_t(kTailFadeSeconds * kRate));
    for (std::size_t i = 0; i < frames; ++i) {
        s[s.size() - 1 - i] *= float(i) / float(frames);
    }
}

void scale(Samples& s, double decibels) {
    const auto gain = float(std::pow(10.0, decibels / 20.0));
    for (float& v : s) {
        v *= gain;
    }
}

// Holds every sample within `ceiling`: the gain falls over the look-ahead before a peak, in a
// straight line, and comes back over the release.
void limit(Samples& s, float ceiling) {
    const auto lookAhead = std::size_t(kLimiterLookAhead * kRate);
    const double release = std::exp(-1.0 / (kLimiterRelease * kRate));
    const std::size_t n = s.size();
    std::vector<double> needed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float level = std::abs(s[i]);
        needed[i] = level > ceiling ? double(ceiling / level) : 1.0;
    }
    std::vector<double> envelope(n);
    double previous = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double held = 1.0;
        for (std::size_t j = i; j < std::min(n, i + lookAhead + 1); ++j) {
            held = std::min(held, needed[j]);
        }
        previous = std::min(held, 1.0 - (1.0 - previous) * release);
        envelope[i] = previous;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += envelope[i];
        if (i >= lookAhead) {
            sum -= envelope[i - lookAhead];
        }
        const double count = double(std::min(i + 1, lookAhead));
        s[i] = float(s[i] * std::min(1.0, sum / count));
    }
}

} // namespace

Measured measure(const Samples& s, Measure how) {
    sky::LoudnessMeter meter(kRate, 1);
    meter.add(s.data(), std::int64_t(s.size()));
    if (how == Measure::Integrated) {
        return {meter.integrated(), meter.truePeak()};
    }
    if (how == Measure::Loop) {
        // Round and round, so that even a loop shorter than a block fills many.
        const double length = double(s.size()) / kRate;
        for (double played = length; played < kLoopPlaySeconds; played += length) {
            meter.add(s.data(), std::int64_t(s.size()));
        }
        return {meter.integrated(), meter.truePeak()};
    }
    // A sound shorter than a block still fills one.
    const Samples after(std::size_t(0.4 * kRate), 0.0f);
    meter.add(after.data(), std::int64_t(after.size()));
    return {meter.maxMomentary(), meter.truePeak()};
}

void cleanUp(Samples& s, double loopSeconds) {
    highPass(s);
    if (loopSeconds > 0.0) {
        closeSeam(s, loopSeconds);
    } else {
        fadeTail(s);
    }
}

bool master(Samples& s, const LoudnessTarget& target, double peakCeiling, std::string& problem) {
    double limiterCeiling = peakCeiling;
    for (int pass = 0; pass < kPasses; ++pass) {
        Measured now = measure(s, target.measure);
        scale(s, target.lufs - now.loudness);
        now = measure(s, target.measure);
        if (now.truePeak <= peakCeiling) {
            return true;
        }
        // The peaks between the samples stand above the samples: each pass limits lower.
        limiterCeiling -= now.truePeak - peakCeiling + 0.1;
        limit(s, float(std::pow(10.0, limiterCeiling / 20.0)));
    }
    char text[128];
    std::snprintf(text, sizeof text, "cannot reach %.1f LUFS with a true peak under %.1f dBTP",
                  target.lufs, peakCeiling);
    problem = text;
    return false;
}

} // namespace synth
