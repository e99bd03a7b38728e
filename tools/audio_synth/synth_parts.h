#pragma once

#include <random>
#include <vector>

namespace synth {

constexpr int kRate = 32000; // every sound and piece of music, mono
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle };

// The same noise every run, so the same build writes the same files; each sound seeds its own,
// so that two sounds playing together do not share one noise.
class Noise {
public:
    explicit Noise(unsigned seed) : m_engine(seed) {}
    float operator()() { return m_dist(m_engine); }

private:
    std::mt19937 m_engine;
    std::uniform_real_distribution<float> m_dist{-1.0f, 1.0f};
};

Samples silence(double seconds);
double noteHz(int midi);

// Attack-decay-sustain-release envelope over a sound of `length` seconds.
float envelope(double t, double length, double attack, double decay, float sustain, double release);

// One cycle's value at `phase` (cycles, any real) of a wave at `hz`, holding only the harmonics
// below the top of the band, so that no overtone folds back from above the Nyquist frequency.
float oscillator(Wave wave, double hz, double phase);

// A tone whose pitch slides from `fromHz` to `toHz` (exponentially) over its length.
Samples sweep(Wave wave, double fromHz, double toHz, double length, double attack, double release,
              float sustain = 0.8f);

// Noise through a two-pole low-pass whose cut-off slides, with a decaying envelope; the second
// pole keeps the top of the band out of a dark sound's tail.
Samples noiseBurst(Noise& noise, double length, double fromCut, double toCut, double decayPower);

void mixInto(Samples& dst, const Samples& src, double at, float gain);

// Scales to a peak of 1, so that a part's gain in a mix says its share.
void normalize(Samples& s);

} // namespace synth
