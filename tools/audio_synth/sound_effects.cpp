/*
 * Builds each sound effect from a few layers: pitched sweeps, bursts of filtered noise, or both,
 * mixed at set times and gains. Layer gains matter only relative to one another, since each
 * function normalizes its result as the last step. Noise generators get fixed or caller-given
 * seeds, and layers sharing a generator depend on the order in which they are rendered. Two
 * sounds, abduction and rocket, are computed sample by sample because their pitch or filter moves
 * throughout.
 */
#include "sound_effects.h"

#include <cmath>

namespace synth {

Samples robotExplosion() {
    Noise noise(101);
    Samples s = noiseBurst(noise, 1.1, 2600, 180, 1.6);
    mixInto(s, sweep(Wave::Sine, 120, 38, 0.9, 0.002, 0.5), 0.0, 1.2f);
    // The second burst starts 50 ms in, so the blast has a brighter crack just after its onset.
    mixInto(s, noiseBurst(noise, 0.5, 5000, 800, 3.0), 0.05, 0.5f);
    normalize(s);
    return s;
}

Samples coreExpiry() {
    Noise noise(102);
    Samples s = sweep(Wave::Triangle, 880, 220, 0.45, 0.005, 0.3);
    mixInto(s, noiseBurst(noise, 0.3, 3000, 500, 2.0), 0.0, 0.3f);
    normalize(s);
    return s;
}

Samples corePickup() {
    Samples s;
    // A root, its fifth and its octave. The notes start 55 ms apart and last 120 ms, so they
    // overlap, and the factor 1.01 lets each rise by about a sixth of a semitone.
    const int notes[] = {76, 83, 88};
    for (int i = 0; i < 3; ++i) {
        mixInto(s,
                sweep(Wave::Square, noteHz(notes[i]), noteHz(notes[i]) * 1.01, 0.12, 0.003, 0.08),
                i * 0.055, 0.8f);
    }
    normalize(s);
    return s;
}

Samples shieldHit() {
    Noise noise(104);
    Samples s = sweep(Wave::Saw, 500, 90, 0.35, 0.002, 0.25);
    mixInto(s, noiseBurst(noise, 0.25, 6000, 1200, 2.5), 0.0, 0.6f);
    normalize(s);
    return s;
}

Samples shieldGain() {
    Samples s;
    // A major chord climbing to the octave, 70 ms between notes; at 0.35 s each they ring
    // together, over a rising sine.
    const int notes[] = {64, 68, 71, 76};
    for (int i = 0; i < 4; ++i) {
        mixInto(s, sweep(Wave::Triangle, noteHz(notes[i]), noteHz(notes[i]), 0.35, 0.01, 0.25),
                i * 0.07, 0.7f);
    }
    mixInto(s, sweep(Wave::Sine, 300, 1200, 0.5, 0.05, 0.3), 0.0, 0.3f);
    normalize(s);
    return s;
}

Samples abduction() {
    // The length of 3.0 s recurs in the pitch glide and in the envelope call, so a change has to
    // be made in all three.
    Samples s(std::size_t(3.0 * kRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = 220.0 + 600.0 * t / 3.0 + 40.0 * std::sin(2.0 * kPi * 7.0 * t);
        // Phase is summed in cycles from the current pitch, which keeps the wave continuous while
        // hz glides from 220 to 820 with a 40 Hz wobble either way. Multiplying hz by t would
        // distort the pitch instead.
        phase += hz / kRate;
        s[i] = oscillator(Wave::Sine, hz, phase) * 0.6f +
               oscillator(Wave::Triangle, hz * 1.5, phase * 1.5) * 0.3f;
        s[i] *= envelope(t, 3.0, 0.3, 0.5, 0.8f, 0.8);
    }
    normalize(s);
    return s;
}

Samples chickPeep() {
    Samples s = sweep(Wave::Sine, 2400, 3400, 0.08, 0.005, 0.04);
    // Starts 30 ms after the first chirp ends, which makes two separate peeps.
    mixInto(s, sweep(Wave::Sine, 2600, 3600, 0.07, 0.005, 0.04), 0.11, 0.8f);
    normalize(s);
    return s;
}

Samples shoot01() {
    Noise noise(108);
    Samples s = sweep(Wave::Square, 1400, 300, 0.16, 0.001, 0.1);
    mixInto(s, noiseBurst(noise, 0.08, 7000, 2000, 2.0), 0.0, 0.3f);
    normalize(s);
    return s;
}

Samples shoot02() {
    Samples s = sweep(Wave::Saw, 300, 900, 0.3, 0.005, 0.15);
    // Half the saw's frequencies at both ends, for weight an octave below.
    mixInto(s, sweep(Wave::Sine, 150, 450, 0.3, 0.005, 0.15), 0.0, 0.6f);
    normalize(s);
    return s;
}

Samples groundImpact() {
    Noise noise(110);
    Samples s = sweep(Wave::Sine, 90, 40, 0.4, 0.001, 0.3);
    mixInto(s, noiseBurst(noise, 0.3, 1500, 200, 2.0), 0.0, 0.7f);
    normalize(s);
    return s;
}

// Noise through a two-pole low-pass with a slow wobble whose period divides the loop, so the
// seam is only noise.
Samples rocket(double wobbleHz, double cut, unsigned seed, double loopSeconds) {
    Noise noise(seed);
    // The extra kLoopOverlap is what closeSeam folds over the start: a 2 s loop renders 2.1 s.
    Samples s(std::size_t((loopSeconds + kLoopOverlap) * kRate));
    float first = 0.0f;
    float second = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The cutoff swings by 30 per cent: a cut of 400 moves between 280 and 520 Hz. wobbleHz
        // times loopSeconds must be a whole number, or the wobble jumps at the seam.
        const double c = cut * (1.0 + 0.3 * std::sin(2.0 * kPi * wobbleHz * t));
        const float a = float(1.0 - std::exp(-2.0 * kPi * c / kRate));
        // Two one-pole stages in a row, the second fed by the first's new value. Both start from
        // zero, and that build-up falls where closeSeam fades the start in.
        first += a * (noise() - first);
        second += a * (first - second);
        s[i] = second;
    }
    normalize(s);
    return s;
}

Samples hitImpact(double pitch, unsigned seed) {
    Noise noise(seed);
    // The pitch drops to 40 per cent, 500 Hz to 200 Hz for example; different pitches and seeds
    // give variants of one sound.
    Samples s = sweep(Wave::Square, pitch, pitch * 0.4, 0.18, 0.001, 0.12);
    mixInto(s, noiseBurst(noise, 0.15, 8000, 3000, 3.0), 0.0, 0.8f);
    normalize(s);
    return s;
}

Samples menuSelect() {
    Samples s = sweep(Wave::Triangle, noteHz(81), noteHz(81), 0.06, 0.002, 0.04);
    // A fifth higher, entering 15 ms before the first note ends so that the two run together.
    mixInto(s, sweep(Wave::Triangle, noteHz(88), noteHz(88), 0.08, 0.002, 0.05), 0.045, 0.8f);
    normalize(s);
    return s;
}

// A low "uh-uh": two short falling square notes, the second lower, so a refusal never sounds
// like the menu's click or a reward.
Samples menuRefused() {
    Samples s = sweep(Wave::Square, noteHz(55), noteHz(52), 0.09, 0.003, 0.05, 0.7f);
    mixInto(s, sweep(Wave::Square, noteHz(50), noteHz(46), 0.14, 0.003, 0.09, 0.7f), 0.12, 0.9f);
    // Lies an octave below the second note's glide and lasts 0.26 s, exactly until that note ends
    // (0.12 + 0.14).
    mixInto(s, sweep(Wave::Triangle, noteHz(38), noteHz(34), 0.26, 0.003, 0.16), 0.0, 0.6f);
    normalize(s);
    return s;
}

Samples unlockYay() {
    Samples s;
    // Notes and start times are parallel arrays, and the loop's count of 6 and its test for the
    // last note, i == 5, depend on their length.
    const int notes[] = {72, 76, 79, 84, 79, 84};
    const double at[] = {0.0, 0.1, 0.2, 0.3, 0.45, 0.55};
    for (int i = 0; i < 6; ++i) {
        // The last note is held for 0.7 s, so the fanfare ends at 1.25 s.
        const double len = i == 5 ? 0.7 : 0.16;
        mixInto(s, sweep(Wave::Square, noteHz(notes[i]), noteHz(notes[i]), len, 0.005, len * 0.6),
                at[i], 0.6f);
        mixInto(s,
                sweep(Wave::Triangle, noteHz(notes[i] - 12), noteHz(notes[i] - 12), len, 0.005,
                      len * 0.6),
                at[i], 0.5f);
    }
    normalize(s);
    return s;
}

} // namespace synth
