#include "synth_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

namespace {

// Overtones stop short of the Nyquist frequency (16 kHz), where the encoder cuts anyway.
constexpr double kTopOfBand = 14000.0;

// One cycle of each wave per semitone of pitch, summed from its harmonics up to the top of the
// band for the semitone's highest pitch. A pitch reads its semitone's table faded into the one
// below, which holds a few more harmonics, so an overtone fades out as the pitch climbs rather
// than dropping out with a click; even the richer table stays under 16 kHz a semitone higher.
class WaveTables {
public:
    static constexpr int kSize = 4096;
    static constexpr int kSemitones = 120;
    static constexpr double kLowestHz = 20.0;

    float read(Wave wave, double hz, double phase) {
        const double cycle = phase - std::floor(phase);
        const double semitone = 12.0 * std::log2(std::max(hz, kLowestHz) / kLowestHz);
        const int above = std::clamp(int(semitone) + 1, 1, kSemitones - 1);
        const float along = float(std::clamp(semitone - double(above - 1), 0.0, 1.0));
        const float richer = lookUp(table(wave, above - 1), cycle);
        return richer + along * (lookUp(table(wave, above), cycle) - richer);
    }

private:
    using Table = std::vector<float>;

    static float lookUp(const Table& table, double cycle) {
        const double at = cycle * kSize;
        const auto index = std::size_t(at);
        const float along = float(at - double(index));
        const float here = table[index % kSize];
        const float next = table[(index + 1) % kSize];
        return here + along * (next - here);
    }

    // Made at its first use: a sound plays few of them.
    const Table& table(Wave wave, int semitone) {
        Table& made = m_tables[std::size_t(wave)][std::size_t(semitone)];
        if (made.empty()) {
            const double highest = kLowestHz * std::pow(2.0, (semitone + 1) / 12.0);
            fill(made, wave, std::max(1, int(kTopOfBand / highest)));
        }
        return made;
    }

    static void fill(Table& table, Wave wave, int harmonics) {
        table.assign(kSize, 0.0f);
        for (int k = 1; k <= harmonics; ++k) {
            const bool odd = k % 2 == 1;
            const double amplitude = wave == Wave::Saw ? -2.0 / (kPi * k)
                                     : wave == Wave::Square
                                         ? (odd ? 4.0 / (kPi * k) : 0.0)
                                         : (odd ? 8.0 / (kPi * kPi * k * k) : 0.0);
            if (amplitude == 0.0) {
                continue;
            }
            for (int i = 0; i < kSize; ++i) {
                const double x = 2.0 * kPi * k * i / kSize;
                table[std::size_t(i)] +=
                    float(amplitude * (wave == Wave::Triangle ? std::cos(x) : std::sin(x)));
            }
        }
    }

    std::array<std::array<Table, kSemitones>, 4> m_tables; // by wave; the sine needs none
};

WaveTables& tables() {
    static WaveTables made;
    return made;
}

} // namespace

Samples silence(double seconds) {
    return Samples(std::size_t(seconds * kRate), 0.0f);
}

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

float envelope(double t, double length, double attack, double decay, float sustain,
               double release) {
    if (t < attack) {
        return float(t / attack);
    }
    if (t < attack + decay) {
        return float(1.0 - (1.0 - sustain) * (t - attack) / decay);
    }
    if (t < length - release) {
        return sustain;
    }
    return float(std::max(0.0, sustain * (length - t) / release));
}

float oscillator(Wave wave, double hz, double phase) {
    // The square and the saw keep the level the plain shapes had (0.7); the triangle its full one.
    const float level = wave == Wave::Square || wave == Wave::Saw ? 0.7f : 1.0f;
    if (wave == Wave::Sine) {
        return float(std::sin(2.0 * kPi * (phase - std::floor(phase))));
    }
    return level * tables().read(wave, hz, phase);
}

Samples sweep(Wave wave, double fromHz, double toHz, double length, double attack, double release,
              float sustain) {
    Samples out(std::size_t(length * kRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        phase += hz / kRate;
        out[i] = oscillator(wave, hz, phase) *
                 envelope(t, length, attack, length * 0.2, sustain, release);
    }
    return out;
}

Samples noiseBurst(Noise& noise, double length, double fromCut, double toCut, double decayPower) {
    Samples out(std::size_t(length * kRate));
    float first = 0.0f;
    float second = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double cut = fromCut + (toCut - fromCut) * t / length;
        const float a = float(1.0 - std::exp(-2.0 * kPi * cut / kRate));
        first += a * (noise() - first);
        second += a * (first - second);
        out[i] = second * float(std::pow(1.0 - t / length, decayPower));
    }
    return out;
}

void mixInto(Samples& dst, const Samples& src, double at, float gain) {
    const std::size_t offset = std::size_t(at * kRate);
    if (dst.size() < offset + src.size()) {
        dst.resize(offset + src.size(), 0.0f);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[offset + i] += src[i] * gain;
    }
}

void normalize(Samples& s) {
    float max = 1e-6f;
    for (const float v : s) {
        max = std::max(max, std::abs(v));
    }
    for (float& v : s) {
        v /= max;
    }
}

} // namespace synth
