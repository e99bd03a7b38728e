/*
 * Renders two pieces of music from tables of chords and melody steps. A song holds one chord root
 * per bar and a lead pattern in eighths, and a list of sections says how often the chords are
 * played through, in which key and with which layers. renderSong walks the bars once, mixing
 * drums, bass, lead and pad into a single buffer at computed times, and normalizes at the end.
 */
#include "music.h"

#include <array>

namespace synth {

namespace {

struct Song {
    double bpm;
    std::vector<int> chordRoots;              // one per bar, MIDI
    std::vector<std::array<int, 8>> leadBars; // offsets from the root per eighth, -99 rests
    Wave leadWave;
    bool fourOnTheFloor;
};

Samples kick() {
    Samples s = sweep(Wave::Sine, 150, 45, 0.25, 0.001, 0.15);
    normalize(s);
    return s;
}

Samples snare(Noise& noise) {
    return noiseBurst(noise, 0.18, 4500, 1500, 2.0);
}

Samples hat(Noise& noise) {
    return noiseBurst(noise, 0.05, 9000, 7000, 3.0);
}

// One pass through the song's chords; an arrangement of passes keeps a long track varied.
struct Section {
    // Semitones added to the chord root, which moves bass, lead and pad together.
    int transpose = 0;
    bool lead = true;
    bool drums = true;
};

std::vector<Section> plainRepeats(int repeats) {
    return std::vector<Section>(std::size_t(repeats), Section{});
}

Samples renderSong(const Song& song, const std::vector<Section>& sections) {
    const double beat = 60.0 / song.bpm;
    const double bar = beat * 4.0;
    const std::size_t bars = song.chordRoots.size() * sections.size();
    Samples out = silence(double(bars) * bar);
    Noise noise(200);
    // The drum sounds are rendered once and mixed in at each hit. Snare and hat draw on the same
    // noise generator, so the order of these calls is part of how they sound.
    const Samples k = kick();
    const Samples sn = snare(noise);
    const Samples h = hat(noise);
    for (std::size_t b = 0; b < bars; ++b) {
        // The quotient picks the section and the remainder the chord: with 8 chords, bar 27 is
        // chord 3 of section 3, both counted from 0.
        const Section& section = sections[b / song.chordRoots.size()];
        const int root = song.chordRoots[b % song.chordRoots.size()] + section.transpose;
        // Taken from the bar number instead of being added up, so rounding errors do not build up
        // over a long track.
        const double t0 = double(b) * bar;
        for (int q = 0; section.drums && q < 4; ++q) {
            // Without fourOnTheFloor the kick falls on the first and third beats; the snare takes
            // the second and fourth either way.
            if (song.fourOnTheFloor || q % 2 == 0) {
                mixInto(out, k, t0 + q * beat, 0.9f);
            }
            if (q % 2 == 1) {
                mixInto(out, sn, t0 + q * beat, 0.35f);
            }
        }
        for (int e = 0; e < 8; ++e) {
            if (section.drums) {
                mixInto(out, h, t0 + e * beat / 2.0, e % 2 ? 0.12f : 0.2f);
            }
            // Two octaves below the root, with a jump up a fifth on the last eighth of each half
            // bar: root 60 plays 36, 36, 36, 43, twice.
            const int bassNote = root - 24 + (e % 4 == 3 ? 7 : 0);
            mixInto(out,
                    sweep(Wave::Saw, noteHz(bassNote), noteHz(bassNote), beat / 2.0 * 0.9, 0.004,
                          0.05, 0.7f),
                    t0 + e * beat / 2.0, 0.35f);
            // The lead wraps on its own length, so it stays with the chords only if leadBars has
            // as many bars as chordRoots or divides them evenly.
            const int offset = song.leadBars[b % song.leadBars.size()][std::size_t(e)];
            if (section.lead && offset != -99) {
                const double hz = noteHz(root + offset);
                mixInto(out, sweep(song.leadWave, hz, hz, beat / 2.0 * 0.95, 0.01, 0.08, 0.6f),
                        t0 + e * beat / 2.0, 0.25f);
            }
        }
        // A soft pad on the chord keeps the loop from sounding thin.
        for (int interval : {0, 4, 7}) {
            // A major triad an octave below the root: 60 gives 48, 52 and 55.
            const double hz = noteHz(root - 12 + interval);
            mixInto(out, sweep(Wave::Triangle, hz, hz, bar, 0.2, 0.3, 0.8f), t0, 0.07f);
        }
    }
    normalize(out);
    return out;
}

} // namespace

Samples titleMusic() {
    Song song{100.0,
              {60, 57, 53, 55},
              {{0, -99, 7, -99, 12, 11, 7, -99},
               {4, -99, 7, 12, -99, 7, 4, -99},
               {0, 4, 7, -99, 9, -99, 7, 5},
               {7, -99, 11, -99, 14, 12, 11, -99}},
              Wave::Triangle,
              false};
    // 4 chords times 4 repeats are 16 bars of 2.4 s at 100 bpm, 38.4 s in all.
    return renderSong(song, plainRepeats(4));
}

Samples arenaMusic() {
    Song song{132.0,
              {57, 57, 53, 55, 57, 57, 60, 55},
              {{0, 3, 7, 12, 7, 3, 0, -99},
               {0, -99, 12, 10, 7, -99, 3, 5},
               {0, 4, 7, 12, 7, 4, 0, 4},
               {7, -99, 7, 5, 7, 10, 12, -99},
               {12, 10, 7, 3, 0, 3, 7, 10},
               {0, -99, 0, 3, -99, 7, 10, 12},
               {0, 4, 7, 4, 12, 7, 4, 7},
               {7, 11, 14, 11, 7, -99, 5, 7}},
              Wave::Square,
              true};
    // Rounds restart the music at positions up to about two and a half minutes in, so the
    // track runs past three minutes rather than looping a short phrase.
    const Section intro{0, false, true};
    const Section main{};
    const Section lifted{5, true, true};
    const Section breakdown{0, true, false};
    const Section high{2, true, true};
    // 14 passes of 8 bars are 112 bars of about 1.82 s at 132 bpm, some 204 s.
    return renderSong(song, {intro, main, main, lifted, main, breakdown, main, lifted, high, high,
                             main, breakdown, main, lifted});
}

} // namespace synth
