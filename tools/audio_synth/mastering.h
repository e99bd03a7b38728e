#pragma once

#include "synth_parts.h"

#include <string>

namespace synth {

// How a sound's loudness is read: music over its whole length (BS.1770's gated integrated
// loudness), a loop the same way as it plays, over and over, and a short effect by its loudest
// 400 ms, which is what a listener hears of a shot or a blip.
enum class Measure { Integrated, Loop, LoudestMoment };

struct LoudnessTarget {
    double lufs;
    Measure measure;
};

constexpr double kTruePeakCeiling = -3.0;  // dBTP, every file as written
constexpr double kLoudnessTolerance = 0.5; // LU either side of the target, every file as written

struct Measured {
    double loudness; // LUFS, by the target's measure
    double truePeak; // dBTP
};

Measured measure(const Samples& s, Measure measure);

// The clean-up every sound gets before its level is set: no DC or rumble below 20 Hz, and for
// a loop (loopSeconds > 0) its extra tail folded over its start so that the seam is seamless.
void cleanUp(Samples& s, double loopSeconds);

// Brings `s` to the target loudness with its true peak at most `peakCeiling` dBTP, limiting its
// highest peaks when the level alone cannot do both; false, with `problem`, when it cannot.
bool master(Samples& s, const LoudnessTarget& target, double peakCeiling, std::string& problem);

} // namespace synth
